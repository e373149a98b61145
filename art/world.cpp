// The arenas (pitch, backdrop and scrolling strip of each) and the ball, goal, post and shoe.
#include "art/world.h"

#include <cmath>
#include <functional>

#include "art/style.h"

namespace art {

using style::Dice;
using style::kInk;

namespace {

enum class Kind { Park, Stadium, Beach, Snow };

struct ArenaLook {
  const char* name;
  Kind kind;
  Color sky;
};

const ArenaLook kArenas[] = {
    {"Sunny Park", Kind::Park, rgb(0x4fb4f5)},
    {"Night Stadium", Kind::Stadium, rgb(0x0d1233)},
    {"Beach Cup", Kind::Beach, rgb(0x4cc2f7)},
    {"Snow Valley", Kind::Snow, rgb(0x86c2ea)},
};
constexpr int kArenaCount = int(sizeof kArenas / sizeof kArenas[0]);

const ArenaLook& arena(int i) {
  return kArenas[((i % kArenaCount) + kArenaCount) % kArenaCount];
}

// Draws `draw` at its place and again one tile width to each side, so a picture that tiles
// sideways shows no seam where a shape crosses its edge.
void wrapped(Canvas& c, float tile, const std::function<void()>& draw) {
  Affine keep = c.xf;
  for (float dx : {-tile, 0.0f, tile}) {
    c.xf = Affine::translate(dx, 0).then(keep);
    draw();
  }
  c.xf = keep;
}

// A fluffy cloud: overlapping puffs with a shaded underside.
void cloud(Canvas& c, Vec2 o, float w, float h, float alpha = 1) {
  Path puffs;
  puffs.add(Path::ellipse(o + Vec2{0, h * 0.1f}, w * 0.5f, h * 0.32f));
  puffs.add(Path::circle(o + Vec2{-w * 0.22f, 0}, h * 0.38f));
  puffs.add(Path::circle(o + Vec2{w * 0.05f, -h * 0.18f}, h * 0.5f));
  puffs.add(Path::circle(o + Vec2{w * 0.28f, 0.02f * h}, h * 0.36f));
  Layer l(c, o.x - w * 0.7f, o.y - h, w * 1.4f, h * 1.6f);
  l.canvas.fill(puffs, Paint::vertical(o.y - h * 0.6f, o.y + h * 0.45f, rgb(0xffffff),
                                       rgb(0xd6e6f5)));
  l.canvas.fill(Path::ellipse(o + Vec2{w * 0.02f, h * 0.44f}, w * 0.6f, h * 0.18f),
                rgb(0xbfd3ea), Blend::Atop);
  l.commit(c, Blend::Over, alpha);
}

void grass_blades(Canvas& c, Dice& d, int count, float y0, float y1, float tile, Color base,
                  float len) {
  for (int i = 0; i < count; ++i) {
    float x = d.range(0, tile), y = d.range(y0, y1);
    float h = len * d.range(0.6f, 1.2f) * (0.6f + 0.6f * (y - y0) / std::max(1.0f, y1 - y0));
    float lean = d.range(-0.4f, 0.4f) * h;
    float t = d.next();
    Color col = t < 0.5f ? lighter(base, 0.12f + 0.2f * t) : darker(base, 0.1f + 0.2f * t);
    Path blade = Path::polygon({{x - 1.4f, y}, {x + lean, y - h}, {x + 1.4f, y}});
    c.fill(blade, col.with_alpha(0.55f));
    if (x < 4) c.fill(Path().add(blade, Affine::translate(tile, 0)), col.with_alpha(0.55f));
    if (x > tile - 4) c.fill(Path().add(blade, Affine::translate(-tile, 0)), col.with_alpha(0.55f));
  }
}

// ----- Pitches --------------------------------------------------------------------------------

struct Ground {
  Color far, near, stripe_light, line;
  float line_alpha = 0.92f;
};

void pitch_base(Canvas& c, const Ground& g, bool stripes) {
  float W = float(c.width()), H = float(c.height());
  c.fill(Path::rect(0, 0, W, H), Paint::vertical(0, H, g.far, g.near));
  if (stripes) {
    // Mowing stripes, leaning a little for depth; 8 to a tile so they wrap.
    float band = W / 8;
    for (int i = 0; i < 8; i += 2) {
      float x = float(i) * band;
      wrapped(c, W, [&] {
        c.fill(Path::polygon({{x, 0}, {x + band, 0}, {x + band + H * 0.25f, H},
                              {x + H * 0.25f, H}}),
               g.stripe_light);
      });
    }
  }
}

void pitch_lines(Canvas& c, const Ground& g, Dice& d) {
  float W = float(c.width()), H = float(c.height());
  // Far touchline thin, near one thick: the pitch is seen from a little above.
  c.fill(Path::rect(0, H * 0.1f, W, H * 0.022f), g.line.with_alpha(g.line_alpha));
  c.fill(Path::rect(0, H * 0.78f, W, H * 0.045f), g.line.with_alpha(g.line_alpha));
  // Chalk is never perfect: a few scuffs.
  for (int i = 0; i < 60; ++i) {
    float x = d.range(0, W);
    float y = d.next() < 0.5f ? d.range(H * 0.1f, H * 0.122f) : d.range(H * 0.78f, H * 0.825f);
    c.fill(Path::ellipse({x, y}, d.range(2, 7), d.range(0.8f, 2)),
           Color{0, 0, 0, 0.08f});
  }
}

void pitch_shading(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  // The boards behind cast a soft shadow on the far edge; the near edge darkens.
  c.fill(Path::rect(0, 0, W, H * 0.08f), Paint::vertical(0, H * 0.08f, Color{0, 0, 0, 0.28f},
                                                         Color{0, 0, 0, 0}));
  c.fill(Path::rect(0, H * 0.85f, W, H * 0.15f),
         Paint::vertical(H * 0.85f, H, Color{0, 0, 0, 0}, Color{0, 0, 0, 0.25f}));
}

void pitch_park(Canvas& c) {
  Dice d(11);
  float W = float(c.width()), H = float(c.height());
  Ground g{rgb(0x7ad94a), rgb(0x3e9d2c), Color{1, 1, 1, 0.09f}, rgb(0xffffff)};
  pitch_base(c, g, true);
  grass_blades(c, d, 1400, H * 0.05f, H, W, rgb(0x5bbf3a), 9);
  // Worn patches where the play is hardest.
  for (int i = 0; i < 6; ++i)
    c.fill_soft(Path::ellipse({d.range(0, W), d.range(H * 0.3f, H * 0.7f)}, d.range(30, 60),
                              d.range(6, 12)),
                6, Color{0.55f, 0.42f, 0.2f, 0.18f});
  pitch_lines(c, g, d);
  // Daisies along the near edge.
  for (int i = 0; i < 40; ++i) {
    float x = d.range(8, W - 8), y = d.range(H * 0.86f, H * 0.97f);
    float r = d.range(2.6f, 4);
    for (int k = 0; k < 6; ++k) {
      float a = float(k) * 60 * engine::kDegToRad;
      c.fill(Path::circle({x + std::cos(a) * r, y + std::sin(a) * r * 0.7f}, r * 0.6f),
             rgb(0xffffff));
    }
    c.fill(Path::circle({x, y}, r * 0.55f), rgb(0xffd23a));
  }
  pitch_shading(c);
}

void pitch_stadium(Canvas& c) {
  Dice d(12);
  float W = float(c.width()), H = float(c.height());
  Ground g{rgb(0x3fbf4f), rgb(0x14692a), Color{1, 1, 1, 0.12f}, rgb(0xffffff)};
  pitch_base(c, g, true);
  grass_blades(c, d, 1200, H * 0.05f, H, W, rgb(0x2b9a3c), 8);
  pitch_lines(c, g, d);
  // Floodlit sheen: pools of light on the grass.
  for (float x : {W * 0.25f, W * 0.75f})
    c.fill_soft(Path::ellipse({x, H * 0.35f}, W * 0.22f, H * 0.3f), 30,
                Color{1, 1, 0.9f, 0.09f}, Blend::Add);
  pitch_shading(c);
}

void pitch_beach(Canvas& c) {
  Dice d(13);
  float W = float(c.width()), H = float(c.height());
  Ground g{rgb(0xfbe3a0), rgb(0xe2b35e), Color{1, 1, 1, 0}, rgb(0x2f8cf0)};
  pitch_base(c, g, false);
  // Ripples in the sand.
  for (int i = 0; i < 90; ++i) {
    float x = d.range(0, W), y = d.range(H * 0.05f, H);
    float w = d.range(20, 50) * (0.6f + y / H);
    wrapped(c, W, [&] {
      c.stroke(Path::arc_line({x, y}, w, w * 0.18f, 200, 340), 2.2f,
               Color{0.72f, 0.5f, 0.2f, 0.22f});
      c.stroke(Path::arc_line({x, y + 2.5f}, w, w * 0.18f, 210, 330), 1.6f,
               Color{1, 1, 1, 0.25f});
    });
  }
  // Sparkling grains.
  for (int i = 0; i < 500; ++i)
    c.fill(Path::circle({d.range(0, W), d.range(0, H)}, d.range(0.6f, 1.5f)),
           d.next() < 0.5f ? Color{1, 1, 1, 0.5f} : Color{0.6f, 0.4f, 0.15f, 0.35f});
  // Rope lines: a twisted blue and white rope.
  auto rope = [&](float y, float th) {
    c.fill(Path::rect(0, y - th / 2, W, th), rgb(0x1f5fb0));
    for (float x = 0; x < W; x += th * 1.6f)
      c.fill(Path::polygon({{x, y + th / 2}, {x + th * 0.8f, y + th / 2},
                            {x + th * 1.6f, y - th / 2}, {x + th * 0.8f, y - th / 2}}),
             rgb(0x58b4ff));
    c.fill(Path::rect(0, y - th / 2, W, th * 0.25f), Color{1, 1, 1, 0.35f});
    c.fill(Path::rect(0, y + th / 2, W, th * 0.4f), Color{0.4f, 0.25f, 0.05f, 0.25f});
  };
  rope(H * 0.11f, H * 0.025f);
  rope(H * 0.8f, H * 0.05f);
  // Shells and starfish.
  for (int i = 0; i < 14; ++i) {
    float x = d.range(20, W - 20), y = d.range(H * 0.86f, H * 0.96f);
    if (i % 2 == 0) {
      c.fill_outlined(Path::soft_star({x, y}, 8, 3.5f, 5, 0.6f, d.range(0, 70)),
                      rgb(0xff7a4a), 1.2f, rgb(0x8a3316));
    } else {
      c.fill_outlined(Path::ellipse({x, y}, 6, 4.5f), Paint::vertical(y - 5, y + 5,
                                                                     rgb(0xfff3e8), rgb(0xf0b9a6)),
                      1.2f, rgb(0x8a5a4a));
      for (float a : {-40.0f, 0.0f, 40.0f})
        c.stroke(Path::polyline({{x, y + 4}, {x + std::sin(a * engine::kDegToRad) * 5, y - 3}}),
                 0.8f, rgb(0xb97a66));
    }
  }
  pitch_shading(c);
}

void pitch_snow(Canvas& c) {
  Dice d(14);
  float W = float(c.width()), H = float(c.height());
  Ground g{rgb(0xf7fcff), rgb(0xc4dcef), Color{0.75f, 0.85f, 1, 0.18f}, rgb(0xe8343a)};
  pitch_base(c, g, true);
  // Soft drifts and blue shadows.
  for (int i = 0; i < 14; ++i) {
    float x = d.range(0, W), y = d.range(H * 0.2f, H);
    wrapped(c, W, [&] {
      c.fill_soft(Path::ellipse({x, y}, d.range(40, 90), d.range(6, 14)), 8,
                  Color{0.55f, 0.7f, 0.9f, 0.16f});
    });
  }
  g.line_alpha = 0.85f;
  pitch_lines(c, g, d);
  // Footprints and glitter.
  for (int i = 0; i < 30; ++i) {
    float x = d.range(10, W - 10), y = d.range(H * 0.3f, H * 0.95f);
    c.fill(Path::ellipse({x, y}, 4, 2.2f, 20), Color{0.45f, 0.6f, 0.85f, 0.25f});
    c.fill(Path::ellipse({x + 9, y + 3}, 4, 2.2f, 20), Color{0.45f, 0.6f, 0.85f, 0.25f});
  }
  for (int i = 0; i < 260; ++i) {
    Vec2 p{d.range(0, W), d.range(0, H)};
    float r = d.range(0.8f, 2.2f);
    c.fill(Path::star(p, r * 2.2f, r * 0.5f, 4, 0), Color{1, 1, 1, 0.85f});
  }
  pitch_shading(c);
}

// ----- Backdrops ------------------------------------------------------------------------------

void tree(Canvas& c, Vec2 base, float s, Color leaf) {
  c.fill_outlined(Path::rect(base.x - s * 0.08f, base.y - s * 0.6f, s * 0.16f, s * 0.6f),
                  rgb(0x7a4a26), s * 0.025f, kInk);
  Path crown;
  crown.add(Path::circle(base + Vec2{0, -s * 0.95f}, s * 0.45f));
  crown.add(Path::circle(base + Vec2{-s * 0.3f, -s * 0.7f}, s * 0.32f));
  crown.add(Path::circle(base + Vec2{s * 0.3f, -s * 0.72f}, s * 0.34f));
  c.fill_outlined(crown, Paint::radial(base + Vec2{-s * 0.2f, -s * 1.15f}, s * 0.9f,
                                       {{0, lighter(leaf, 0.3f)}, {1, darker(leaf, 0.25f)}}),
                  s * 0.03f, kInk);
  c.fill(Path::ellipse(base + Vec2{-s * 0.15f, -s * 1.12f}, s * 0.16f, s * 0.08f, -20),
         Color{1, 1, 1, 0.25f});
}

void hills(Canvas& c, float y, float amp, float period, float phase, Paint paint) {
  float W = float(c.width()), H = float(c.height());
  std::vector<Vec2> pts;
  for (float x = 0; x <= W + 1; x += 8)
    pts.push_back({x, y - amp * (0.5f + 0.5f * std::sin((x / period + phase) * 2 * engine::kPi)) -
                         amp * 0.3f * std::sin((x / period * 2.3f + phase) * 2 * engine::kPi)});
  pts.push_back({W, H});
  pts.push_back({0, H});
  c.fill(Path::polygon(pts), paint);
}

// The Game scene draws the backdrop over x = -13 to 13 and y = -1.5 to 8 of the pitch (see
// paint_background): a point of the pitch on a backdrop canvas.
Vec2 on_backdrop(const Canvas& c, float x, float y) {
  return {(x + 13) / 26 * float(c.width()), (8 - y) / 9.5f * float(c.height())};
}

// Where the sun (or the moon) hangs, in the pitch's units: clear of the HUD bar and the pause
// control at every aspect from 4:3 to the tallest phone (the bar ends at x = 5.8 to 7.9, the
// pause control starts at x = 7.9 to 10.4 and comes down to y = 3.7 to 5.4), and still in the
// sky of the tallest phone's view, whose top is at y = 5.2.
constexpr float kSunX = 7.6f, kSunY = 4.4f;

void sun(Canvas& c, Vec2 o, float r) {
  c.fill_soft(Path::circle(o, r * 1.8f), r * 0.8f, Color{1, 0.95f, 0.6f, 0.45f});
  // Rays that fade as they leave the sun.
  Layer glow(c, o.x - r * 3, o.y - r * 3, r * 6, r * 6);
  style::rays(glow.canvas, o, r * 3, 16, Color{1, 0.96f, 0.65f, 0.35f}, 5);
  glow.canvas.fill(Path::circle(o, r * 3.2f),
                   Paint::radial(o, r * 3, {{0.3f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 1}}}),
                   Blend::Erase);
  glow.commit(c);
  c.fill_outlined(Path::circle(o, r), Paint::radial(o - Vec2{r * 0.3f, r * 0.3f}, r * 1.2f,
                                                    {{0, rgb(0xfff8c0)}, {1, rgb(0xffc21e)}}),
                  r * 0.06f, rgb(0xe88a10));
}

void back_park(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  Dice d(21);
  c.fill(Path::rect(0, 0, W, H), Paint::vertical(0, H * 0.75f, rgb(0x4fb4f5), rgb(0xc9efff)));
  sun(c, on_backdrop(c, kSunX, kSunY), H * 0.075f);
  cloud(c, {W * 0.2f, H * 0.18f}, 150, 60, 0.9f);
  cloud(c, {W * 0.55f, H * 0.12f}, 110, 44, 0.85f);
  hills(c, H * 0.58f, H * 0.12f, W * 0.5f, 0.1f,
        Paint::vertical(H * 0.4f, H * 0.7f, rgb(0xa8dd8a), rgb(0x86c56c)));
  hills(c, H * 0.68f, H * 0.1f, W * 0.33f, 0.6f,
        Paint::vertical(H * 0.55f, H * 0.8f, rgb(0x76c45a), rgb(0x58a845)));
  // A row of trees, then a hedge and a white fence at the bottom.
  for (int i = 0; i < 9; ++i) {
    float x = W * (0.04f + 0.12f * float(i)) + d.range(-20, 20);
    tree(c, {x, H * 0.8f}, H * d.range(0.16f, 0.22f),
         i % 2 ? rgb(0x3c9a3a) : rgb(0x4fb048));
  }
  c.fill(Path::rect(0, H * 0.8f, W, H * 0.2f), Paint::vertical(H * 0.8f, H, rgb(0x5fb24a),
                                                                 rgb(0x3f8f35)));
  Path hedge;
  for (float x = 0; x <= W; x += 36) hedge.add(Path::circle({x, H * 0.84f}, 24));
  hedge.add(Path::rect(0, H * 0.84f, W, H * 0.1f));
  c.fill_outlined(hedge, Paint::vertical(H * 0.78f, H * 0.94f, rgb(0x4aa83e), rgb(0x2d7a2a)), 2.5f,
                  kInk);
  for (float x = 8; x < W; x += 40) {
    Path post = Path::polygon({{x, H * 0.99f}, {x, H * 0.87f}, {x + 7, H * 0.85f},
                               {x + 14, H * 0.87f}, {x + 14, H * 0.99f}});
    c.fill_outlined(post, rgb(0xffffff), 2, kInk);
  }
  c.fill_outlined(Path::rect(0, H * 0.9f, W, 7), rgb(0xf4f4f4), 2, kInk);
}

void crowd(Canvas& c, float x0, float x1, float y0, float y1, float head, Dice& d,
           bool night) {
  // Home fans in blue on the left, visitors in red on the right, a few of every colour.
  const Color home[] = {rgb(0x2f8cf0), rgb(0x1f5fd0), rgb(0xffffff), rgb(0x2f8cf0)};
  const Color away[] = {rgb(0xe8362e), rgb(0xb81f28), rgb(0xffffff), rgb(0xe8362e)};
  const Color other[] = {rgb(0xffd23a), rgb(0x4cc93b), rgb(0xff8a1e), rgb(0x9b4dff)};
  const Color skins[] = {rgb(0xf2c7a0), rgb(0xc98d62), rgb(0x8d5a3b), rgb(0xe9b07f)};
  float row_h = head * 2.6f;
  int row = 0;
  for (float y = y0 + head; y < y1; y += row_h, ++row) {
    float depth = (y - y0) / std::max(1.0f, y1 - y0);
    float shade_k = night ? 0.55f - 0.4f * depth : 0.15f - 0.1f * depth;
    // The terrace step under this row.
    c.fill(Path::rect(x0, y + head * 1.2f, x1 - x0, head * 1.4f),
           darker(rgb(0x3a4080), 0.2f + shade_k * 0.6f));
    c.fill(Path::rect(x0, y + head * 1.2f, x1 - x0, head * 0.3f),
           Color{1, 1, 1, 0.12f * (1 - shade_k)});
    for (float x = x0 + (row % 2 ? head * 1.2f : 0); x < x1; x += head * 2.4f) {
      float jx = x + d.range(-1.5f, 1.5f), jy = y + d.range(-2, 1);
      float side = (x - x0) / (x1 - x0);
      float pick = d.next();
      Color shirt = pick < 0.2f ? other[d.pick(4)] : (side < 0.5f ? home[d.pick(4)] : away[d.pick(4)]);
      shirt = darker(shirt, shade_k);
      Color skin = darker(skins[d.pick(4)], shade_k);
      c.fill(Path::ellipse({jx, jy + head * 1.3f}, head * 1.05f, head * 0.75f), shirt);
      c.fill(Path::circle({jx, jy}, head * 0.72f), skin);
      if (d.next() < 0.15f) {
        // An arm up, waving a scarf.
        Vec2 hand{jx + head * 1.1f, jy - head * 1.1f};
        c.stroke(Path::polyline({{jx + head * 0.7f, jy + head}, hand}), head * 0.4f, skin);
        c.stroke(Path::polyline({hand, hand + Vec2{head * 0.9f, head * 0.5f}}), head * 0.45f,
                 shirt);
      }
    }
  }
}

void ad_boards(Canvas& c, float y, float h, Dice& d) {
  float W = float(c.width());
  const char* words[] = {"NOGGIN", "GOAL!", "HEADERS", "SUPER", "KICK!", "NOGGIN"};
  const Color cols[] = {rgb(0xe8362e), rgb(0x2f8cf0), rgb(0xffc928), rgb(0x4cc93b),
                        rgb(0x9b4dff), rgb(0xff8a1e)};
  float bw = W / 6;
  for (int i = 0; i < 6; ++i) {
    float x = float(i) * bw;
    Color col = cols[(i + d.pick(2)) % 6];
    c.fill_outlined(Path::rect(x + 2, y, bw - 4, h),
                    Paint::vertical(y, y + h, lighter(col, 0.2f), darker(col, 0.15f)), 2, kInk);
    style::label(c, words[i], {x + bw / 2, y + h / 2}, h * 0.6f, rgb(0xffffff), 0.1f, bw * 0.8f);
  }
}

void back_stadium(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  Dice d(22);
  c.fill(Path::rect(0, 0, W, H), Paint::vertical(0, H * 0.5f, rgb(0x0d1233), rgb(0x2c2f72)));
  for (int i = 0; i < 120; ++i) {
    Vec2 p{d.range(0, W), d.range(0, H * 0.42f)};
    float r = d.range(0.6f, 1.8f);
    c.fill(Path::circle(p, r), Color{1, 1, 0.9f, d.range(0.4f, 1)});
  }
  // The moon, where the park's sun is but on the left: clear of the HUD bar at every aspect and
  // in the tallest phone's view, over stands low enough to leave that phone a band of sky.
  Vec2 moon = on_backdrop(c, -kSunX, kSunY + 0.1f);
  c.fill_soft(Path::circle(moon, 34), 12, Color{1, 1, 0.9f, 0.25f});
  c.fill(Path::circle(moon, 22), Paint::radial(moon - Vec2{6, 6}, 26,
                                               {{0, rgb(0xfffbe8)}, {1, rgb(0xd8d3b8)}}));
  // The stands: a roof line, tiers of crowd, a wall.
  float top = H * 0.44f, bottom = H * 0.82f;  // the roof at y = 3.8, under the moon
  Path stand = Path::polygon({{0, top + 20}, {W * 0.5f, top}, {W, top + 20}, {W, bottom},
                              {0, bottom}});
  c.fill(stand, Paint::vertical(top, bottom, rgb(0x262a55), rgb(0x3a3f7a)));
  crowd(c, 0, W, top + 28, bottom - 16, 8.5f, d, true);
  // Aisles divide the stands into blocks.
  for (float x = W / 8; x < W; x += W / 4)
    c.fill(Path::rect(x - 5, top + 18, 10, bottom - top - 18), Color{0.06f, 0.07f, 0.18f, 0.85f});
  c.fill_outlined(Path::polygon({{-10, top + 12}, {W * 0.5f, top - 8}, {W + 10, top + 12},
                                 {W + 10, top + 26}, {W * 0.5f, top + 6}, {-10, top + 26}}),
                  rgb(0x9aa3c8), 2, kInk);
  // Floodlight towers with their glare.
  for (float x : {W * 0.07f, W * 0.93f}) {
    const float lamp_y = H * 0.3f;  // in the tallest phone's view too
    c.fill_outlined(Path::polygon({{x - 6, top + 30}, {x + 6, top + 30}, {x + 3, lamp_y + 18},
                                   {x - 3, lamp_y + 18}}),
                    rgb(0x6a6f90), 2, kInk);
    Vec2 lamp{x, lamp_y};
    c.fill_soft(Path::circle(lamp, 90), 40, Color{1, 1, 0.85f, 0.35f}, Blend::Add);
    Path beam = Path::polygon({{x - 30, lamp.y}, {x + 30, lamp.y}, {W * 0.5f + (x - W * 0.5f) * 0.2f + 160, H},
                               {W * 0.5f + (x - W * 0.5f) * 0.2f - 160, H}});
    c.fill_soft(beam, 20, Color{1, 1, 0.85f, 0.06f}, Blend::Add);
    c.fill_outlined(Path::rounded_rect(x - 36, lamp.y - 20, 72, 40, 6), rgb(0x3a3f5a), 2.5f, kInk);
    for (int r = 0; r < 2; ++r)
      for (int k = 0; k < 4; ++k)
        c.fill(Path::circle({x - 24 + float(k) * 16, lamp.y - 9 + float(r) * 18}, 6.5f),
               Paint::radial({x - 24 + float(k) * 16, lamp.y - 9 + float(r) * 18}, 7,
                             {{0, rgb(0xffffff)}, {1, rgb(0xfff2a0)}}));
  }
  c.fill(Path::rect(0, bottom, W, H - bottom), rgb(0x1b1f40));
  ad_boards(c, bottom + 4, H * 0.1f, d);
  c.fill(Path::rect(0, bottom + 8 + H * 0.1f, W, H), rgb(0x14692a));
}

void palm(Canvas& c, Vec2 base, float s, float lean) {
  Path trunk;
  Vec2 top = base + Vec2{lean * s, -s};
  trunk.move_to(base + Vec2{-s * 0.06f, 0})
      .quad_to(base + Vec2{lean * s * 0.2f - s * 0.04f, -s * 0.5f}, top + Vec2{-s * 0.03f, 0})
      .line_to(top + Vec2{s * 0.03f, 0})
      .quad_to(base + Vec2{lean * s * 0.2f + s * 0.05f, -s * 0.5f}, base + Vec2{s * 0.06f, 0})
      .close();
  c.fill_outlined(trunk, Paint::vertical(top.y, base.y, rgb(0xb07a44), rgb(0x7a4f28)),
                  s * 0.02f, kInk);
  for (int i = 0; i < 6; ++i) {
    float a = (-170.0f + float(i) * 32) * engine::kDegToRad;
    Vec2 tip = top + Vec2{std::cos(a) * s * 0.55f, std::sin(a) * s * 0.3f + s * 0.18f};
    Vec2 mid = top + Vec2{std::cos(a) * s * 0.3f, std::sin(a) * s * 0.3f - s * 0.05f};
    Path leaf;
    leaf.move_to(top).quad_to(mid + Vec2{0, -s * 0.06f}, tip).quad_to(mid + Vec2{0, s * 0.05f}, top)
        .close();
    c.fill_outlined(leaf, Paint::vertical(top.y - s * 0.2f, top.y + s * 0.2f, rgb(0x5ed14a),
                                          rgb(0x2b8a34)),
                    s * 0.015f, kInk);
  }
  c.fill_outlined(Path::circle(top + Vec2{-s * 0.03f, s * 0.04f}, s * 0.05f), rgb(0x7a4f28),
                  s * 0.012f, kInk);
  c.fill_outlined(Path::circle(top + Vec2{s * 0.04f, s * 0.05f}, s * 0.05f), rgb(0x6a4020),
                  s * 0.012f, kInk);
}

void umbrella(Canvas& c, Vec2 base, float s, Color a, Color b) {
  Vec2 top = base + Vec2{0, -s};
  c.stroke(Path::polyline({base, top}), s * 0.05f + 4, kInk);
  c.stroke(Path::polyline({base, top}), s * 0.05f, rgb(0xffffff));
  Path canopy;
  canopy.arc(top + Vec2{0, s * 0.12f}, s * 0.55f, s * 0.4f, 180, 360).close();
  c.stroke(canopy, s * 0.05f, kInk);
  // Alternate panels in two colours, kept inside the canopy.
  Layer l(c, top.x - s, top.y - s * 0.5f, s * 2, s);
  l.canvas.fill(canopy, Paint::vertical(top.y - s * 0.3f, top.y + s * 0.12f, lighter(a, 0.2f), a));
  for (int i = 1; i < 4; i += 2) {
    Path seg = Path::polygon({top + Vec2{0, -s * 0.5f},
                              top + Vec2{-s * 0.6f + float(i) * s * 0.3f, s * 0.14f},
                              top + Vec2{-s * 0.6f + float(i + 1) * s * 0.3f, s * 0.14f}});
    l.canvas.fill(seg, b, Blend::Atop);
  }
  l.commit(c);
}

void back_beach(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  Dice d(23);
  c.fill(Path::rect(0, 0, W, H), Paint::vertical(0, H * 0.6f, rgb(0x4cc2f7), rgb(0xd4f5ff)));
  sun(c, on_backdrop(c, -kSunX, kSunY), H * 0.07f);
  cloud(c, {W * 0.6f, H * 0.16f}, 140, 50, 0.9f);
  cloud(c, {W * 0.88f, H * 0.28f}, 100, 38, 0.8f);
  // The sea with a far island.
  float sea = H * 0.55f;
  Path island;
  island.arc({W * 0.62f, sea + 4}, 90, 26, 180, 360).close();
  c.fill(island, rgb(0x5fb37a));
  palm(c, {W * 0.63f, sea - 10}, 60, 0.25f);
  c.fill(Path::rect(0, sea, W, H * 0.25f),
         Paint::vertical(sea, sea + H * 0.25f, rgb(0x38c9d8), rgb(0x1479b8)));
  for (int i = 0; i < 40; ++i) {
    float x = d.range(0, W), y = d.range(sea + 8, sea + H * 0.23f);
    float w = d.range(10, 30) * (0.5f + (y - sea) / (H * 0.25f));
    c.stroke(Path::arc_line({x, y}, w, 4, 200, 340), 2.2f, Color{1, 1, 1, 0.55f});
  }
  // Surf and sand.
  float beach = sea + H * 0.25f;
  std::vector<Vec2> foam;
  for (float x = 0; x <= W + 1; x += 16)
    foam.push_back({x, beach - 6 + 4 * std::sin(x * 0.05f)});
  foam.push_back({W, H});
  foam.push_back({0, H});
  c.fill(Path::polygon(foam), rgb(0xffffff));
  std::vector<Vec2> sand;
  for (float x = 0; x <= W + 1; x += 16) sand.push_back({x, beach + 2 + 4 * std::sin(x * 0.05f + 1)});
  sand.push_back({W, H});
  sand.push_back({0, H});
  c.fill(Path::polygon(sand), Paint::vertical(beach, H, rgb(0xffe7a8), rgb(0xeec173)));
  umbrella(c, {W * 0.3f, H * 0.93f}, 70, rgb(0xff5f5f), rgb(0xffffff));
  umbrella(c, {W * 0.78f, H * 0.94f}, 60, rgb(0x2f8cf0), rgb(0xffd23a));
  palm(c, {W * 0.04f, H * 0.98f}, 200, 0.3f);
  palm(c, {W * 0.97f, H * 0.98f}, 180, -0.35f);
  // A beach hut.
  float hx = W * 0.5f, hy = H * 0.95f;
  c.fill_outlined(Path::rect(hx - 40, hy - 60, 80, 60), rgb(0xffffff), 2.5f, kInk);
  for (int i = 0; i < 4; ++i)
    c.fill(Path::rect(hx - 40 + float(i) * 20, hy - 60, 10, 60), rgb(0x4cb2ff));
  c.stroke(Path::rect(hx - 40, hy - 60, 80, 60), 5, kInk);
  c.fill_outlined(Path::polygon({{hx - 52, hy - 58}, {hx, hy - 92}, {hx + 52, hy - 58}}),
                  rgb(0xff5f5f), 2.5f, kInk);
  c.fill_outlined(Path::rect(hx - 12, hy - 38, 24, 38), rgb(0x2f6fb0), 2, kInk);
}

void pine(Canvas& c, Vec2 base, float s, bool snowy) {
  c.fill_outlined(Path::rect(base.x - s * 0.06f, base.y - s * 0.2f, s * 0.12f, s * 0.2f),
                  rgb(0x6a4020), s * 0.02f, kInk);
  for (int i = 0; i < 3; ++i) {
    float y = base.y - s * 0.15f - float(i) * s * 0.28f;
    float w = s * (0.42f - float(i) * 0.1f);
    Path tier = Path::polygon({{base.x - w, y}, {base.x, y - s * 0.45f}, {base.x + w, y}});
    c.fill_outlined(tier, Paint::vertical(y - s * 0.45f, y, rgb(0x2f8a5a), rgb(0x1d5f40)),
                    s * 0.02f, kInk);
    if (snowy) {
      Path cap = Path::polygon({{base.x - w * 0.55f, y - s * 0.2f}, {base.x, y - s * 0.45f},
                                {base.x + w * 0.55f, y - s * 0.2f}, {base.x + w * 0.3f, y - s * 0.16f},
                                {base.x, y - s * 0.22f}, {base.x - w * 0.3f, y - s * 0.16f}});
      c.fill(cap, rgb(0xffffff));
      c.fill(Path::rounded_rect(base.x - w, y - s * 0.04f, w * 2, s * 0.06f, s * 0.03f),
             rgb(0xf4fbff));
    }
  }
}

void back_snow(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  Dice d(24);
  c.fill(Path::rect(0, 0, W, H), Paint::vertical(0, H * 0.65f, rgb(0x86c2ea), rgb(0xe6f5ff)));
  // Mountains with snowy caps, two ranges.
  auto range = [&](float base, float height, float phase, Color rock, int peaks) {
    std::vector<Vec2> pts{{0, H}};
    for (int i = 0; i <= peaks * 2; ++i) {
      float x = W * float(i) / float(peaks * 2);
      float y = i % 2 ? base - height * d.range(0.75f, 1.0f) : base - height * 0.25f;
      pts.push_back({x + phase, y});
    }
    pts.push_back({W, H});
    Path m = Path::polygon(pts);
    c.fill_outlined(m, Paint::vertical(base - height, base, lighter(rock, 0.1f), rock), 2.5f,
                    darker(rock, 0.5f));
    Layer caps(c, 0, 0, W, H);
    caps.canvas.fill(m, rgb(0xffffff));
    // Keep only the tops: erase below the snow line.
    std::vector<Vec2> line{{0, H}};
    for (float x = 0; x <= W; x += 24)
      line.push_back({x, base - height * 0.6f + 10 * std::sin(x * 0.09f) + 6 * std::sin(x * 0.23f)});
    line.push_back({W, H});
    caps.canvas.fill(Path::polygon(line), Color{0, 0, 0, 1}, Blend::Erase);
    caps.commit(c);
  };
  range(H * 0.6f, H * 0.42f, 0, rgb(0x8a9ec4), 3);
  range(H * 0.72f, H * 0.34f, -40, rgb(0x6c84b4), 4);
  // A snowy field with pines and a fence.
  std::vector<Vec2> field;
  for (float x = 0; x <= W + 1; x += 16)
    field.push_back({x, H * 0.74f + 8 * std::sin(x * 0.012f)});
  field.push_back({W, H});
  field.push_back({0, H});
  c.fill(Path::polygon(field), Paint::vertical(H * 0.72f, H, rgb(0xffffff), rgb(0xd4e6f5)));
  for (int i = 0; i < 8; ++i) {
    float x = W * (0.05f + 0.13f * float(i)) + d.range(-20, 20);
    pine(c, {x, H * 0.86f}, H * d.range(0.2f, 0.28f), true);
  }
  for (float x = 0; x < W; x += 48) {
    c.fill_outlined(Path::rect(x + 6, H * 0.86f, 10, H * 0.12f), rgb(0x9a6236), 2, kInk);
    c.fill(Path::rounded_rect(x + 3, H * 0.855f, 16, 7, 3.5f), rgb(0xffffff));
  }
  c.fill_outlined(Path::rect(0, H * 0.9f, W, 8), rgb(0xa86a3a), 2, kInk);
  c.fill(Path::rect(0, H * 0.9f - 3, W, 4), rgb(0xffffff));
  // Falling snow.
  for (int i = 0; i < 160; ++i)
    c.fill(Path::circle({d.range(0, W), d.range(0, H)}, d.range(1, 3)), Color{1, 1, 1, 0.8f});
}

// ----- Scrolling strips -----------------------------------------------------------------------

void strip_clouds(Canvas& c, int seed, bool gulls) {
  float W = float(c.width()), H = float(c.height());
  Dice d{uint32_t(seed)};
  for (int i = 0; i < 4; ++i) {
    float x = W * (0.12f + 0.25f * float(i)) + d.range(-30, 30);
    float y = H * d.range(0.4f, 0.6f);
    float w = d.range(140, 200);
    wrapped(c, W, [&] { cloud(c, {x, y}, w, w * 0.4f); });
  }
  if (gulls) {
    for (int i = 0; i < 5; ++i) {
      float x = d.range(20, W - 20), y = H * d.range(0.15f, 0.85f), s = d.range(6, 10);
      Path g;
      g.move_to({x - s * 1.6f, y - s * 0.3f})
          .quad_to({x - s * 0.8f, y - s}, {x, y})
          .quad_to({x + s * 0.8f, y - s}, {x + s * 1.6f, y - s * 0.3f});
      c.stroke(g, 2.6f, rgb(0x2a3550));
    }
  }
}

void strip_flags(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  const Color cols[] = {rgb(0xe8362e), rgb(0xffd23a), rgb(0x2f8cf0), rgb(0x4cc93b),
                        rgb(0xffffff), rgb(0x9b4dff)};
  // Two strings of pennants, each drooping between its posts; 16 flags a tile so they wrap.
  for (int row = 0; row < 2; ++row) {
    float y0 = H * (0.12f + 0.42f * float(row));
    float sag = H * 0.14f;
    float span = W / 2;
    auto y_at = [&](float x) {
      float t = std::fmod(x, span) / span;
      return y0 + sag * 4 * t * (1 - t);
    };
    std::vector<Vec2> line;
    for (float x = 0; x <= W; x += 8) line.push_back({x, y_at(x)});
    c.stroke(Path::polyline(line), 2.5f, rgb(0xdfe3f5));
    int n = 16;
    for (int i = 0; i < n; ++i) {
      float x = (float(i) + 0.5f) * W / float(n) + float(row) * W / float(n * 2);
      if (x > W) x -= W;
      float a = x - 14, b = x + 14;
      Vec2 pa{a, y_at(a)}, pb{b, y_at(b)};
      Vec2 tip{x + 3, (pa.y + pb.y) / 2 + H * 0.2f};
      Path flag = Path::polygon({pa, pb, tip});
      Color col = cols[size_t((i + row * 3) % 6)];
      wrapped(c, W, [&] {
        c.fill_outlined(flag, Paint::vertical(pa.y, tip.y, lighter(col, 0.2f), darker(col, 0.15f)),
                        1.8f, kInk);
      });
    }
  }
}

void strip_snow(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  Dice d(34);
  for (int i = 0; i < 3; ++i) {
    float x = W * (0.15f + 0.33f * float(i)), y = H * d.range(0.35f, 0.5f);
    wrapped(c, W, [&] { cloud(c, {x, y}, 180, 60, 0.75f); });
  }
  for (int i = 0; i < 40; ++i) {
    Vec2 p{d.range(6, W - 6), d.range(6, H - 6)};
    float r = d.range(3, 7);
    Path flake;
    for (int k = 0; k < 3; ++k) {
      float a = float(k) * 60 * engine::kDegToRad;
      Vec2 v{std::cos(a) * r, std::sin(a) * r};
      flake.add(Path::polyline({p - v, p + v}));
    }
    c.stroke(flake, r * 0.3f, Color{1, 1, 1, 0.95f});
  }
}

}  // namespace

int arena_count() { return kArenaCount; }
const char* arena_name(int i) { return arena(i).name; }
Color arena_sky(int i) { return arena(i).sky; }

void paint_pitch(Canvas& c, int i) {
  c.xf = Affine::scaling(float(c.width()) / 1024.0f, float(c.height()) / 256.0f);
  Canvas tmp(1024, 256);
  switch (arena(i).kind) {
    case Kind::Park: pitch_park(tmp); break;
    case Kind::Stadium: pitch_stadium(tmp); break;
    case Kind::Beach: pitch_beach(tmp); break;
    case Kind::Snow: pitch_snow(tmp); break;
  }
  c.xf = {};
  if (c.width() == 1024 && c.height() == 256) {
    c = std::move(tmp);
  } else {
    c.draw_image(tmp.to_image(), 0, 0, float(c.width()), float(c.height()));
  }
}

// The Game scene draws the backdrop 26 units wide (wider than the widest view) and 9.5 tall
// (from just under the far edge of the grass to above the tallest view), wider than the
// picture's 2:1. It is painted at that shape and squeezed into the picture, so that drawn it
// shows as painted: the sun round, the trees and the fans upright.
constexpr float kBackdropDrawnAspect = 26.0f / 9.5f;

void paint_background(Canvas& c, int i) {
  Canvas wide(int(std::lround(float(c.height()) * kBackdropDrawnAspect)), c.height());
  switch (arena(i).kind) {
    case Kind::Park: back_park(wide); break;
    case Kind::Stadium: back_stadium(wide); break;
    case Kind::Beach: back_beach(wide); break;
    case Kind::Snow: back_snow(wide); break;
  }
  c.draw_image(wide.to_image(), 0, 0, float(c.width()), float(c.height()));
}

void paint_scroller(Canvas& c, int i) {
  switch (arena(i).kind) {
    case Kind::Park: strip_clouds(c, 31, false); break;
    case Kind::Stadium: strip_flags(c); break;
    case Kind::Beach: strip_clouds(c, 33, true); break;
    case Kind::Snow: strip_snow(c); break;
  }
}

// ----- Things on the pitch --------------------------------------------------------------------

void paint_ball(Canvas& c) {
  float s = float(c.width());
  style::football(c, {s / 2, s / 2}, s * 0.46f, 8, s * 0.03f);
}

void paint_ball_shadow(Canvas& c) {
  float w = float(c.width()), h = float(c.height());
  c.fill_soft(Path::ellipse({w / 2, h / 2}, w * 0.4f, h * 0.3f), h * 0.08f,
              Paint::radial({w / 2, h / 2}, w * 0.42f, h * 0.32f,
                            {{0, Color{0.02f, 0.04f, 0.08f, 0.8f}},
                             {1, Color{0.02f, 0.04f, 0.08f, 0.45f}}}));
}

// The goal is laid out in the pitch's own units, so that what is drawn is what the ball meets
// (the Game scene places the picture at this scale): the picture is 1.64 units wide and 6.82
// tall; the back stands 0.1 in from the left edge (on the side wall, its stanchion whole), the
// front post's centre (the mouth) 1.0 further right, the turf 0.06 above the bottom edge. The crossbar, 0.14 thick,
// runs flat from the front post back 3.6 above the turf (the Game scene's crossbar); above it a
// net closes the end of the pitch up to 6.61 above the turf, past the ceiling.
namespace goal {
constexpr float kWidth = 1.64f, kHeight = 6.82f;
constexpr float kBack = 0.1f, kMouth = 1.1f, kTurf = 0.06f;
constexpr float kBarUnder = 3.6f, kBarThick = 0.14f;
constexpr float kNetTop = 6.61f;
}  // namespace goal

namespace {

// A net panel: a diamond mesh over a faint shade, clipped to the panel.
void net_panel(Canvas& c, const Path& panel, float cell, float strand, Color shade_front,
               Color shade_back) {
  float W = float(c.width()), H = float(c.height());
  Layer net(c, 0, 0, W, H);
  Canvas& n = net.canvas;
  n.fill(panel, Paint::linear({0, 0}, {W, 0}, {{0, shade_back}, {1, shade_front}}));
  Path mesh;
  for (float t = -H; t < W + H; t += cell) {
    mesh.add(Path::polyline({{t, 0}, {t + H, H}}));
    mesh.add(Path::polyline({{t, 0}, {t - H, H}}));
  }
  n.stroke(mesh, strand, Color{1, 1, 1, 0.85f}, Blend::Over, 1, Cap::Butt);
  n.clip(panel);
  net.commit(c);
}

}  // namespace

void paint_goal_frame(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  float k = W / goal::kWidth;  // pixels a unit
  // Units (right of the left edge, up from the turf) to pixels.
  auto at = [&](float u, float v) { return Vec2{u * k, H - (goal::kTurf + v) * k}; };
  float bar = goal::kBarThick * k;  // the crossbar as thick as the one the ball meets
  float post = 0.2f * k;            // the front post, a little chunkier
  float bar_mid = goal::kBarUnder + goal::kBarThick / 2;
  Vec2 front_top = at(goal::kMouth, bar_mid), back_top = at(goal::kBack, bar_mid);
  Vec2 front_foot = at(goal::kMouth, 0), back_foot = at(goal::kBack, 0);
  Vec2 pole_top = at(goal::kMouth, goal::kNetTop), back_pole_top = at(goal::kBack, goal::kNetTop);

  // The high net over the goal, on a pole that carries on up from the front post: a lighter,
  // finer mesh than the goal's own net.
  Path high = Path::polygon({back_pole_top, pole_top, front_top, back_top});
  net_panel(c, high, 0.2f * k, 0.024f * k, Color{0.2f, 0.25f, 0.35f, 0.12f},
            Color{0.2f, 0.25f, 0.35f, 0.22f});
  c.stroke(Path::polyline({back_pole_top, pole_top}), bar * 0.6f + 4, kInk);
  c.stroke(Path::polyline({back_pole_top, pole_top}), bar * 0.6f, rgb(0xc9d0de));
  float pole = post * 0.6f;
  Path pole_path = Path::rounded_rect(pole_top.x - pole / 2, pole_top.y - pole / 2, pole,
                                      front_top.y - pole_top.y + pole, pole * 0.5f);
  c.fill_outlined(pole_path, Paint::linear({pole_top.x - pole / 2, 0}, {pole_top.x + pole / 2, 0},
                                           {{0, rgb(0xd8dde8)}, {1, rgb(0x9aa4b8)}}),
                  3, kInk);

  // The goal's net: a mesh over the side panel, a little darker toward the back.
  Path panel = Path::polygon({back_top, front_top, front_foot, back_foot});
  net_panel(c, panel, 0.22f * k, 0.04f * k, Color{0.2f, 0.25f, 0.35f, 0.12f},
            Color{0.2f, 0.25f, 0.35f, 0.35f});

  // Frame: the ground bar and the back stanchion, then the crossbar, then the front post on
  // top of them.
  c.stroke(Path::polyline({back_foot, front_foot}), bar * 0.8f + 5, kInk);
  c.stroke(Path::polyline({back_foot, back_top}), bar + 5, kInk);
  c.stroke(Path::polyline({back_foot, front_foot}), bar * 0.8f, rgb(0xc9d0de));
  c.stroke(Path::polyline({back_foot, back_top}), bar, rgb(0xc9d0de));
  c.stroke(Path::polyline({back_top, front_top}), bar + 5, kInk);
  c.stroke(Path::polyline({back_top, front_top}), bar, rgb(0xe9edf5));

  float px = front_foot.x - post / 2;
  float top = front_top.y - bar / 2;
  float ground = front_foot.y;
  Path front = Path::rounded_rect(px, top, post, ground - top + post * 0.2f, post * 0.4f);
  c.fill_outlined(front, Paint::linear({px, 0}, {px + post, 0}, {{0, rgb(0xffffff)},
                                                                 {0.6f, rgb(0xe6eaf2)},
                                                                 {1, rgb(0xa9b3c8)}}),
                  3, kInk);
  // Red bands on the post, like a real goal's markings.
  for (int i = 1; i < 6; i += 2) {
    float y = top + (ground - top) * float(i) / 6.0f;
    Layer b(c, px - 4, y - 4, post + 8, (ground - top) / 6 + 8);
    b.canvas.fill(front, rgb(0xffffff));
    b.canvas.fill(Path::rect(px - 4, y, post + 8, (ground - top) / 6.0f), rgb(0xe8362e),
                  Blend::Atop);
    b.canvas.fill(Path::rect(px - 4, y - 4, post + 8, 4), Color{0, 0, 0, 1}, Blend::Erase);
    b.canvas.fill(Path::rect(px - 4, y + (ground - top) / 6.0f, post + 8, 8), Color{0, 0, 0, 1},
                  Blend::Erase);
    b.commit(c);
  }
  c.fill(Path::rounded_rect(px + post * 0.15f, top + post * 0.3f, post * 0.22f, ground - top - post,
                            post * 0.1f),
         Color{1, 1, 1, 0.6f});
}

// A padded post at the end of the ground, laid out in the pitch's units like the goal: the
// picture is 0.8 x 5.4 with its outer edge on the left (mirrored on the right). The striped post
// stands at the outer edge from the turf (a foot in the grass) up to a red ball cap, with a
// pennant flying from its top toward the pitch.
void paint_border(Canvas& c) {
  float W = float(c.width()), H = float(c.height());
  float k = W / 0.8f;  // pixels a unit
  float x = 0.05f * k, w = 0.24f * k, top = 0.5f * k, foot = H - 0.06f * k;
  Vec2 cap{x + w / 2, top};
  float ink = 0.035f * k;
  // The pennant, behind the cap: a swallow-tailed flag that flutters into the pitch.
  Vec2 at{x + w, top + 0.06f * k};
  Path flag;
  flag.move_to(at)
      .cubic_to(at + Vec2{0.18f * k, -0.08f * k}, at + Vec2{0.32f * k, 0.06f * k},
                at + Vec2{0.5f * k, -0.02f * k})
      .line_to(at + Vec2{0.4f * k, 0.17f * k})
      .line_to(at + Vec2{0.52f * k, 0.36f * k})
      .cubic_to(at + Vec2{0.32f * k, 0.42f * k}, at + Vec2{0.18f * k, 0.3f * k},
                at + Vec2{0, 0.38f * k})
      .close();
  c.fill_outlined(flag, Paint::vertical(at.y - 0.1f * k, at.y + 0.42f * k, rgb(0xff6a3a),
                                        rgb(0xd8261e)),
                  ink, kInk);
  c.stroke(Path::smooth_open({at + Vec2{0.06f * k, 0.12f * k}, at + Vec2{0.24f * k, 0.1f * k},
                              at + Vec2{0.38f * k, 0.12f * k}}),
           0.025f * k, Color{1, 1, 1, 0.45f});
  // Where the post meets the turf.
  c.fill(Path::ellipse({x + w / 2, foot}, w * 0.9f, 0.05f * k), Color{0, 0, 0, 0.3f});
  // The post: white padding with yellow bands, shaded round.
  Path pole = Path::rounded_rect(x, top, w, foot - top, w * 0.3f);
  c.fill_outlined(pole, rgb(0xffffff), ink, kInk);
  Layer stripes(c, 0, 0, W, H);
  stripes.canvas.fill(pole, rgb(0xffffff));
  for (float y = top + w * 0.6f; y < foot; y += w * 2.2f)
    stripes.canvas.fill(Path::polygon({{x - 4, y}, {x + w + 4, y - w * 0.6f},
                                       {x + w + 4, y + w * 0.5f}, {x - 4, y + w * 1.1f}}),
                        rgb(0xffc928), Blend::Atop);
  stripes.canvas.fill(pole, Paint::linear({x, 0}, {x + w, 0}, {{0, Color{1, 1, 1, 0.45f}},
                                                               {0.4f, Color{1, 1, 1, 0}},
                                                               {1, Color{0, 0, 0.2f, 0.3f}}}),
                      Blend::Atop);
  stripes.commit(c);
  c.stroke(Path::rounded_rect(x, top, w, foot - top, w * 0.3f), ink, kInk);
  // The cap.
  c.fill_outlined(Path::circle(cap, w * 0.62f),
                  Paint::radial(cap - Vec2{w * 0.2f, w * 0.2f}, w * 0.8f,
                                {{0, rgb(0xff8a7a)}, {1, rgb(0xd62a22)}}),
                  ink, kInk);
  c.fill(Path::ellipse(cap - Vec2{w * 0.2f, w * 0.22f}, w * 0.16f, w * 0.1f, -30),
         Color{1, 1, 1, 0.6f});
}

namespace {
void shoe(Canvas& c, Color upper) {
  float W = float(c.width()), H = float(c.height());
  c.xf = Affine::scaling(W / 256.0f, H / 128.0f);
  // The boot from the side, toe to the right: sole with studs, upper, laces, a star decal.
  Path sole = Path::rounded_rect(18, 88, 222, 18, 9);
  Path studs;
  for (float x : {40.0f, 75.0f, 150.0f, 190.0f, 222.0f})
    studs.add(Path::rounded_rect(x - 8, 100, 16, 18, 4));
  c.fill_outlined(studs, rgb(0xdfe3ea), 4, kInk);
  Path body;
  body.move_to({22, 92})
      .line_to({20, 44})
      .cubic_to({20, 24}, {38, 16}, {58, 18})
      .line_to({96, 22})
      .cubic_to({120, 40}, {150, 46}, {190, 52})
      .cubic_to({226, 56}, {244, 70}, {240, 92})
      .close();
  c.fill_outlined(sole, rgb(0x2a2d3a), 4, kInk);
  c.fill_outlined(body, Paint::vertical(18, 92, lighter(upper, 0.25f), darker(upper, 0.15f)), 4,
                  kInk);
  // Collar and heel.
  c.fill_outlined(Path::rounded_rect(22, 20, 44, 20, 10), rgb(0x262a3a), 3, kInk);
  c.fill(Path::polygon({{22, 60}, {46, 60}, {50, 92}, {22, 92}}), darker(upper, 0.3f));
  c.stroke(Path::polyline({{22, 60}, {46, 60}, {50, 92}}), 3, kInk);
  // Laces.
  for (int i = 0; i < 4; ++i) {
    float x = 104 + float(i) * 18, y = 32 + float(i) * 5.5f;
    c.stroke(Path::polyline({{x - 8, y - 4}, {x + 8, y + 6}}), 6, kInk);
    c.stroke(Path::polyline({{x - 8, y - 4}, {x + 8, y + 6}}), 3, rgb(0xffffff));
  }
  c.fill_outlined(Path::star({150, 72}, 14, 6, 5, -90), rgb(0xffd23a), 2.5f, kInk);
  c.stroke(Path::smooth_open({{60, 80}, {120, 84}, {200, 80}}), 3, Color{1, 1, 1, 0.5f});
  c.fill(Path::ellipse({200, 62}, 22, 6, 8), Color{1, 1, 1, 0.4f});
  c.xf = {};
}
}  // namespace

void paint_player_shoe(Canvas& c) { shoe(c, rgb(0x2f86f0)); }
void paint_bot_shoe(Canvas& c) { shoe(c, rgb(0xf0402e)); }

}  // namespace art
