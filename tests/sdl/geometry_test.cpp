// The flat geometry and picture work under the drawing: radial fills, quads cut where their
// picture repeats, and resizing pictures without dark fringes.
#include "engine/draw/draw_geometry.h"
#include "engine/draw/sdl_textures.h"
#include "engine/draw/soft_raster.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

// Whether p is inside the convex polygon (either winding).
bool inside_convex(const std::vector<Vec2>& poly, Vec2 p) {
  int sign = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (std::fabs(c) < 1e-7f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

}  // namespace

TEST(RadialFill, FanAndSweepCoverThePointsWithinTheAngleFromTheTop) {
  // The fan SDL draws and the test the drawer's own compositing makes for each pixel must both
  // cover exactly the points within the fill's angle.
  for (bool reverse : {false, true})
    for (float amount :
         {0.0f, 0.05f, 0.125f, 0.25f, 0.3f, 0.5f, 0.6f, 0.75f, 0.875f, 0.999f, 1.0f, 1.5f, -0.2f}) {
      RadialFill f;
      radial_fill(amount, reverse, f);
      EXPECT_EQ(f.full, amount >= 1);
      float end = clamp01(amount) * 360;
      int wrong_fan = 0, wrong_sweep = 0;
      for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i) {
          Vec2 p{(i + 0.5f) / 40, (j + 0.5f) / 40};
          // Degrees from straight up, clockwise (counter-clockwise when reversed).
          float dx = reverse ? 0.5f - p.x : p.x - 0.5f;
          float deg = std::atan2(dx, p.y - 0.5f) * kRadToDeg;
          if (deg < 0) deg += 360;
          if (std::fabs(deg - end) < 1 || deg < 1 || deg > 359) continue;  // on an edge
          bool want = end >= 360 || deg < end;
          bool in = f.full;
          for (size_t k = 1; k + 1 < f.fan.size(); ++k)
            in |= inside_convex({f.fan[0], f.fan[k], f.fan[k + 1]}, p);
          wrong_fan += in != want;
          wrong_sweep += in_sweep(p.x, p.y, clamp01(amount), reverse) != want;
        }
      EXPECT_EQ(wrong_fan, 0) << amount << (reverse ? " reversed" : "");
      EXPECT_EQ(wrong_sweep, 0) << amount << (reverse ? " reversed" : "");
    }
}

TEST(SplitQuad, PiecesStayInsideOnePictureAndCoverTheQuad) {
  struct Case {
    UvSpan uv;
    WrapMode wrap;
    int pieces;
  } cases[] = {
      {{0, 0, 1, 1}, WrapMode::Repeat, 1},
      {{0.25f, 0, 1.25f, 1}, WrapMode::Repeat, 2},
      {{0, 0, 3, 2}, WrapMode::Repeat, 6},
      {{2, 1, -1, 0}, WrapMode::Repeat, 3},  // running backwards
      {{0, 0, 1000, 1}, WrapMode::Repeat, kMaxTilesPerAxis},
      {{-0.5f, 0, 1.5f, 1}, WrapMode::Clamp, 3},  // the edges stretched on both sides
      {{0.2f, 0.2f, 0.7f, 0.9f}, WrapMode::Clamp, 1},
  };
  Parallelogram q{{10, 20}, {300, 40}, {-20, 150}};
  float quad_area = 300 * 150 - 40 * -20;
  for (const Case& c : cases) {
    std::vector<TexVertex> out;
    int n = split_textured_quad(q, c.uv, c.wrap, out);
    EXPECT_EQ(n, c.pieces) << c.uv.u0 << ".." << c.uv.u1;
    ASSERT_EQ(out.size(), size_t(n) * 4);
    float area = 0;
    for (size_t i = 0; i < out.size(); i += 4) {
      Vec2 s = out[i + 1].position - out[i].position, t = out[i + 3].position - out[i].position;
      area += std::fabs(s.x * t.y - s.y * t.x);
      for (size_t k = i; k < i + 4; ++k) {
        EXPECT_GE(out[k].uv.x, -1e-4f);
        EXPECT_LE(out[k].uv.x, 1 + 1e-4f);
        EXPECT_GE(out[k].uv.y, -1e-4f);
        EXPECT_LE(out[k].uv.y, 1 + 1e-4f);
      }
    }
    EXPECT_NEAR(area, quad_area, quad_area * 1e-4f);
  }
}

TEST(Resample, ShrinkingAndGrowingKeepColoursAndLeaveNoDarkFringe) {
  // Opaque red beside clear black: the average is half-clear red, not dark red.
  Image edge(2, 2);
  edge.at(0, 0) = edge.at(0, 1) = kRed;
  Image one = resample(edge, 1, 1);
  ASSERT_EQ(one.width, 1);
  EXPECT_TRUE(looks(one.at(0, 0), kRed, 1));
  EXPECT_NEAR(one.at(0, 0).a, 128, 1);

  Image grown = resample(edge, 8, 3);
  ASSERT_EQ(grown.width, 8);
  ASSERT_EQ(grown.height, 3);
  for (const Rgba& p : grown.pixels) {
    if (p.a > 0) {
      EXPECT_TRUE(looks(p, kRed, 1));
    }
  }
  EXPECT_EQ(grown.at(0, 1).a, 255);
  EXPECT_EQ(grown.at(7, 1).a, 0);

  // Shrinking by a fraction averages what each new pixel covers.
  Image stripes(3, 1);
  stripes.at(0, 0) = kWhite;
  stripes.at(1, 0) = kBlack;
  stripes.at(2, 0) = kWhite;
  Image two = resample(stripes, 2, 1);
  EXPECT_NEAR(two.at(0, 0).r, 170, 1);  // two thirds white
  EXPECT_NEAR(two.at(1, 0).r, 170, 1);
}

TEST(HueRotation, TurnsHuesAndKeepsGreysAndAlpha) {
  Image img(4, 1);
  img.at(0, 0) = {255, 0, 0, 255};
  img.at(1, 0) = {200, 100, 50, 90};
  img.at(2, 0) = {128, 128, 128, 255};
  img.at(3, 0) = {255, 0, 0, 0};
  Image turned = hue_rotated(img, 120);
  EXPECT_TRUE(looks(turned.at(0, 0), kGreen, 1));
  EXPECT_TRUE(looks(turned.at(1, 0), {50, 200, 100, 255}, 1));
  EXPECT_EQ(turned.at(1, 0).a, 90);
  EXPECT_EQ(turned.at(2, 0), img.at(2, 0));
  EXPECT_EQ(hue_rotated(img, 360).pixels, img.pixels);
  for (auto [shift, deg] : {std::pair{-90.0f, 270}, {359.6f, 0}, {725.0f, 5}, {0.4f, 0}})
    EXPECT_EQ(hue_degrees(shift), deg) << shift;
}
