// The drawer's own compositing: blending as SDL's software blits blend, pictures cut into runs,
// pieces that share an edge covering each pixel once, and drawing a part of the frame giving
// exactly the pixels that drawing all of it gives (the backdrop layer is composed in parts).
#include <cmath>
#include <vector>

#include "engine/draw/soft_raster.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

uint32_t argb(Rgba c) {
  return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

Rgba rgba(uint32_t w) {
  return {uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(w >> 24)};
}

struct Frame {
  int w, h;
  std::vector<uint32_t> px;
  Frame(int w_, int h_, uint32_t fill) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}
  SoftTarget target(PixelRect clip) { return {px.data(), w, h, w, clip}; }
  SoftTarget target() { return target({0, 0, w, h}); }
};

// Blends one source pixel over one frame pixel with SDL's own software blit.
uint32_t sdl_blend(uint32_t src, uint32_t dst, const SoftPaint& paint) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  *static_cast<uint32_t*>(s->pixels) = src;
  *static_cast<uint32_t*>(d->pixels) = dst;
  SDL_SetSurfaceBlendMode(s, paint.blend == SoftBlend::Add ? SDL_BLENDMODE_ADD
                                                           : SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceColorMod(s, paint.r, paint.g, paint.b);
  SDL_SetSurfaceAlphaMod(s, paint.a);
  SDL_BlitSurface(s, nullptr, d, nullptr);
  uint32_t out = *static_cast<uint32_t*>(d->pixels);
  SDL_FreeSurface(s);
  SDL_FreeSurface(d);
  return out;
}

int colour_difference(uint32_t a, uint32_t b) { return difference(rgba(a), rgba(b)); }

}  // namespace

TEST(SoftRaster, BlendsAsSdlsSoftwareBlitsDo) {
  const Rgba sources[] = {{255, 0, 0, 255},   {0, 255, 0, 128},  {30, 60, 200, 1},
                          {250, 240, 10, 254}, {90, 90, 90, 0},   {255, 255, 255, 77}};
  const Rgba frames[] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {12, 200, 99, 255}};
  struct Case {
    const char* what;
    SoftPaint paint;
  } cases[] = {
      {"over", {}},
      {"tinted", {255, 128, 0, 255, SoftBlend::Over}},
      {"faded", {255, 255, 255, 100, SoftBlend::Over}},
      {"tinted and faded", {60, 200, 255, 180, SoftBlend::Over}},
      {"added", {255, 255, 255, 255, SoftBlend::Add}},
      {"added, tinted and faded", {200, 100, 255, 128, SoftBlend::Add}},
  };
  for (const Case& c : cases)
    for (Rgba s : sources)
      for (Rgba f : frames) {
        Image one(1, 1, s);
        SoftImage img(one);
        Frame frame(1, 1, argb(f));
        soft_blit(frame.target(), img, {{0, 0, 1, 1}, 0, 0, 1, 1}, c.paint);
        // The exact result, and SDL's, which rounds its own way (dividing by 256 in places).
        float a = s.a / 255.0f * c.paint.a / 255.0f;
        auto exact = [&](int sc, int tint, int fc) {
          float v = sc * tint / 255.0f * a + fc * (c.paint.blend == SoftBlend::Add ? 1 : 1 - a);
          return uint8_t(std::lround(std::min(v, 255.0f)));
        };
        Rgba want{exact(s.r, c.paint.r, f.r), exact(s.g, c.paint.g, f.g),
                  exact(s.b, c.paint.b, f.b), 255};
        Rgba got = rgba(frame.px[0]);
        Rgba sdl = rgba(sdl_blend(argb(s), argb(f), c.paint));
        EXPECT_LE(difference(got, want), 2)
            << c.what << ": source " << int(s.r) << "," << int(s.g) << "," << int(s.b) << ","
            << int(s.a) << " over " << int(f.r) << "," << int(f.g) << "," << int(f.b);
        EXPECT_LE(difference(got, sdl), 3)
            << c.what << ": source " << int(s.r) << "," << int(s.g) << "," << int(s.b) << ","
            << int(s.a) << " over " << int(f.r) << "," << int(f.g) << "," << int(f.b);
      }
}

TEST(SoftRaster, PicturesAreCutIntoRunsAndCopiedMirroredAndClipped) {
  // A row: clear, opaque, see-through, clear, opaque; and a row of nothing.
  Image img(12, 2);
  const Rgba red{255, 0, 0, 255}, half{0, 0, 255, 128};
  for (int x = 2; x < 5; ++x) img.at(x, 0) = red;
  for (int x = 5; x < 7; ++x) img.at(x, 0) = half;
  for (int x = 9; x < 12; ++x) img.at(x, 0) = red;
  SoftImage soft(img);
  EXPECT_FALSE(soft.opaque());
  EXPECT_EQ(soft.bounds(), (PixelRect{2, 0, 12, 1}));
  EXPECT_EQ(soft.runs_begin(1), soft.runs_end(1));
  EXPECT_TRUE(SoftImage(Image(3, 3, red)).opaque());

  // Straight blending, one pixel at a time, as the reference.
  auto reference = [&](bool flip_x, PixelRect clip) {
    Frame f(14, 2, 0xff000000u);
    for (int x = 0; x < 12; ++x) {
      int fx = 1 + (flip_x ? 11 - x : x);
      if (fx < clip.x0 || fx >= clip.x1) continue;
      Rgba s = img.at(x, 0);
      uint32_t& d = f.px[size_t(fx)];
      Rgba o = rgba(d);
      auto mix = [&](int sc, int dc) {
        return uint8_t(std::lround((sc * s.a + dc * (255 - s.a)) / 255.0));
      };
      d = argb({mix(s.r, o.r), mix(s.g, o.g), mix(s.b, o.b), 255});
    }
    return f;
  };
  for (bool flip : {false, true})
    for (PixelRect clip : {PixelRect{0, 0, 14, 2}, PixelRect{4, 0, 9, 2}}) {
      Frame f(14, 2, 0xff000000u);
      soft_blit(f.target(clip), soft, {{1, 0, 13, 1}, 0, 0, 12, 1, flip, false}, {});
      Frame want = reference(flip, clip);
      for (int x = 0; x < 14; ++x)
        EXPECT_LE(colour_difference(f.px[size_t(x)], want.px[size_t(x)]), 1)
            << "x " << x << (flip ? " mirrored" : "") << " clip " << clip.x0 << ".." << clip.x1;
      EXPECT_EQ(f.px[14], 0xff000000u);  // the second row: nothing there
    }
}

TEST(SoftRaster, DrawingAPartOfTheFrameGivesThePixelsOfTheWhole) {
  // The layer is composed again in parts: every primitive must put down, inside a part, the
  // very pixels it puts down when drawn whole, and nothing outside it.
  Image pic(23, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x)
      pic.at(x, y) = {uint8_t(x * 11), uint8_t(y * 15), uint8_t(x * y),
                      uint8_t(40 + (x * 7 + y * 3) % 216)};
  SoftImage img(pic);
  SoftVertex strip[4] = {{{10, 60}, 255, 255, 255, 200}, {{50, 20}, 255, 0, 0, 60},
                         {{30, 75}, 0, 255, 0, 255}, {{70, 40}, 0, 0, 255, 10}};
  int indices[6] = {0, 1, 2, 1, 3, 2};
  struct Case {
    const char* what;
    std::function<void(const SoftTarget&)> draw;
  } cases[] = {
      {"copy", [&](const SoftTarget& t) { soft_blit(t, img, {{7, 9, 30, 26}, 0, 0, 23, 17}, {}); }},
      {"mirrored, tinted copy",
       [&](const SoftTarget& t) {
         soft_blit(t, img, {{40, 30, 63, 47}, 0, 0, 23, 17, true, true}, {200, 100, 50, 180});
       }},
      {"copy a pixel larger",
       [&](const SoftTarget& t) { soft_blit(t, img, {{3, 50, 27, 68}, 0, 0, 23, 17}, {}); }},
      {"turned, scaled quad",
       [&](const SoftTarget& t) {
         SoftQuad q{{20, 5}, {50, 25}, {-20, 45}, 0, 23, 0, 17};
         soft_quad(t, img, q, {255, 255, 255, 255, SoftBlend::Add});
       }},
      {"smooth turned quad",
       [&](const SoftTarget& t) {
         SoftQuad q{{30, 2}, {45, 20}, {-18, 40}, 0, 23, 0, 17};
         soft_quad_smooth(t, img, q, {255, 255, 255, 255, SoftBlend::Add});
       }},
      {"radial fill",
       [&](const SoftTarget& t) {
         SoftQuad q{{5, 5}, {60, 0}, {0, 60}, 0, 23, 17, 0, 0.62f, true};
         soft_quad(t, img, q, {});
       }},
      {"triangles", [&](const SoftTarget& t) { soft_triangles(t, strip, indices, 6); }},
  };
  const PixelRect parts[] = {{0, 0, 33, 40}, {33, 0, 80, 40}, {0, 40, 33, 80}, {33, 40, 80, 80}};
  for (const Case& c : cases) {
    Frame whole(80, 80, 0xff102030u);
    c.draw(whole.target());
    Frame pieced(80, 80, 0xff102030u);
    for (const PixelRect& part : parts) c.draw(pieced.target(part));
    EXPECT_EQ(whole.px, pieced.px) << c.what;
    Frame one(80, 80, 0xff102030u);
    c.draw(one.target({10, 10, 41, 52}));
    int outside = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) {
        bool in = x >= 10 && x < 41 && y >= 10 && y < 52;
        uint32_t v = one.px[size_t(y) * 80 + x];
        if (in)
          EXPECT_EQ(v, whole.px[size_t(y) * 80 + x]) << c.what << " at " << x << "," << y;
        else
          outside += v != 0xff102030u;
      }
    EXPECT_EQ(outside, 0) << c.what;
  }
}

TEST(SoftRaster, PiecesSharingAnEdgeCoverEachPixelOnce) {
  // See-through white over black: a pixel blended twice would be lighter, one left out black.
  Image white(8, 8, {255, 255, 255, 100});
  SoftImage img(white);
  const uint32_t once = 0xff646464u;
  auto count = [](const Frame& f, int& covered) {
    int wrong = 0;
    covered = 0;
    for (uint32_t v : f.px) {
      covered += v != 0xff000000u;
      wrong += v != 0xff000000u && v != 0xff646464u;
    }
    return wrong;
  };
  // A turned rectangle in one piece, and in three by two pieces.
  Vec2 o{30, 8}, es{52, 20}, et{-24, 60};
  Frame one(100, 100, 0xff000000u), pieces(100, 100, 0xff000000u);
  soft_quad(one.target(), img, {o, es, et, 0, 8, 0, 8}, {});
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i)
      soft_quad(pieces.target(), img,
                {o + es * (i / 3.0f) + et * (j / 2.0f), es / 3.0f, et / 2.0f, 0, 8, 0, 8}, {});
  int covered_one, covered_pieces;
  EXPECT_EQ(count(one, covered_one), 0);
  EXPECT_EQ(count(pieces, covered_pieces), 0);
  EXPECT_NEAR(covered_pieces, covered_one, 4);  // an edge pixel may go either way
  EXPECT_NEAR(covered_one, std::fabs(es.x * et.y - es.y * et.x), 60);
  EXPECT_EQ(one.px[size_t(50) * 100 + 40], once);

  // A fan of triangles around a point, and a strip.
  std::vector<SoftVertex> fan{{{50, 50}, 255, 255, 255, 100}};
  for (int k = 0; k <= 7; ++k) {
    float a = k * 0.8f;
    fan.push_back({{50 + 40 * std::cos(a), 50 + 40 * std::sin(a)}, 255, 255, 255, 100});
  }
  std::vector<int> idx;
  for (int k = 1; k + 1 < int(fan.size()); ++k) idx.insert(idx.end(), {0, k, k + 1});
  Frame f(100, 100, 0xff000000u);
  soft_triangles(f.target(), fan.data(), idx.data(), int(idx.size()));
  int covered;
  EXPECT_EQ(count(f, covered), 0);
  EXPECT_GT(covered, 3000);
  EXPECT_EQ(f.px[size_t(50) * 100 + 50], once);  // the shared corner, once
}

TEST(SoftRaster, TriangleColoursBlendBetweenTheCorners) {
  SoftVertex v[3] = {{{0, 0}, 255, 0, 0, 255}, {{200, 0}, 0, 0, 255, 255},
                     {{0, 200}, 0, 255, 0, 255}};
  int idx[3] = {0, 1, 2};
  Frame f(200, 200, 0xff000000u);
  soft_triangles(f.target(), v, idx, 3);
  EXPECT_TRUE(looks(rgba(f.px[0]), {254, 1, 1, 255}, 3));
  // Halfway along the top edge, and halfway down the left one.
  EXPECT_TRUE(looks(rgba(f.px[100]), {127, 0, 128, 255}, 3));
  EXPECT_TRUE(looks(rgba(f.px[size_t(100) * 200]), {127, 128, 0, 255}, 3));
  EXPECT_EQ(f.px[size_t(150) * 200 + 150], 0xff000000u);  // beyond the long edge
}

TEST(SoftRaster, ASmoothTurnedPictureLooksLikeItsFullSizeCopyTurned) {
  // A soft picture (rays fading out at the rim and the middle) drawn turned at four times its size: gathered
  // at every other pixel from the half-size copy and blended between, it shows what the
  // full-size copy shows texel for texel, within a little rounding and softer edges.
  auto picture = [](int n) {
    Image pic(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
        float r = std::sqrt(dx * dx + dy * dy) * 2, a = std::atan2(dy, dx);
        float v = std::max(0.0f, 1 - r) * std::min(1.0f, r * 3) * (0.5f + 0.5f * std::cos(a * 5));
        pic.at(x, y) = {255, uint8_t(200 * v), 90, uint8_t(255 * v)};
      }
    return SoftImage(pic);
  };
  SoftImage full = picture(160), half = picture(80);
  const float turn = 0.6f, size = 160;
  Vec2 es{size * std::cos(turn), size * std::sin(turn)}, et{-es.y, es.x};
  Vec2 origin = Vec2{100, 100} - (es + et) * 0.5f;
  Frame a(200, 200, 0xff203040u), b(200, 200, 0xff203040u);
  soft_quad(a.target(), full, {origin, es, et, 0, 160, 0, 160}, {255, 255, 255, 255, SoftBlend::Add});
  soft_quad_smooth(b.target(), half, {origin, es, et, 0, 80, 0, 80},
                   {255, 255, 255, 255, SoftBlend::Add});
  int64_t sum = 0;
  int far = 0, lit = 0;
  for (size_t i = 0; i < a.px.size(); ++i) {
    int d = colour_difference(a.px[i], b.px[i]);
    sum += d;
    far += d > 40;
    lit += a.px[i] != 0xff203040u;
  }
  EXPECT_GT(lit, 10000);  // the rays were drawn
  EXPECT_LT(double(sum) / double(a.px.size()), 2.0);
  EXPECT_LT(far, 50);
}
