// Announcements (countdown, goal, time up) and effect sprites.
#include <cmath>

#include "art/style.h"
#include "art/ui.h"

namespace art {

using namespace style;

namespace {

void design(Canvas& c, float w, float h) {
  c.xf = Affine::scaling(float(c.width()) / w, float(c.height()) / h);
}

// A comic burst: an irregular spiky star.
Path burst(Vec2 o, float r, int points, float jag, uint32_t seed, float turn = 0) {
  Dice d(seed);
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = (turn + 180.0f * float(i) / float(points)) * engine::kDegToRad;
    float rr = i % 2 == 0 ? r * d.range(0.85f, 1.0f) : r * jag * d.range(0.9f, 1.1f);
    v.push_back(o + Vec2{std::cos(a) * rr, std::sin(a) * rr});
  }
  return Path::polygon(v);
}

}  // namespace

void paint_count(Canvas& c, int n) {
  design(c, 256, 320);
  Color tops[] = {rgb(0xb8ff7a), rgb(0xfff06a), rgb(0xffd0a0)};
  Color bottoms[] = {rgb(0x2fbf2a), rgb(0xffa41b), rgb(0xf0403a)};
  int k = std::clamp(n, 1, 3) - 1;
  Lettering st;
  st.size = 300;
  st.top = tops[k];
  st.bottom = bottoms[k];
  st.outline = 0.075f;
  st.shadow = 0.05f;
  char text[2] = {char('0' + std::clamp(n, 0, 9)), 0};
  lettering(c, text, {128, 162}, st);
}

namespace {
Lettering goal_letter_style() {
  Lettering st;
  st.size = 230;
  st.top = rgb(0xfff6a0);
  st.bottom = rgb(0xff9a1e);
  st.outline = 0.08f;
  st.shadow = 0.06f;
  st.max_width = 170;
  return st;
}
}  // namespace

float goal_letter_inked_width(char letter) {
  Lettering st = goal_letter_style();
  char text[2] = {letter, 0};
  float size = st.size, w = text_width(text, size, st.tracking);
  if (w > st.max_width && w > 0) {
    size *= st.max_width / w;
    w = st.max_width;
  }
  return w + 2 * st.outline * size;
}

void paint_goal_letter(Canvas& c, char letter, bool conceded) {
  design(c, kGoalLetterWidth, kGoalLetterHeight);
  Lettering st = goal_letter_style();
  if (conceded) {
    st.top = rgb(0xe4ebf7);
    st.bottom = rgb(0x6f84b0);
  }
  char text[2] = {letter, 0};
  lettering(c, text, {100, 124}, st);
}

void paint_goal_picture(Canvas& c) {
  design(c, 1024, 320);
  Path b = burst({512, 160}, 300, 18, 0.62f, 71, -90);
  Affine keep = c.xf;
  c.xf = Affine::scaling_about({512, 160}, 1.6f, 0.5f).then(keep);
  c.fill_outlined(b, Paint::radial({512, 160}, 300, {{0, rgb(0xfff3a0)}, {1, rgb(0xff7a1e)}}), 7,
                  kInk);
  c.fill(burst({512, 160}, 230, 18, 0.7f, 72, -80), Color{1, 1, 1, 0.25f});
  c.xf = keep;
  Lettering st;
  st.size = 210;
  st.top = rgb(0xffffff);
  st.bottom = rgb(0xffd23a);
  st.outline = 0.085f;
  st.shadow = 0.06f;
  st.tracking = 0.03f;
  lettering(c, "GOAL!", {512, 160}, st);
}

void paint_time_up(Canvas& c) {
  design(c, 1024, 320);
  banner(c, {512, 160}, 760, 180, rgb(0xf0403a), 8);
  // A stopwatch on the left end.
  Vec2 o{170, 150};
  c.fill_outlined(Path::rounded_rect(o.x - 16, o.y - 104, 32, 28, 6), rgb(0xd0d6e2), 5, kInk);
  c.fill_outlined(Path::circle(o, 84), Paint::radial(o - Vec2{20, 20}, 110,
                                                     {{0, rgb(0xffffff)}, {1, rgb(0xc8d0e0)}}),
                  7, kInk);
  c.stroke(Path::circle(o, 68), 5, rgb(0xf0403a));
  for (int i = 0; i < 12; ++i) {
    float a = float(i) * 30 * engine::kDegToRad;
    Vec2 d{std::cos(a), std::sin(a)};
    c.stroke(Path::polyline({o + d * 54, o + d * 62}), 5, kInk);
  }
  c.stroke(Path::polyline({o, o + Vec2{0, -46}}), 8, kInk);
  c.stroke(Path::polyline({o, o + Vec2{30, 12}}), 8, kInk);
  c.fill(Path::circle(o, 9), kInk);
  Lettering st;
  st.size = 150;
  st.top = rgb(0xffffff);
  st.bottom = rgb(0xffe07a);
  st.outline = 0.09f;
  st.shadow = 0.06f;
  st.max_width = 560;
  lettering(c, "TIME UP!", {580, 152}, st);
}

// 16 steps of one burst: it pops out fast, throws a ring and sparks, and fades. Laid over the
// scene, it carries its own ink and strong colours, so it shows on snow and sky alike, and the
// hue sweep turns those colours visibly (white has no hue to turn: the core is a pale yellow).
void paint_hit_sheet(Canvas& c) {
  design(c, 512, 512);
  const Color ring = rgb(0xffb21e), core = rgb(0xfff0a0), spark = rgb(0xffd84a);
  for (int i = 0; i < 16; ++i) {
    float t = float(i) / 15.0f;
    Vec2 o{64 + float(i % 4) * 128, 64 + float(i / 4) * 128};
    float grow = 1 - std::pow(1 - t, 2.5f);
    float fade = t < 0.4f ? 1 : std::max(0.0f, 1 - (t - 0.4f) / 0.6f);
    Layer l(c, o.x - 64, o.y - 64, 128, 128, 0);
    Canvas& k = l.canvas;
    float r = 16 + 34 * grow;
    if (t > 0.05f) {
      Path round = Path::circle(o, 24 + 34 * grow);
      float w = 2.5f + 7 * (1 - t);
      k.stroke(round, w + 4, kInk.with_alpha(0.85f));
      k.stroke(round, w, ring);
    }
    k.fill_outlined(burst(o, r, 9, 0.5f, 81, t * 40),
                    Paint::radial(o, r, {{0, core}, {0.45f, rgb(0xffc21e)}, {1, rgb(0xff5a14)}}),
                    3.5f, kInk);
    k.fill(burst(o, r * 0.55f, 9, 0.6f, 82, t * 40 + 20), core);
    // Sparks thrown outward.
    for (int s = 0; s < 8; ++s) {
      float a = (float(s) * 45 + 20 + t * 20) * engine::kDegToRad;
      Vec2 d{std::cos(a), std::sin(a)};
      Vec2 p = o + d * (20 + 30 * grow);
      float len = 3 + 10 * (1 - t);
      k.stroke(Path::polyline({p, p + d * len}), 7, kInk.with_alpha(0.85f));
      k.stroke(Path::polyline({p, p + d * len}), 4, spark);
    }
    l.commit(c, Blend::Over, fade);
  }
}

void paint_stun_star(Canvas& c) {
  design(c, 96, 96);
  Path s = Path::soft_star({48, 50}, 42, 19, 5, 0.35f);
  c.fill_outlined(s, Paint::vertical(8, 92, rgb(0xfff6a0), rgb(0xffb21e)), 4, kInk);
  c.fill(Path::ellipse({40, 38}, 10, 6, -30), Color{1, 1, 1, 0.7f});
}

void paint_combo_glow(Canvas& c) {
  design(c, 256, 256);
  c.fill(Path::circle({128, 128}, 128),
         Paint::radial({128, 128}, 128, {{0, Color{1, 0.95f, 0.75f, 0.95f}},
                                         {0.35f, Color{1, 0.7f, 0.25f, 0.6f}},
                                         {0.7f, Color{1, 0.4f, 0.1f, 0.2f}},
                                         {1, Color{1, 0.3f, 0.05f, 0}}}));
}

// One puff of the combo ball's fire. The particles turn every way, so the puff is round: licks
// of flame about a hot core, inside a dark ember rim that keeps it readable on snow and on a
// pale sky alike. Drawn over the scene as it is (not added to it), so its colours hold on any
// backdrop; "_HueShift" turns it to each avatar's colour, the rim with it.
void paint_fire(Canvas& c) {
  design(c, 128, 128);
  Vec2 o{64, 64};
  c.fill_soft(Path::soft_star(o, 60, 50, 6, 0.9f, -90), 7, Color{0.42f, 0.05f, 0.02f, 0.8f});
  c.fill_soft(Path::soft_star(o, 54, 42, 6, 0.85f, -90), 3,
              Paint::radial(o, 56, {{0, rgb(0xff7a16)}, {1, rgb(0xd82a0a)}}));
  c.fill_soft(Path::soft_star(o, 41, 31, 6, 0.8f, -60), 3,
              Paint::radial(o, 41, {{0, rgb(0xffc23a)}, {1, rgb(0xff8a14)}}));
  c.fill_soft(Path::circle(o, 26), 5, rgb(0xffe36a));
  c.fill_soft(Path::circle(o, 16), 4, rgb(0xfffbea));
}

void paint_spark(Canvas& c) {
  design(c, 64, 64);
  c.fill_soft(Path::circle({32, 32}, 14), 6, Color{1, 0.9f, 0.5f, 0.6f});
  c.fill(Path::star({32, 32}, 30, 5, 4, 0), Color{1, 0.97f, 0.8f, 1});
  c.fill(Path::star({32, 32}, 14, 4, 4, 45), Color{1, 1, 1, 0.9f});
  c.fill(Path::circle({32, 32}, 5), rgb(0xffffff));
}

}  // namespace art
