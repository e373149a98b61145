// The software painter: coverage, fill rule, strokes, gradients, blending, resampling, text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art/painter.h"
#include "art/text.h"

using art::Affine;
using art::Blend;
using art::Canvas;
using art::Color;
using art::Paint;
using art::Path;
using art::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

// Painted area in pixels: the sum of alpha.
double area(const Canvas& c) {
  double a = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) a += c.at(x, y).a;
  return a;
}

double area_of(const Path& p, int w = 128, int h = 128) {
  Canvas c(w, h);
  c.fill(p, Color{1, 1, 1, 1});
  return area(c);
}

}  // namespace

TEST(Painter, CoverageMatchesTheExactAreaOfShapes) {
  struct Case {
    std::string what;
    Path path;
    double expected;
  };
  const float r = 40.3f;
  const Case cases[] = {
      {"circle off the pixel grid", Path::circle({64.3f, 61.7f}, r), kPi * r * r},
      {"rectangle with fractional edges", Path::rect(10.25f, 20.5f, 50.5f, 30.75f),
       50.5 * 30.75},
      {"triangle", Path::polygon({{10, 10}, {110, 30}, {40, 100}}),
       0.5 * std::fabs((110 - 10) * (100 - 10) - (40 - 10) * (30 - 10))},
      {"rounded rectangle", Path::rounded_rect(8, 8, 100, 60, 15),
       100.0 * 60 - (4 - kPi) * 15 * 15},
      {"ellipse turned 30 degrees", Path::ellipse({64, 64}, 50, 20, 30), kPi * 50 * 20},
      // A hole cut by a contour running the other way.
      {"ring", Path::circle({64, 64}, 50).add(Path::arc_line({64, 64}, 30, 30, 360, 0).close()),
       kPi * (50 * 50 - 30 * 30)},
      // Overlapping contours of the same orientation paint their union once.
      {"two overlapping circles", Path::circle({49, 64}, 30).add(Path::circle({79, 64}, 30)),
       2 * kPi * 900 - (2 * 900 * std::acos(0.5) - 15 * std::sqrt(4 * 900 - 900))},
  };
  for (const Case& c : cases) EXPECT_NEAR(area_of(c.path), c.expected, c.expected * 0.004) << c.what;
}

TEST(Painter, ShapesCrossingTheEdgesAreClippedExactly) {
  // A circle centred on each corner leaves a quarter inside; one centred on each edge a half.
  const float r = 30;
  const Vec2 corners[] = {{0, 0}, {128, 0}, {0, 96}, {128, 96}};
  for (Vec2 o : corners)
    EXPECT_NEAR(area_of(Path::circle(o, r), 128, 96), kPi * r * r / 4, 6.0) << o.x << "," << o.y;
  const Vec2 edges[] = {{64, 0}, {0, 48}, {128, 48}, {64, 96}};
  for (Vec2 o : edges)
    EXPECT_NEAR(area_of(Path::circle(o, r), 128, 96), kPi * r * r / 2, 8.0) << o.x << "," << o.y;
  // Wholly outside: nothing, and nothing breaks.
  EXPECT_EQ(area_of(Path::circle({-100, 50}, 20)), 0.0);
  EXPECT_EQ(area_of(Path::circle({50, 300}, 20)), 0.0);
}

TEST(Painter, StrokesCoverTheirWidthAlongThePath) {
  {
    // An open line with round caps: a stadium shape.
    Canvas c(160, 64);
    c.stroke(Path::polyline({{30, 32}, {130, 32}}), 12, Color{1, 1, 1, 1});
    EXPECT_NEAR(area(c), 100 * 12 + kPi * 36, 12);
  }
  {
    // A square outline: its band, with the outer corners rounded by the joins.
    Canvas c(128, 128);
    c.stroke(Path::rect(24, 24, 80, 80), 8, Color{1, 1, 1, 1});
    double band = 88.0 * 88 - 72.0 * 72 - (4 - kPi) * 16;
    EXPECT_NEAR(area(c), band, band * 0.01);
  }
  {
    // A curve in many small steps keeps its width: no gaps at the joins.
    Canvas c(128, 128);
    c.stroke(Path::arc_line({64, 64}, 40, 40, 0, 180), 6, Color{1, 1, 1, 1}, Blend::Over, 1,
             art::Cap::Butt);
    EXPECT_NEAR(area(c), kPi * 40 * 6, kPi * 40 * 6 * 0.01);
  }
}

TEST(Painter, TransformsMoveShapesAndTheirWidths) {
  Canvas c(128, 128);
  c.xf = Affine::scaling(2).then(Affine::translate(10, 10));
  c.fill(Path::rect(0, 0, 10, 5), Color{1, 1, 1, 1});
  EXPECT_NEAR(area(c), 20 * 10, 0.5);
  EXPECT_GT(c.at(11, 11).a, 0.99f);
  EXPECT_EQ(c.at(9, 9).a, 0.0f);
  EXPECT_GT(c.at(29, 19).a, 0.99f);
  EXPECT_EQ(c.at(31, 21).a, 0.0f);
  Affine a = Affine::rotation(30).then(Affine::translate(5, -3)).then(Affine::scaling(1.5f, 2));
  Vec2 p{3, 4};
  Vec2 back = a.inverse().apply(a.apply(p));
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
}

TEST(Painter, GradientsRunBetweenTheirStopsWithoutDarkFringes) {
  Canvas c(101, 4);
  c.fill(Path::rect(0, 0, 101, 4),
         Paint::linear({0.5f, 0}, {100.5f, 0},
                       {{0, Color{1, 0, 0, 1}}, {1, Color{1, 0, 0, 0}}}));
  engine::Image img = c.to_image();
  EXPECT_EQ(img.at(0, 1).a, 255);
  EXPECT_LE(img.at(100, 1).a, 3);
  EXPECT_NEAR(img.at(50, 1).a, 128, 3);
  // Fading to transparent keeps the colour itself: red stays red, never darkens.
  for (int x : {10, 50, 90}) {
    EXPECT_EQ(img.at(x, 1).r, 255) << x;
    EXPECT_LE(img.at(x, 1).g, 2) << x;
  }
  // A radial gradient: centre colour at the centre, outer colour from the radius on.
  Canvas r(64, 64);
  r.fill(Path::rect(0, 0, 64, 64),
         Paint::radial({32, 32}, 20, {{0, Color{1, 1, 1, 1}}, {1, Color{0, 0, 1, 1}}}));
  engine::Image ri = r.to_image();
  EXPECT_GE(ri.at(32, 32).r, 240);
  EXPECT_LE(ri.at(60, 32).r, 2);
  EXPECT_EQ(ri.at(60, 32).b, 255);
}

TEST(Painter, BlendModesComposeAsNamed) {
  auto base = [] {
    Canvas c(8, 8);
    c.fill(Path::rect(0, 0, 4, 8), Color{0, 0, 1, 1});  // left half blue, right empty
    return c;
  };
  {
    Canvas c = base();
    c.fill(Path::rect(0, 0, 8, 8), Color{1, 0, 0, 0.5f}, Blend::Atop);
    EXPECT_NEAR(c.at(1, 1).a, 1, 1e-5);       // alpha kept where painted
    EXPECT_NEAR(c.at(1, 1).r, 0.5f, 1e-5);
    EXPECT_NEAR(c.at(6, 1).a, 0, 1e-5);       // nothing where there was nothing
  }
  {
    Canvas c = base();
    c.fill(Path::rect(0, 0, 8, 8), Color{0, 0, 0, 0.25f}, Blend::Erase);
    EXPECT_NEAR(c.at(1, 1).a, 0.75f, 1e-5);
  }
  {
    Canvas c = base();
    c.fill(Path::rect(0, 0, 8, 8), Color{1, 1, 1, 0.8f}, Blend::Add);
    c.fill(Path::rect(0, 0, 8, 8), Color{1, 1, 1, 0.8f}, Blend::Add);
    EXPECT_NEAR(c.at(1, 1).b, 1, 1e-5);  // light adds up and saturates
    EXPECT_NEAR(c.at(6, 1).a, 1, 1e-5);
  }
  {
    Canvas c = base();
    c.fill(Path::rect(0, 0, 8, 8), Color{1, 0, 0, 0.5f});
    EXPECT_NEAR(c.at(1, 1).r, 0.5f, 1e-5);
    EXPECT_NEAR(c.at(1, 1).b, 0.5f, 1e-5);
    EXPECT_NEAR(c.at(6, 1).a, 0.5f, 1e-5);
  }
}

TEST(Painter, SoftShapesKeepTheirAmountAndSpread) {
  // Blurring moves coverage outward but neither adds nor loses it, at small and large radii
  // (the large ones are blurred on a reduced copy).
  for (float blur : {2.0f, 6.0f, 20.0f}) {
    Canvas c(200, 200);
    c.fill_soft(Path::rect(70, 70, 60, 60), blur, Color{1, 1, 1, 1});
    EXPECT_NEAR(area(c), 3600, 3600 * 0.02) << blur;
    EXPECT_GT(c.at(69 - int(blur / 2), 100).a, 0.05f) << blur;  // spread past the edge
    EXPECT_LT(c.at(100, 100).a, 1.0001f) << blur;
  }
}

TEST(Painter, LayersClipsAndImagesRoundTrip) {
  Canvas c(64, 64);
  art::Layer l(c, 10, 10, 20, 20);
  l.canvas.fill(Path::rect(0, 0, 64, 64), Color{0, 1, 0, 1});  // clipped to the layer's area
  l.commit(c);
  double a = area(c);
  EXPECT_GE(a, 400);
  EXPECT_LE(a, 24 * 24);
  EXPECT_EQ(c.at(40, 40).a, 0.0f);

  Canvas k(64, 64);
  k.clear(Color{1, 1, 1, 1});
  k.clip(Path::circle({32, 32}, 20));
  EXPECT_NEAR(area(k), kPi * 400, kPi * 400 * 0.005);

  engine::Image img(3, 1);
  img.pixels = {{255, 0, 0, 255}, {10, 200, 30, 128}, {0, 0, 0, 0}};
  engine::Image back = Canvas::from_image(img).to_image();
  EXPECT_EQ(back.pixels[0], img.pixels[0]);
  EXPECT_NEAR(back.pixels[1].g, 200, 1);
  EXPECT_EQ(back.pixels[1].a, 128);
  EXPECT_EQ(back.pixels[2].a, 0);
}

TEST(Painter, ResizingAveragesAndKeepsTheRequestedSize) {
  engine::Image checker(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      checker.at(x, y) = (x + y) % 2 ? engine::Rgba{255, 255, 255, 255} : engine::Rgba{0, 0, 0, 255};
  engine::Image small = art::resized(checker, 2, 2);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 2);
  for (auto& p : small.pixels) EXPECT_NEAR(p.r, 128, 2);
  engine::Image big = art::resized(checker, 30, 17);
  EXPECT_EQ(big.width, 30);
  EXPECT_EQ(big.height, 17);
  // Mirrored drawing puts the left edge on the right.
  engine::Image two(2, 1);
  two.pixels = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  Canvas c(2, 1);
  c.draw_image(two, 2, 0, -2, 1);
  engine::Image out = c.to_image();
  EXPECT_EQ(out.pixels[0].b, 255);
  EXPECT_EQ(out.pixels[1].r, 255);
}

TEST(Painter, TextIsSetInTheBoldFont) {
  ASSERT_TRUE(art::font_available()) << "no font found (fonts-league-spartan, fonts-dejavu-core)";
  float w1 = art::text_width("GOAL", 100), w2 = art::text_width("GOAL!", 100);
  EXPECT_GT(w1, 200);
  EXPECT_GT(w2, w1);
  EXPECT_NEAR(art::text_width("GOAL", 50), w1 / 2, 0.5f);
  // A capital H stands on the baseline and reaches the cap height.
  Canvas c(200, 200);
  c.fill(art::text_path("H", 100, {100, 150}), Color{1, 1, 1, 1});
  int top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y)
    if (c.at(100 - 25, y).a > 0.5f || c.at(100 + 25, y).a > 0.5f) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  EXPECT_NEAR(bottom, 149, 1);
  EXPECT_NEAR(150 - top, art::cap_height(100), 2);
  // Centred text straddles its centre.
  Canvas t(300, 100);
  t.fill(art::text_fit("NOGGIN", 60, {150, 50}, 1000), Color{1, 1, 1, 1});
  double left = 0, right = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) (x < 150 ? left : right) += t.at(x, y).a;
  EXPECT_GT(left, 0);
  EXPECT_NEAR(left / right, 1, 0.15);
  // Too wide for its room: it shrinks to fit.
  Canvas n(300, 100);
  n.fill(art::text_fit("A VERY LONG LINE OF TEXT", 60, {150, 50}, 200), Color{1, 1, 1, 1});
  for (int y = 0; y < 100; ++y) {
    EXPECT_EQ(n.at(20, y).a, 0.0f);
    EXPECT_EQ(n.at(280, y).a, 0.0f);
  }
}
