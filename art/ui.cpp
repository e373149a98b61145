// Menus, HUD, touch controls and panels.
#include "art/ui.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/faces.h"
#include "art/style.h"

namespace art {

using namespace style;

namespace {

// Every picture is designed on a fixed grid and scaled to the canvas it is given.
void design(Canvas& c, float w, float h) {
  // This replaces the current transform instead of adding to it, so it has to come first in a
  // picture and must not run inside place(). That is why drawings shown within others, such as
  // logo_body and joystick_body, leave the call to their paint_ functions. A 1024 x 576 design on
  // a 512 x 288 canvas is scaled by 0.5; a canvas of other proportions stretches it.
  c.xf = Affine::scaling(float(c.width()) / w, float(c.height()) / h);
}

// Draws a design of dw x dh units into the rectangle (x, y, w, h) of the current coordinates
// (a negative w mirrors it), for pictures shown inside others.
void place(Canvas& c, float x, float y, float w, float h, float dw, float dh,
           const std::function<void()>& body) {
  Affine keep = c.xf;
  // The design is scaled first, then moved, then taken through the outer transform. For a mirrored
  // picture with x = 200 and w = -100 the shift is 300, so the design's left edge lands at 300 and
  // its right edge at 200, still filling the same rectangle.
  c.xf = Affine::scaling(w / dw, h / dh).then(Affine::translate(w < 0 ? x - w : x, y)).then(keep);
  body();
  c.xf = keep;
}

// ----- Icons, drawn in a box of -1..1 about the origin ----------------------------------------

struct IconScope {
  Canvas& c;
  Affine keep;
  // With centre {100, 102} and half 50, the icon point {1, -1} lands at {150, 52}. The scope
  // changes the canvas's transform for as long as it lives, so later drawing in the same block is
  // in icon units as well.
  IconScope(Canvas& canvas, Vec2 centre, float half) : c(canvas), keep(canvas.xf) {
    c.xf = Affine::scaling(half).then(Affine::translate(centre)).then(keep);
  }
  // Callers that go on to draw in design units close a block around the scope, so that the
  // transform is back in time.
  ~IconScope() { c.xf = keep; }
};

// The outline width is in icon units and scales with the icon: 0.09 in a scope of half 50 comes to
// 4.5 design units.
void icon_fill(Canvas& c, const Path& p, const Paint& paint, float ow = 0.09f) {
  c.fill_outlined(p, paint, ow, kInk);
}

Paint white_paint() {
  // The gradient spans the whole icon box and not the shape, so separate pieces of one icon, such
  // as the two pause bars, share the same shading.
  return Paint::vertical(-1, 1, rgb(0xffffff), rgb(0xdfe6f2));
}

void icon_up_arrow(Canvas& c) {
  // y grows downward here, so the tip at -0.85 is the top of the arrow.
  Path a = Path::polygon({{0, -0.85f}, {0.72f, -0.05f}, {0.3f, -0.05f}, {0.3f, 0.78f},
                          {-0.3f, 0.78f}, {-0.3f, -0.05f}, {-0.72f, -0.05f}});
  icon_fill(c, a, white_paint());
  // Motion marks beside the shaft.
  for (float x : {-0.58f, 0.58f})
    c.stroke(Path::polyline({{x, 0.3f}, {x, 0.72f}}), 0.11f, Color{1, 1, 1, 0.7f});
}

// A boot seen from the side, toe to the right, in a box about 1.6 wide.
Path boot_path() {
  // The flat bottom edge lies at y = 0.32, where icon_boot overlaps it with a sole starting at
  // 0.3. Keep the two together when reshaping the boot.
  Path b;
  b.move_to({-0.8f, 0.32f})
      .line_to({-0.82f, -0.35f})
      .cubic_to({-0.82f, -0.5f}, {-0.7f, -0.56f}, {-0.55f, -0.55f})
      .line_to({-0.3f, -0.52f})
      .cubic_to({-0.1f, -0.3f}, {0.2f, -0.22f}, {0.5f, -0.16f})
      .cubic_to({0.75f, -0.12f}, {0.86f, 0.05f}, {0.84f, 0.32f})
      .close();
  return b;
}

void icon_boot(Canvas& c, Affine where, Color col) {
  Affine keep = c.xf;
  // The boot is placed by `where` first and by the surrounding transform afterwards, so callers
  // position it in icon units. Their own order of rotate, scale, translate keeps the rotation
  // about the boot's origin.
  c.xf = where.then(keep);
  icon_fill(c, boot_path(), Paint::vertical(-0.6f, 0.35f, lighter(col, 0.25f), darker(col, 0.1f)),
            0.07f);
  c.fill_outlined(Path::rounded_rect(-0.84f, 0.3f, 1.7f, 0.16f, 0.08f), rgb(0x2a2d3a), 0.06f,
                  kInk);
  // Three laces that follow the slope of the instep: the x * 0.3 term puts the one at x = -0.2
  // 0.12 higher than the one at x = 0.2.
  for (float x : {-0.2f, 0.0f, 0.2f})
    c.stroke(Path::polyline({{x - 0.08f, -0.4f + x * 0.3f}, {x + 0.08f, -0.28f + x * 0.3f}}),
             0.07f, rgb(0xffffff));
  c.xf = keep;
}

void icon_ball(Canvas& c, Vec2 o, float r) { football(c, o, r, 12, -1); }

void speed_lines(Canvas& c, Vec2 from, Vec2 dir, int n, float len, float gap) {
  // `dir` is expected to have length 1, since the line length and the spacing are both multiplied
  // by it. The lines trail from `from` against `dir`.
  Vec2 side{-dir.y, dir.x};
  for (int i = 0; i < n; ++i) {
    // Centres the bundle on `from`: three lines with a gap of 0.22 sit at -0.22, 0 and 0.22. The
    // odd ones start a quarter of their length further back, which staggers the ends.
    float off = (float(i) - float(n - 1) / 2) * gap;
    Vec2 a = from + side * off - dir * (float(i % 2) * len * 0.25f);
    c.stroke(Path::polyline({a, a - dir * len}), 0.1f, kInk);
    // White over the wider ink leaves a border of (0.1 - 0.055) / 2 = 0.0225 on both sides.
    c.stroke(Path::polyline({a, a - dir * len}), 0.055f, rgb(0xffffff));
  }
}

void icon_shoot(Canvas& c) {
  icon_boot(c, Affine::rotation(-18).then(Affine::scaling(0.62f)).then(Affine::translate(-0.32f, 0.3f)),
            rgb(0xff5a2a));
  // Painted after the boot so that the ball lies over the toe; the burst comes last and covers the
  // place where they meet.
  icon_ball(c, {0.5f, -0.2f}, 0.36f);
  speed_lines(c, {0.05f, -0.2f}, {1, 0}, 3, 0.35f, 0.22f);
  // The strike: a little burst where boot meets ball.
  c.fill_outlined(Path::star({0.12f, 0.08f}, 0.2f, 0.09f, 6, 0), rgb(0xffe14a), 0.05f, kInk);
}

void icon_air_shoot(Canvas& c) {
  icon_ball(c, {0.05f, -0.45f}, 0.36f);
  icon_boot(c, Affine::rotation(-8).then(Affine::scaling(0.6f)).then(Affine::translate(-0.02f, 0.55f)),
            rgb(0xff5a2a));
  // Straight up.
  Path arrow = Path::polygon({{0.72f, -0.75f}, {0.95f, -0.4f}, {0.8f, -0.4f}, {0.8f, 0.15f},
                              {0.64f, 0.15f}, {0.64f, -0.4f}, {0.49f, -0.4f}});
  icon_fill(c, arrow, white_paint(), 0.06f);
  // With an upward direction the lines hang below the ball, starting near y = -0.02 and running
  // down toward the boot at 0.17 either side of the ball's centre.
  speed_lines(c, {0.05f, -0.02f}, {0, -1}, 2, 0.3f, 0.34f);
}

void icon_head_kick(Canvas& c) {
  // A round head from the side, butting a ball up to the right.
  Vec2 h{-0.28f, 0.22f};
  icon_fill(c, Path::circle(h, 0.55f), Paint::radial(h - Vec2{0.2f, 0.2f}, 0.8f,
                                                     {{0, rgb(0xffd9b8)}, {1, rgb(0xe0a277)}}),
            0.07f);
  // The hair goes over the finished head and hides its upper outline; the eye and mouth sit right
  // of the head's centre, which makes it face the ball.
  Path hair = Path::smooth_closed({{-0.82f, 0.12f}, {-0.8f, -0.2f}, {-0.55f, -0.38f},
                                   {-0.2f, -0.4f}, {0.12f, -0.28f}, {0.22f, -0.1f},
                                   {0.0f, -0.14f}, {-0.35f, -0.1f}, {-0.6f, 0.1f}});
  icon_fill(c, hair, rgb(0x3a2418), 0.06f);
  c.fill(Path::ellipse({0.05f, 0.12f}, 0.07f, 0.1f), kInk);
  c.stroke(Path::arc_line({0.05f, 0.4f}, 0.14f, 0.08f, 20, 160), 0.06f, kInk);
  icon_ball(c, {0.52f, -0.46f}, 0.32f);
  c.fill_outlined(Path::star({0.24f, -0.2f}, 0.2f, 0.09f, 6, 10), rgb(0xffe14a), 0.05f, kInk);
}

void flame_path(Path& p, Vec2 base, float w, float h, float lean) {
  // `w` is half the width at the base and `lean` shifts the tip by a share of the height. For the
  // large flame in icon_combo, base {-0.05, 0.35}, h = 1.15 and lean = -0.35 put the tip at about
  // {-0.45, -0.8}.
  Vec2 tip = base + Vec2{lean * h, -h};
  // Adds one closed contour to whatever the path already holds, so several flames can be gathered
  // into a single shape. The sides rise to the tip and come down again, and the half ellipse from
  // 0 to 180 degrees rounds off the underside.
  p.move_to(base + Vec2{-w, 0})
      .cubic_to(base + Vec2{-w * 1.1f, -h * 0.5f}, tip + Vec2{-w * 0.3f, h * 0.35f}, tip)
      .cubic_to(tip + Vec2{w * 0.1f, h * 0.3f}, base + Vec2{w * 1.2f, -h * 0.4f},
                base + Vec2{w, 0})
      .arc(base, w, w * 0.9f, 0, 180)
      .close();
}

void icon_combo(Canvas& c) {
  // A fireball: flames streaming back from a ball, and a star.
  Path outer, inner;
  flame_path(outer, {-0.05f, 0.35f}, 0.55f, 1.15f, -0.35f);
  flame_path(outer, {-0.4f, 0.45f}, 0.3f, 0.8f, -0.5f);
  flame_path(outer, {0.3f, 0.42f}, 0.3f, 0.7f, -0.1f);
  // The three flames are painted in one call; separate calls would lay the outline of a later
  // flame across an earlier one.
  icon_fill(c, outer, Paint::vertical(-0.9f, 0.8f, rgb(0xffd23a), rgb(0xff4a1a)), 0.07f);
  flame_path(inner, {-0.05f, 0.38f}, 0.32f, 0.8f, -0.3f);
  c.fill(inner, Paint::vertical(-0.5f, 0.7f, rgb(0xfff6b0), rgb(0xffb02a)));
  icon_ball(c, {0.12f, 0.3f}, 0.42f);
  c.fill_outlined(Path::star({0.6f, -0.55f}, 0.3f, 0.13f, 5), rgb(0xfff07a), 0.06f, kInk);
}

void icon_pause(Canvas& c) {
  icon_fill(c, Path::rounded_rect(-0.55f, -0.6f, 0.38f, 1.2f, 0.1f), white_paint());
  icon_fill(c, Path::rounded_rect(0.17f, -0.6f, 0.38f, 1.2f, 0.1f), white_paint());
}

void icon_restart(Canvas& c) {
  // Angles run clockwise on the screen because y points down. From -50 to 220 degrees the ring
  // covers 270, leaving a quarter open at the top, and the arrow head sits on the -50 degree end.
  Path ring = Path::ring_sector({0, 0.05f}, 0.36f, 0.66f, -50, 220);
  Path head = Path::polygon({{0.36f, -0.72f}, {0.92f, -0.5f}, {0.5f, -0.05f}});
  Path both;
  // Joined before painting, since a second call would draw the head's outline across the ring.
  both.add(ring).add(head);
  icon_fill(c, both, white_paint());
}

void icon_home(Canvas& c) {
  Path house = Path::polygon({{-0.62f, -0.02f}, {0, -0.66f}, {0.62f, -0.02f}, {0.45f, -0.02f},
                              {0.45f, 0.62f}, {-0.45f, 0.62f}, {-0.45f, -0.02f}});
  icon_fill(c, house, white_paint());
  c.fill_outlined(Path::rounded_rect(-0.15f, 0.2f, 0.3f, 0.42f, 0.06f), rgb(0x4a7fd8), 0.05f,
                  kInk);
}

void icon_gear(Canvas& c) {
  Path g;
  int teeth = 8;
  // Four points to a tooth, 11.25 degrees apart: two on the outer radius, then two on the inner
  // one. The first tooth therefore spans -11 to 0.25 degrees.
  for (int i = 0; i < teeth * 4; ++i) {
    float a = (float(i) / float(teeth * 4) * 360.0f - 11) * engine::kDegToRad;
    float r = (i % 4 == 0 || i % 4 == 1) ? 0.8f : 0.58f;
    Vec2 p{std::cos(a) * r, std::sin(a) * r};
    if (i == 0) g.move_to(p); else g.line_to(p);
  }
  g.close();
  // The hub is cut out on a layer of its own, so that the button behind shows through it. Erasing
  // directly on the canvas would punch a hole in the button too.
  Layer l(c, -1, -1, 2, 2);
  l.canvas.fill(g, white_paint());
  l.canvas.fill(Path::circle({0, 0}, 0.24f), Color{0, 0, 0, 1}, Blend::Erase);
  // The ink goes on the canvas before the layer is committed, so the white gear covers its inner
  // half and 0.09 of the 0.18 stays visible outside.
  c.stroke(g, 0.18f, kInk);
  l.commit(c);
  c.stroke(Path::circle({0, 0}, 0.24f), 0.09f, kInk);
}

void icon_back(Canvas& c) {
  Path a = Path::polygon({{-0.78f, 0}, {-0.08f, -0.66f}, {-0.08f, -0.28f}, {0.7f, -0.28f},
                          {0.7f, 0.28f}, {-0.08f, 0.28f}, {-0.08f, 0.66f}});
  icon_fill(c, a, white_paint());
}

void icon_chevron(Canvas& c, bool right) {
  float s = right ? 1 : -1;
  Path tri;
  // The base at 0.32 behind the origin and the tip at 0.52 ahead of it put the triangle's centre
  // of mass within 0.04 of the origin, so it looks centred whichever way it points.
  tri.move_to({-0.32f * s, -0.6f}).line_to({0.52f * s, 0}).line_to({-0.32f * s, 0.6f}).close();
  icon_fill(c, tri, white_paint());
}

// A loudspeaker with its sound waves, or crossed out.
void icon_speaker(Canvas& c, bool on) {
  Path body = Path::polygon({{-0.78f, -0.24f}, {-0.4f, -0.24f}, {0.02f, -0.64f}, {0.02f, 0.64f},
                             {-0.4f, 0.24f}, {-0.78f, 0.24f}});
  icon_fill(c, body, white_paint());
  if (on) {
    // Both waves are arcs about a point at the speaker's mouth, within 48 degrees of straight
    // right. The white stroke leaves 0.07 of ink showing on either side.
    for (float r : {0.34f, 0.62f}) {
      Path wave = Path::arc_line({0.06f, 0}, r, r, -48, 48);
      c.stroke(wave, 0.26f, kInk);
      c.stroke(wave, 0.12f, Color{1, 1, 1, 1});
    }
  } else {
    // The sign flips the bar's slope, which gives the two strokes of a cross in the place where
    // the waves would be.
    for (float s : {-1.0f, 1.0f}) {
      Path bar = Path::polyline({{0.3f, -0.32f * s}, {0.86f, 0.32f * s}});
      c.stroke(bar, 0.3f, kInk);
      c.stroke(bar, 0.15f, rgb(0xff6a5a));
    }
  }
}

// Two quavers under one beam.
void icon_music(Canvas& c) {
  Path notes;
  notes.add(Path::ellipse({-0.42f, 0.52f}, 0.27f, 0.2f, -22));
  notes.add(Path::ellipse({0.42f, 0.38f}, 0.27f, 0.2f, -22));
  // The stems end at the height of the note heads' centres: -0.52 + 1.04 = 0.52 on the left and
  // -0.68 + 1.06 = 0.38 on the right. Moving a head means changing its stem as well.
  notes.add(Path::rect(-0.22f, -0.52f, 0.13f, 1.04f));
  notes.add(Path::rect(0.62f, -0.68f, 0.13f, 1.06f));
  notes.add(Path::polygon({{-0.22f, -0.52f}, {0.75f, -0.7f}, {0.75f, -0.44f}, {-0.22f, -0.26f}}));
  icon_fill(c, notes, white_paint());
}

// A cup with two handles on a foot.
void icon_trophy(Canvas& c) {
  Paint gold = Paint::vertical(-0.8f, 0.8f, rgb(0xfff07a), rgb(0xffa41b));
  // The handles are painted before the cup so that its body covers their inner ends. The left one
  // takes the arc from 90 to 270 degrees and the right one from -90 to 90, both bulging outward.
  for (float s : {-1.0f, 1.0f}) {
    Path handle = Path::arc_line({0.5f * s, -0.32f}, 0.26f, 0.24f, s < 0 ? 90 : -90,
                                 s < 0 ? 270 : 90);
    c.stroke(handle, 0.28f, kInk);
    c.stroke(handle, 0.13f, rgb(0xffc928));
  }
  Path cup;
  cup.move_to({-0.6f, -0.72f}).line_to({0.6f, -0.72f}).cubic_to({0.6f, 0.0f}, {0.3f, 0.16f},
                                                                   {0.12f, 0.2f});
  cup.line_to({0.12f, 0.42f}).line_to({-0.12f, 0.42f}).line_to({-0.12f, 0.2f});
  cup.cubic_to({-0.3f, 0.16f}, {-0.6f, 0.0f}, {-0.6f, -0.72f}).close();
  icon_fill(c, cup, gold);
  icon_fill(c, Path::rounded_rect(-0.42f, 0.42f, 0.84f, 0.3f, 0.08f), gold);
  c.fill_outlined(Path::star({0, -0.34f}, 0.22f, 0.1f, 5), rgb(0xffffff), 0.05f, kInk);
}

// A round blue button of the menu's kind with an icon.
void menu_disc(Canvas& c, Color base, const std::function<void(Canvas&)>& icon, float half = 50) {
  // Sets up the grid itself, so a caller is a whole picture and has nothing more to scale.
  design(c, 200, 200);
  glossy_disc(c, {100, 100}, 86, base, 6);
  IconScope s(c, {100, 102}, half);
  icon(c);
}

// A round action button with an icon.
void action_disc(Canvas& c, Color base, const std::function<void(Canvas&)>& icon) {
  // Expects a 256 x 256 grid to be in force already and does not set one. This lets the tutorial
  // card place the same buttons at a smaller size.
  glossy_disc(c, {128, 128}, 112, base, 7);
  // A bright rim so the control stands out on any pitch.
  c.stroke(Path::circle({128, 128}, 104), 4, Color{1, 1, 1, 0.35f});
  IconScope s(c, {128, 132}, 70);
  icon(c);
}

// The lettering on a coloured button: white fading to a tint of the button, a firm outline,
// no gloss (the button has its own).
Lettering button_label(float size, Color bottom) {
  // Fields not set here keep the Lettering defaults, among them a practically unlimited width;
  // callers with an icon beside the text set max_width afterwards.
  Lettering st;
  st.size = size;
  st.top = rgb(0xffffff);
  st.bottom = bottom;
  st.outline = 0.1f;
  st.shadow = 0.05f;
  st.gloss = false;
  return st;
}

}  // namespace

// ----- Menu -----------------------------------------------------------------------------------

void paint_menu_background(Canvas& c) {
  design(c, 1024, 576);
  c.fill(Path::rect(0, 0, 1024, 576), Paint::radial({512, 200}, 800, 560,
                                                    {{0, rgb(0x3fa9ff)}, {0.55f, rgb(0x2a5fd0)},
                                                     {1, rgb(0x25207a)}}));
  Layer r(c, 0, 0, 1024, 576);
  rays(r.canvas, {512, 230}, 900, 24, Color{1, 1, 1, 0.07f}, -90);
  r.commit(c);
  Dice d(41);
  for (int i = 0; i < 26; ++i) {
    // Braces evaluate from left to right, so x takes the first draw and y the second. The dice are
    // one sequence: adding or removing a draw changes the bubbles that follow.
    Vec2 p{d.range(0, 1024), d.range(0, 420)};
    float rr = d.range(8, 40);
    c.fill_soft(Path::circle(p, rr), rr * 0.3f, Color{1, 1, 1, d.range(0.04f, 0.12f)});
  }
  // A pitch curving away at the bottom, with a white arc line.
  Path hill;
  // A quadratic curve passes halfway toward its control point, so the crest at x = 512 is at (470
  // + 2 * 380 + 470) / 4 = 425. The white line, computed the same way, crests at 448 and stays 22
  // to 23 units below the edge.
  hill.move_to({0, 470}).quad_to({512, 380}, {1024, 470}).line_to({1024, 576}).line_to({0, 576})
      .close();
  c.fill(hill, Paint::vertical(400, 576, rgb(0x5fd14a), rgb(0x2a8a34)));
  Path line;
  line.move_to({0, 492}).quad_to({512, 404}, {1024, 492});
  c.stroke(line, 6, Color{1, 1, 1, 0.8f});
  // Darkens the edges and comes last so that it falls on sky and grass alike; it is clear out to
  // 0.6 of its radius.
  c.fill(Path::rect(0, 0, 1024, 576), Paint::radial({512, 288}, 720, 460,
                                                    {{0.6f, Color{0, 0, 0.1f, 0}},
                                                     {1, Color{0, 0, 0.1f, 0.35f}}}));
}

void paint_menu_rays(Canvas& c) {
  design(c, 512, 512);
  Layer l(c, 0, 0, 512, 512);
  rays(l.canvas, {256, 256}, 256, 18, Color{1, 0.97f, 0.8f, 0.75f}, -90);
  // Erasing with a gradient whose alpha rises from 0 to 1 makes the rays fade out toward the rim.
  // Just the alpha matters, the black is not seen.
  l.canvas.fill(Path::circle({256, 256}, 256),
                Paint::radial({256, 256}, 256, {{0.05f, Color{0, 0, 0, 0}},
                                                {1, Color{0, 0, 0, 1}}}),
                Blend::Erase);
  l.commit(c);
}

static void logo_body(Canvas& c) {
  // "NOGGIN" with the O as a football; the letters bounce a little.
  const char* letters = "NOGGIN";
  // Drawn in a 1024 x 320 grid that the caller provides, since both paint_logo and paint_title use
  // this body.
  float size = 230;
  float widths[6], total = 0;
  auto measure = [&] {
    total = 0;
    for (int i = 0; i < 6; ++i) {
      // The ball gets a slot 0.8 of the letter size, a little wider than its diameter of 0.74: 184
      // against about 170 at size 230. The total counts the five gaps between the six letters and
      // none after the last.
      widths[i] = i == 1 ? size * 0.8f : text_width(std::string_view(letters + i, 1), size);
      total += widths[i] + (i < 5 ? size * 0.03f : 0);
    }
  };
  measure();
  // Leave room for the outline and the tilt at both ends.
  if (total > 900) {
    // Letters and gaps both scale with the size, so one correction brings the total to 900. The
    // second measure() is needed because the widths below must belong to the new size.
    size *= 900 / total;
    measure();
  }
  float x = 512 - total / 2;
  const float tilt[] = {-6, 0, 5, -4, 6, -5};
  const float bob[] = {6, 0, -6, 4, -8, 6};
  for (int i = 0; i < 6; ++i) {
    Vec2 centre{x + widths[i] / 2, 160 + bob[i]};
    Affine keep = c.xf;
    // Tilts the letter about its own centre. The transform is restored at the end of the pass,
    // otherwise the tilts would add up along the word.
    c.xf = Affine::rotation_about(centre, tilt[i]).then(keep);
    if (i == 1) {
      c.fill_soft(Path::circle(centre + Vec2{0, 14}, size * 0.4f), 8, kInk.with_alpha(0.5f));
      football(c, centre, size * 0.37f, 18, size * 0.05f);
    } else {
      Lettering st;
      st.size = size;
      st.outline = 0.09f;
      st.shadow = 0.07f;
      st.top = rgb(0xfff06a);
      st.bottom = rgb(0xff8a1e);
      lettering(c, std::string_view(letters + i, 1), centre, st);
    }
    c.xf = keep;
    x += widths[i] + size * 0.03f;
  }
}

void paint_logo(Canvas& c) {
  design(c, 1024, 320);
  logo_body(c);
}

void paint_title(Canvas& c) {
  design(c, 1024, 576);
  panel(c, 16, 16, 992, 544, 48, rgb(0x2a6fe0), 8);
  // The scene is composed on a layer so that the grass can be limited to the rounded window below.
  Layer l(c, 40, 36, 944, 500);
  Canvas& k = l.canvas;
  k.fill(Path::rounded_rect(40, 36, 944, 500, 36),
         Paint::vertical(36, 536, rgb(0x5cc8ff), rgb(0xd6f4ff)));
  rays(k, {512, 190}, 700, 20, Color{1, 1, 1, 0.14f}, -90);
  Path grass;
  grass.move_to({40, 440}).quad_to({512, 390}, {984, 440}).line_to({984, 540}).line_to({40, 540})
      .close();
  // Atop paints just where the layer already has colour, which keeps the square lower corners of
  // the grass inside the rounded window.
  k.fill(grass, Paint::vertical(400, 540, rgb(0x6fdc4a), rgb(0x2e9a32)), Blend::Atop);
  l.commit(c);
  // Two rivals facing each other over the ball.
  c.fill_soft(Path::ellipse({220, 500}, 120, 18), 8, kInk.with_alpha(0.35f));
  c.fill_soft(Path::ellipse({804, 500}, 120, 18), 8, kInk.with_alpha(0.35f));
  // 90 + 260 / 2 = 220 and 674 + 260 / 2 = 804 are the centres of the two shadows above, so a face
  // and its shadow have to be moved together.
  draw_face(c, 0, Face::Jump, 90, 250, 260, false);
  draw_face(c, 1, Face::Happy, 674, 250, 260, true);
  c.fill_soft(Path::ellipse({512, 505}, 60, 12), 6, kInk.with_alpha(0.35f));
  football(c, {512, 440}, 58, 10, 4);
  // The name on top.
  place(c, 112, 40, 800, 250, 1024, 320, [&] { logo_body(c); });
}

void paint_button_play(Canvas& c) {
  design(c, 512, 200);
  glossy_box(c, 14, 14, 484, 168, 84, rgb(0x3fcf3a), 7);
  {
    // The surrounding braces end the icon scope before the lettering, which is placed in design
    // units.
    IconScope s(c, {96, 96}, 42);
    Path t;
    t.move_to({-0.5f, -0.7f}).line_to({0.7f, 0}).line_to({-0.5f, 0.7f}).close();
    icon_fill(c, t, white_paint(), 0.12f);
  }
  Lettering st = button_label(96, rgb(0xdff5d8));
  lettering(c, "PLAY", {304, 96}, st);
}

void paint_button_settings(Canvas& c) {
  design(c, 200, 200);
  glossy_disc(c, {100, 100}, 86, rgb(0x2f8cf0), 6);
  IconScope s(c, {100, 102}, 50);
  icon_gear(c);
}

void paint_button_back(Canvas& c) {
  design(c, 200, 200);
  glossy_disc(c, {100, 100}, 86, rgb(0xff8a1e), 6);
  IconScope s(c, {98, 102}, 48);
  icon_back(c);
}

void paint_arrow(Canvas& c, bool next) {
  design(c, 160, 160);
  glossy_disc(c, {80, 80}, 68, rgb(0xffc928), 5);
  // Shifts the chevron 3 units the way it points, left or right of the disc's centre at 80.
  IconScope s(c, {80 + (next ? 3.0f : -3.0f), 82}, 40);
  icon_chevron(c, next);
}

void paint_option_row(Canvas& c) {
  design(c, 900, 150);
  c.fill_soft(Path::rounded_rect(10, 16, 880, 124, 62), 6, kInk.with_alpha(0.4f));
  // Built from the back to the front: shadow, dark rim, body, a faint gloss on the upper part, and
  // a thin light line on the body's edge. The body is inset by 8 units, which is the width of rim
  // left showing.
  c.fill_outlined(Path::rounded_rect(10, 10, 880, 124, 62), rgb(0x14204a), 5, kInk);
  c.fill(Path::rounded_rect(18, 18, 864, 108, 54),
         Paint::vertical(18, 126, rgb(0x1c2d66), rgb(0x2a4290)));
  c.fill(Path::rounded_rect(30, 22, 840, 40, 20), Color{1, 1, 1, 0.08f});
  c.stroke(Path::rounded_rect(18, 18, 864, 108, 54), 2.5f, Color{1, 1, 1, 0.25f});
}

void paint_button_pill(Canvas& c) {
  design(c, 320, 128);
  c.fill_soft(Path::rounded_rect(8, 14, 304, 108, 54), 6, kInk.with_alpha(0.4f));
  c.fill_outlined(Path::rounded_rect(8, 8, 304, 108, 54), rgb(0x14204a), 5, kInk);
  c.fill(Path::rounded_rect(15, 15, 290, 94, 47),
         Paint::vertical(15, 109, rgb(0x4a8cf0), rgb(0x1f55c0)));
  c.fill(Path::rounded_rect(28, 20, 264, 34, 17), Color{1, 1, 1, 0.18f});
  c.stroke(Path::rounded_rect(15, 15, 290, 94, 47), 2.5f, Color{1, 1, 1, 0.3f});
}

void paint_start_panel(Canvas& c) {
  design(c, 1000, 700);
  panel(c, 16, 16, 968, 668, 56, kPanel, 8);
  // A pitch stripe along the bottom and a star on the top edge.
  Layer only(c, 40, 40, 920, 620);
  // Filling the whole rounded panel and erasing down to y = 560 leaves a strip whose lower corners
  // follow the panel's curve. The two Atop fills after it then colour that strip alone, so no
  // corner shapes are needed for them.
  only.canvas.fill(Path::rounded_rect(40, 40, 920, 620, 40), rgb(0xffffff));
  only.canvas.fill(Path::rect(40, 40, 920, 520), Color{0, 0, 0, 1}, Blend::Erase);
  only.canvas.fill(Path::rect(40, 560, 920, 100), Paint::vertical(560, 660, rgb(0x3fae42),
                                                                  rgb(0x237a2c)),
                   Blend::Atop);
  only.canvas.fill(Path::rect(40, 572, 920, 6), Color{1, 1, 1, 0.7f}, Blend::Atop);
  only.commit(c);
  c.fill_outlined(Path::star({500, 22}, 42, 18, 5), Paint::vertical(-20, 60, rgb(0xfff07a),
                                                                   rgb(0xffa41b)),
                  5, kInk);
}

void paint_config_panel(Canvas& c) { paint_titled_panel(c, "SETTINGS"); }

void paint_titled_panel(Canvas& c, std::string_view title) {
  design(c, 1000, 860);
  panel(c, 16, 50, 968, 794, 56, kPanel, 8);
  banner(c, {500, 62}, 520, 92, rgb(0xff8a1e), 6);
  // The 440 limit leaves 40 units of the 520 wide banner free at both ends, whatever the title.
  label(c, title, {500, 58}, 58, rgb(0xffffff), 0.12f, 440);
}

void paint_button_sound(Canvas& c, bool on) {
  // The lambda carries the state along, as menu_disc calls its icon with nothing but the canvas.
  menu_disc(c, rgb(0x2f8cf0), [on](Canvas& k) { icon_speaker(k, on); });
}

void paint_button_records(Canvas& c) {
  menu_disc(c, rgb(0x8a4fe0), icon_trophy, 54);
}

void paint_icon_music(Canvas& c) {
  design(c, 128, 128);
  IconScope s(c, {64, 64}, 52);
  icon_music(c);
}

void paint_icon_effects(Canvas& c) {
  design(c, 128, 128);
  IconScope s(c, {64, 64}, 52);
  // The effects icon is the sound button's speaker in its switched-on form, so a change to
  // icon_speaker shows in both.
  icon_speaker(c, true);
}

void paint_quit_panel(Canvas& c) {
  design(c, 800, 520);
  panel(c, 16, 56, 768, 448, 56, kPanel, 8);
  banner(c, {400, 66}, 440, 96, rgb(0xf0403a), 6);
  label(c, "QUIT?", {400, 62}, 64, rgb(0xffffff), 0.12f, 380);
}

// The layout switch: a screen with the movement strip at one lower corner and the buttons at the
// other, as the layout now is.
void paint_button_hand(Canvas& c, bool left_handed) {
  // An open hand, palm out, the thumb on its inner side: the right hand for the buttons on the
  // right, mirrored for the left.
  menu_disc(c, rgb(0x2f8cf0), [left_handed](Canvas& k) {
    const float s = left_handed ? -1 : 1;
    auto x = [s](float v) { return s * v; };
    Path hand;
    const float palm_left = std::min(x(-0.4f), x(0.42f));
    hand.add(Path::rounded_rect(palm_left, -0.12f, 0.82f, 0.76f, 0.26f));
    const float fx[] = {-0.36f, -0.15f, 0.06f, 0.27f};
    const float top[] = {-0.62f, -0.76f, -0.72f, -0.58f};
    for (int i = 0; i < 4; ++i) {
      float cx = x(fx[i] + 0.09f);
      hand.add(Path::rounded_rect(cx - 0.1f, top[i], 0.2f, 0.5f - top[i] * 0.2f, 0.1f));
    }
    hand.add(Path::ellipse({x(-0.52f), 0.16f}, 0.14f, 0.32f, s * -38));
    icon_fill(k, hand, white_paint(), 0.08f);
  }, 56);
}

void paint_button_buzz(Canvas& c, bool on) {
  // A phone held upright; shaking, with a buzz either side, or struck through.
  menu_disc(c, rgb(0x2f8cf0), [on](Canvas& k) {
    icon_fill(k, Path::rounded_rect(-0.3f, -0.62f, 0.6f, 1.24f, 0.14f), white_paint(), 0.08f);
    k.fill(Path::rounded_rect(-0.19f, -0.46f, 0.38f, 0.8f, 0.05f), rgb(0x2f8cf0));
    k.fill(Path::circle({0, 0.48f}, 0.06f), rgb(0x2f8cf0));
    if (on) {
      for (float s : {-1.0f, 1.0f}) {
        Path buzz = Path::polyline({{0.48f * s, -0.36f}, {0.64f * s, -0.18f}, {0.48f * s, 0},
                                    {0.64f * s, 0.18f}, {0.48f * s, 0.36f}});
        k.stroke(buzz, 0.2f, kInk);
        k.stroke(buzz, 0.09f, Color{1, 1, 1, 1});
      }
    } else {
      Path bar = Path::polyline({{-0.62f, -0.62f}, {0.62f, 0.62f}});
      k.stroke(bar, 0.3f, kInk);
      k.stroke(bar, 0.15f, rgb(0xff6a5a));
    }
  }, 56);
}

// Instant replay: the control that asks for one (a turning arrow round a play mark), and the
// badge over the replay itself.
void paint_button_replay(Canvas& c) {
  menu_disc(c, rgb(0xf0403a), [](Canvas& k) {
    // The ring covers 300 degrees and leaves a gap of 60 on the left. The head sits on the -140
    // degree end and points down into that gap, so the arrow turns anticlockwise, back in time.
    Path ring = Path::ring_sector({0, 0.02f}, 0.52f, 0.8f, -140, 160);
    Path head = Path::polygon({{-0.96f, -0.62f}, {-0.36f, -0.72f}, {-0.66f, -0.12f}});
    Path both;
    both.add(ring).add(head);
    icon_fill(k, both, white_paint());
    Path play;
    play.move_to({-0.16f, -0.3f}).line_to({0.3f, 0.02f}).line_to({-0.16f, 0.34f}).close();
    icon_fill(k, play, white_paint(), 0.08f);
  }, 58);
}

// Three linked dots: a goal sent on.
void paint_button_share(Canvas& c) {
  menu_disc(c, rgb(0x2fa84f), [](Canvas& k) {
    const Vec2 from{-0.48f, 0.02f}, ends[] = {{0.46f, -0.5f}, {0.46f, 0.54f}};
    for (Vec2 to : ends) {
      Vec2 d = to - from;
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      Vec2 n{-d.y / len * 0.09f, d.x / len * 0.09f};
      icon_fill(k, Path::polygon({from + n, to + n, to - n, from - n}), white_paint(), 0.08f);
    }
    icon_fill(k, Path::circle(from, 0.27f), white_paint(), 0.08f);
    for (Vec2 to : ends) icon_fill(k, Path::circle(to, 0.25f), white_paint(), 0.08f);
  }, 56);
}

void paint_replay_badge(Canvas& c) {
  design(c, 512, 160);
  glossy_box(c, 12, 12, 488, 136, 68, rgb(0xf0403a), 7);
  {
    // The scope ends with this block, before the lettering, which uses the badge's own units.
    IconScope s(c, {86, 80}, 40);
    Path a, b;
    a.move_to({-0.9f, -0.6f}).line_to({0, 0}).line_to({-0.9f, 0.6f}).close();
    b.move_to({0, -0.6f}).line_to({0.9f, 0}).line_to({0, 0.6f}).close();
    // Two separate fills, so the second triangle's outline stays visible where it touches the
    // first one's tip at x = 0.
    icon_fill(c, a, white_paint(), 0.1f);
    icon_fill(c, b, white_paint(), 0.1f);
  }
  Lettering st = button_label(78, rgb(0xffe0dc));
  // Centred on 300, the text can reach from 135 to 465. The icon ends near 126, its outline
  // included, so the two stay apart.
  st.max_width = 330;
  lettering(c, "REPLAY", {300, 80}, st);
}

void paint_focus_ring(Canvas& c) {
  design(c, 256, 256);
  // A glow and a bright gold band, with room inside for any control.
  Path band = Path::rounded_rect(14, 14, 228, 228, 84);
  // Three strokes on one path, widest first: the ink shows 2.5 units on either side of the gold,
  // and the glow 5 beyond the ink. The middle is left transparent, clear from 25 to 231.
  c.stroke(band, 22, Color{1, 0.85f, 0.3f, 0.35f});
  c.stroke(band, 12, kInk);
  c.stroke(band, 7, rgb(0xffe27a));
}

void paint_button_quit(Canvas& c) {
  design(c, 512, 200);
  glossy_box(c, 14, 14, 484, 168, 84, rgb(0xf0403a), 7);
  Lettering st = button_label(96, rgb(0xffe0dc));
  lettering(c, "QUIT", {256, 96}, st);
}

// ----- HUD and controls -----------------------------------------------------------------------

void paint_hud_bar(Canvas& c) {
  namespace hb = hud_bar;
  design(c, hb::kWidth, hb::kHeight);
  // A bar across the top with a tab in the middle for the clock; the player's half is blue,
  // the bot's red.
  const float mid = hb::kWidth / 2, body = hb::kBodyBottom, tab = hb::kTabBottom;
  Path bar;
  // Runs clockwise from the top left corner. The right end's points mirror the left end's: 1016
  // and 1000 against 8 and 24.
  bar.move_to({0, 0}).line_to({1024, 0}).line_to({1024, 70}).quad_to({1016, 80}, {1000, body})
      .line_to({mid + hb::kTabTopHalf, body}).line_to({mid + hb::kTabBottomHalf, tab})
      .line_to({mid - hb::kTabBottomHalf, tab}).line_to({mid - hb::kTabTopHalf, body})
      .line_to({24, body}).quad_to({8, 80}, {0, 70}).close();
  c.fill_soft(Path().add(bar, Affine::translate(0, 6)), 6, kInk.with_alpha(0.45f));
  // Drawn before the coloured layer, which covers the inner half and leaves 5 units of ink outside
  // the bar.
  c.stroke(bar, 10, kInk);
  Layer l(c, 0, 0, 1024, 128);
  Canvas& k = l.canvas;
  k.fill(bar, Paint::linear({0, 0}, {1024, 0}, {{0, rgb(0x1f6fe0)}, {0.36f, rgb(0x1c3f9a)},
                                                {0.5f, rgb(0x1a1f4a)}, {0.64f, rgb(0x9a1f2a)},
                                                {1, rgb(0xe0302a)}}));
  // With Atop these plain rectangles light and shade the bar without spilling past its curved ends
  // and tab.
  k.fill(Path::rect(0, 0, 1024, 30), Color{1, 1, 1, 0.14f}, Blend::Atop);
  k.fill(Path::rect(0, 64, 1024, 70), Color{0, 0, 0.1f, 0.25f}, Blend::Atop);
  l.commit(c);
  // The clock's window.
  c.fill_outlined(Path::rounded_rect(mid - hb::kWindowHalf, hb::kWindowTop, 2 * hb::kWindowHalf,
                                     hb::kWindowHeight, 14),
                  rgb(0x0d1030), 3, Color{1, 1, 1, 0.3f});
  // A stopwatch left of it: its crown, its face and two hands at ten to two.
  const Vec2 w{mid - hb::kStopwatchX, hb::kStopwatchY};
  // The crown goes first: it reaches down to 12 above the centre, and the face with its radius of
  // 13 covers the foot, so the two look joined.
  c.fill_outlined(Path::rounded_rect(w.x - 4, w.y - 19, 8, 7, 2), rgb(0xffc928), 2.5f, kInk);
  c.fill_outlined(Path::circle(w, 13), rgb(0xf4f6ff), 3, kInk);
  c.stroke(Path::arc_line(w, 9.5f, 9.5f, 200, 290), 2, Color{0.1f, 0.12f, 0.3f, 0.25f});
  c.stroke(Path::polyline({{w.x - 5, w.y - 4}, w, {w.x + 6, w.y - 5}}), 2.5f, rgb(0x1a1f4a));
  c.fill(Path::circle(w, 2), rgb(0xe0302a));
}

void paint_score_bg(Canvas& c, bool player) {
  design(c, 200, 160);
  glossy_box(c, 10, 10, 180, 140, 36, player ? kPlayer : kEnemy, 6);
  c.fill(Path::rounded_rect(30, 40, 140, 92, 24), Color{0, 0, 0.15f, 0.3f});
}

void paint_portrait_frame(Canvas& c) {
  design(c, 200, 200);
  // Half of this stroke is covered by the gold; the outer half, from 96 to 100, ends exactly at
  // the edge of the picture, so a wider one would be cut off.
  c.stroke(Path::circle({100, 100}, 96), 8, kInk);
  c.stroke(Path::circle({100, 100}, 80), 6, kInk);
  Layer l(c, 0, 0, 200, 200);
  l.canvas.fill(Path::circle({100, 100}, 96), Paint::linear({0, 0}, {200, 200},
                                                           {{0, rgb(0xfff3a0)},
                                                            {0.5f, rgb(0xffc928)},
                                                            {1, rgb(0xd6860f)}}));
  // Opens the middle on the layer before it is committed, leaving a gold ring from 80 to 96 and a
  // transparent window for the portrait.
  l.canvas.fill(Path::circle({100, 100}, 80), Color{0, 0, 0, 1}, Blend::Erase);
  // From 200 to 290 degrees is the upper left, as y points down; radius 88 is the middle of the
  // gold band.
  l.canvas.stroke(Path::arc_line({100, 100}, 88, 88, 200, 290), 4, Color{1, 1, 1, 0.7f},
                  Blend::Atop);
  l.commit(c);
  c.stroke(Path::circle({100, 100}, 80), 6, kInk);
}

void paint_picture_frame(Canvas& c) {
  design(c, 320, 200);
  Path outer = Path::rounded_rect(4, 4, 312, 192, 30), inner = Path::rounded_rect(20, 20, 280, 160, 18);
  // The outer 4 units reach exactly to the edge of the picture.
  c.stroke(outer, 8, kInk);
  Layer l(c, 0, 0, 320, 200);
  l.canvas.fill(outer, Paint::linear({0, 0}, {320, 200}, {{0, rgb(0xfff3a0)},
                                                         {0.5f, rgb(0xffc928)},
                                                         {1, rgb(0xd6860f)}}));
  // Cuts the window out of the gold on the layer, leaving a band 16 units wide with nothing
  // painted behind the picture's place.
  l.canvas.fill(inner, Color{0, 0, 0, 1}, Blend::Erase);
  l.canvas.stroke(Path::rounded_rect(12, 12, 296, 176, 24), 3, Color{1, 1, 1, 0.55f}, Blend::Atop);
  l.commit(c);
  c.stroke(inner, 6, kInk);
}

void paint_clock_back(Canvas& c) {
  design(c, 512, 64);
  c.fill_outlined(Path::rounded_rect(6, 8, 500, 48, 24), rgb(0x0d1030), 5, kInk);
  c.fill(Path::rounded_rect(12, 12, 488, 16, 8), Color{0, 0, 0, 0.35f});
  c.stroke(Path::rounded_rect(8, 10, 496, 44, 22), 2, Color{1, 1, 1, 0.18f});
}

void paint_clock_fill(Canvas& c) {
  design(c, 512, 64);
  // The same rounded rectangle on the same grid as the body in paint_clock_back, so the two line
  // up when drawn over one another. Change them together.
  c.fill(Path::rounded_rect(6, 8, 500, 48, 24), Paint::vertical(8, 56, rgb(0xc8ff5a),
                                                               rgb(0x3fbf2a)));
  c.fill(Path::rounded_rect(18, 13, 476, 14, 7), Color{1, 1, 1, 0.5f});
  Layer stripes(c, 0, 0, 512, 64);
  stripes.canvas.fill(Path::rounded_rect(6, 8, 500, 48, 24), rgb(0xffffff));
  // Each pass erases a slanted band 16 wide and the step is 36, so stripes of 20 remain. Starting
  // at -40 brings the slant in from beyond the left end and leaves no gap there.
  for (float x = -40; x < 560; x += 36)
    stripes.canvas.fill(Path::polygon({{x, 60}, {x + 16, 60}, {x + 40, 4}, {x + 24, 4}}),
                        Color{0, 0, 0, 1}, Blend::Erase);
  // The opacity is applied to the finished stripes as a whole, so they can be built in solid
  // white.
  stripes.commit(c, Blend::Over, 0.12f);
}

static void action_body(Canvas& c, Action a) {
  // There is no default, so compilers can warn when a new action is left out here. The tutorial
  // card uses this function as well, which keeps its buttons the same as the real ones.
  switch (a) {
    case Action::Jump: action_disc(c, rgb(0x3fcf3a), icon_up_arrow); break;
    case Action::Combo: action_disc(c, rgb(0xff8a1e), icon_combo); break;
    case Action::HeadKick: action_disc(c, rgb(0x2f8cf0), icon_head_kick); break;
    case Action::AirShoot: action_disc(c, rgb(0x9b4dff), icon_air_shoot); break;
    case Action::Shoot: action_disc(c, rgb(0xf0403a), icon_shoot); break;
  }
}

void paint_action_button(Canvas& c, Action a) {
  design(c, 256, 256);
  action_body(c, a);
}

// The movement area: a small picture of the whole pitch from goal to goal, on which the
// character's mark and the finger's move. Designed 1056 x 160; the two ends stand for the two
// walls, the goal mouths a twentieth of the way in.
static void joystick_body(Canvas& c) {
  const float w = 1056, h = 160, r = 56;
  Path body = Path::rounded_rect(6, 10, w - 12, h - 20, r);
  // A dark translucent base under the grass, which is translucent itself, so the ground behind the
  // strip still shows faintly.
  c.fill(body, Color{0.02f, 0.05f, 0.15f, 0.55f});
  {
    Layer grass(c, 6, 10, w - 12, h - 20);
    grass.canvas.fill(body, Paint::vertical(10, h - 10, Color{0.3f, 0.66f, 0.26f, 0.8f},
                                            Color{0.07f, 0.32f, 0.14f, 0.85f}));
    // Twelve bands of (1056 - 12) / 12 = 87 units, of which the even ones are lightened. Atop
    // keeps the first one inside the rounded end.
    for (int i = 0; i < 12; i += 2)
      grass.canvas.fill(Path::rect(6 + float(i) * (w - 12) / 12, 10, (w - 12) / 12, h - 20),
                        Color{1, 1, 1, 0.06f}, Blend::Atop);
    // Halfway line and centre circle.
    grass.canvas.fill(Path::rect(w / 2 - 4, 10, 8, h - 20), Color{1, 1, 1, 0.7f}, Blend::Atop);
    grass.canvas.stroke(Path::circle({w / 2, h / 2}, 34), 6, Color{1, 1, 1, 0.6f}, Blend::Atop);
    grass.commit(c);
  }
  // The goals at the two ends: nets from the wall to the mouth.
  for (float s : {-1.0f, 1.0f}) {
    float wall = s < 0 ? 6 : w - 6;
    // For the left end this gives 528 - 470 = 58 and for the right 998, with the walls at 6 and
    // 1050.
    float mouth = w / 2 + s * (w / 2 - 58);
    // On the right the mouth has the smaller x, so the two are sorted to give the rectangle a
    // positive width and the mesh loops a rising range.
    float x0 = std::min(wall, mouth), x1 = std::max(wall, mouth);
    Path net = Path::rect(x0, 34, x1 - x0, h - 68);
    c.fill(net, Color{1, 1, 1, 0.22f});
    Path mesh;
    for (float y = 46; y < h - 34; y += 14) mesh.add(Path::polyline({{x0, y}, {x1, y}}));
    for (float x = x0 + 12; x < x1; x += 12) mesh.add(Path::polyline({{x, 34}, {x, h - 34}}));
    c.stroke(mesh, 2, Color{1, 1, 1, 0.45f});
    c.stroke(Path::polyline({{mouth, 30}, {mouth, h - 30}}), 7, Color{1, 1, 1, 0.9f});
  }
  // A dark rim and a bright edge, so that the strip stands out on any ground, green grass
  // included, and not only on sand or snow.
  c.stroke(body, 18, Color{0.04f, 0.06f, 0.2f, 0.85f});
  c.stroke(body, 5, Color{1, 1, 1, 0.85f});
}

void paint_joystick_area(Canvas& c) {
  design(c, 1056, 160);
  joystick_body(c);
}

// Where the finger sends the character: a pin standing on the movement area's pitch.
static void move_target_body(Canvas& c) {
  // The points go round clockwise from the tip at the bottom, {64, 150}. That tip is what marks
  // the spot, so whoever places the pin lines it up and not the middle of the picture.
  Path pin = Path::smooth_closed({{64, 150}, {30, 86}, {24, 54}, {40, 20}, {64, 10}, {88, 20},
                                  {104, 54}, {98, 86}});
  c.fill_soft(pin, 10, Color{1, 0.95f, 0.6f, 0.45f});
  c.fill_outlined(pin, Paint::vertical(10, 150, rgb(0xffe15a), rgb(0xf0a020)), 6, kInk);
  c.fill(Path::circle({64, 54}, 18), Color{1, 1, 1, 0.9f});
}

void paint_move_target(Canvas& c) {
  design(c, 128, 160);
  move_target_body(c);
}

void paint_button_pause(Canvas& c) {
  design(c, 160, 160);
  glossy_disc(c, {80, 80}, 68, rgb(0x4a7fd8), 5);
  IconScope s(c, {80, 82}, 34);
  icon_pause(c);
}

void paint_cooldown_ring(Canvas& c) {
  design(c, 256, 256);
  // A dark veil over the part of the button that is still refilling, with a bright edge.
  c.fill(Path::circle({128, 128}, 112), Color{0.05f, 0.05f, 0.15f, 0.62f});
  c.stroke(Path::circle({128, 128}, 106), 6, Color{1, 1, 1, 0.35f});
}

void paint_ready_ring(Canvas& c) {
  design(c, 256, 256);
  // The flash of a move that is ready again: a bright ring with a glow, drawn round the button
  // (its inner edge on the button's rim) and sent outward as it fades.
  Vec2 o{128, 128};
  c.fill_soft(Path::ring_sector(o, 96, 122, 0, 360), 8, Color{1, 0.95f, 0.6f, 0.7f});
  // Ink, gold and white share one radius with falling widths, so the order matters: the white core
  // spans 106 to 110, the gold 103.5 to 112.5 and the ink 101 to 115.
  c.stroke(Path::circle(o, 108), 14, kInk.with_alpha(0.55f));
  c.stroke(Path::circle(o, 108), 9, rgb(0xffd23a));
  c.stroke(Path::circle(o, 108), 4, rgb(0xffffff));
}

void paint_ball_icon(Canvas& c) {
  design(c, 128, 128);
  c.fill_soft(Path::circle({64, 64}, 52), 8, Color{1, 1, 0.8f, 0.5f});
  football(c, {64, 64}, 48, 30, 4);
}

void paint_tap_to_start(Canvas& c) {
  design(c, 640, 160);
  glossy_box(c, 12, 12, 616, 132, 66, rgb(0x3fcf3a), 7);
  {
    // A finger tapping.
    IconScope s(c, {92, 80}, 44);
    Path hand = Path::smooth_closed({{-0.2f, -0.9f}, {0.1f, -0.9f}, {0.15f, -0.1f},
                                     {0.6f, -0.05f}, {0.65f, 0.6f}, {0.3f, 0.95f},
                                     {-0.35f, 0.9f}, {-0.55f, 0.3f}, {-0.25f, -0.05f}});
    icon_fill(c, hand, white_paint(), 0.1f);
    c.stroke(Path::arc_line({-0.05f, -0.95f}, 0.5f, 0.4f, 200, 340), 0.1f,
             Color{1, 1, 1, 0.9f});
  }
  Lettering st = button_label(66, rgb(0xe2f7da));
  st.outline = 0.12f;
  // Centred on 370, the text may span 150 to 590, clear of the hand, which ends near 121.
  st.max_width = 440;
  lettering(c, "TAP TO START", {370, 80}, st);
}

void paint_tutorial_card(Canvas& c) { paint_tutorial_card(c, false); }

void paint_tutorial_card(Canvas& c, bool left_handed) {
  design(c, 1400, 860);
  panel(c, 16, 56, 1368, 788, 60, kPanel, 8);
  banner(c, {700, 66}, 640, 96, rgb(0xff8a1e), 6);
  // The card is drawn at 0.89 units to its pixel: every word at 66 or more is 2 mm tall on a
  // 1334x750 phone.
  constexpr float kWord = 66;
  label(c, "HOW TO PLAY", {700, 62}, kWord, rgb(0xffffff), 0.12f, 560);

  // One side the movement area, a little pitch: the character runs to where the finger is on
  // it; the other the buttons. Left-handed, they change sides as they do on the screen.
  float jx = left_handed ? 840 : 60, jy = 160;
  c.fill_outlined(Path::rounded_rect(jx, jy, 500, 300, 40), rgb(0x1a2a5e), 4,
                  Color{1, 1, 1, 0.2f});
  {
    const float sx = jx + 20, sy = jy + 92, sw = 460, sh = sw * 160 / 1056;
    place(c, sx, sy, sw, sh, 1056, 160, [&] { joystick_body(c); });
    // The character's mark, and an arrow from it to the finger's pin.
    const float head = sx + sw * 0.28f, pin = sx + sw * 0.72f, mid = sy + sh / 2;
    c.stroke(Path::polyline({{head + 46, mid}, {pin - 40, mid}}), 10, kGold);
    Path tip;
    tip.move_to({pin - 22, mid}).line_to({pin - 48, mid - 18}).line_to({pin - 48, mid + 18})
        .close();
    c.fill(tip, kGold);
    c.fill_outlined(Path::circle({head, mid}, 30), Paint::vertical(mid - 30, mid + 30,
                    rgb(0xffe0c8), rgb(0xf0b48c)), 4, kInk);
    for (float e : {-10.0f, 10.0f}) c.fill(Path::circle({head + e, mid - 6}, 4.5f), kInk);
    c.stroke(Path::arc_line({head, mid + 2}, 13, 9, 25, 155), 4, kInk);
    place(c, pin - 26, sy - 52, 52, 65, 128, 160, [&] { move_target_body(c); });
    // The finger from below, on the strip under the pin.
    IconScope s(c, {pin + 6, sy + sh + 20}, 36);
    Path hand = Path::smooth_closed({{-0.2f, -0.9f}, {0.1f, -0.9f}, {0.15f, -0.1f},
                                     {0.6f, -0.05f}, {0.65f, 0.6f}, {0.3f, 0.95f},
                                     {-0.35f, 0.9f}, {-0.55f, 0.3f}, {-0.25f, -0.05f}});
    icon_fill(c, hand, Paint::vertical(-1, 1, rgb(0xffe0c8), rgb(0xf0b48c)), 0.1f);
  }
  label(c, "TOUCH TO RUN", {jx + 250, jy + 258}, kWord, kGold, 0.12f, 480);

  // The five buttons, each with its word beside it, in two columns.
  struct Entry {
    Action a;
    const char* word;
  };
  const Entry entries[] = {{Action::Jump, "JUMP"},
                           {Action::HeadKick, "HEADER"},
                           {Action::AirShoot, "KICK UP"},
                           {Action::Shoot, "SHOOT"},
                           {Action::Combo, "SUPER"}};
  for (int i = 0; i < 5; ++i) {
    constexpr float kIcon = 94, kGap = 12, kColumn = 372, kRow = 104;
    const float x = (left_handed ? 72 : 616) + float(i / 3) * kColumn;
    const float y = 146 + float(i % 3) * kRow + (i >= 3 ? kRow / 2 : 0);
    place(c, x, y, kIcon, kIcon, 256, 256, [&] { action_body(c, entries[i].a); });
    const float w = std::min(text_width(entries[i].word, kWord), kColumn - kIcon - 2 * kGap);
    label(c, entries[i].word, {x + kIcon + kGap + w / 2, y + kIcon / 2}, kWord, rgb(0xffffff),
          0.12f, w);
  }

  // Bottom: a pitch with the goal to defend on the left and the one to score in on the right.
  float py = 480;
  Layer pitch(c, 60, py, 1280, 200);
  pitch.canvas.fill(Path::rounded_rect(60, py, 1280, 200, 30),
                    Paint::vertical(py, py + 200, rgb(0x56c83e), rgb(0x2a8a34)));
  for (int i = 0; i < 10; i += 2)
    pitch.canvas.fill(Path::rect(60 + float(i) * 128, py, 128, 200), Color{1, 1, 1, 0.07f},
                      Blend::Atop);
  pitch.canvas.fill(Path::rect(60, py + 132, 1280, 6), Color{1, 1, 1, 0.7f}, Blend::Atop);
  pitch.canvas.fill(Path::rect(697, py, 6, 200), Color{1, 1, 1, 0.7f}, Blend::Atop);
  pitch.commit(c);
  c.stroke(Path::rounded_rect(60, py, 1280, 200, 30), 5, kInk);
  auto goal = [&](float x, bool mouth_right) {
    float s = mouth_right ? 1 : -1;
    Path frame = Path::polygon({{x, py + 30}, {x + s * 70, py + 30}, {x + s * 70, py + 170},
                                {x - s * 10, py + 170}});
    Layer n(c, x - 90, py + 20, 180, 160);
    n.canvas.fill(frame, Color{1, 1, 1, 0.25f});
    Path mesh;
    for (float t = -200; t < 200; t += 16) {
      mesh.add(Path::polyline({{x + t, py + 20}, {x + t + 160, py + 180}}));
      mesh.add(Path::polyline({{x + t, py + 20}, {x + t - 160, py + 180}}));
    }
    n.canvas.stroke(mesh, 2, Color{1, 1, 1, 0.8f}, Blend::Atop, 1, Cap::Butt);
    n.commit(c);
    c.stroke(Path::polyline({{x - s * 10, py + 170}, {x, py + 30}, {x + s * 70, py + 30}}), 8,
             kInk);
    c.stroke(Path::polyline({{x - s * 10, py + 170}, {x, py + 30}, {x + s * 70, py + 30}}), 4,
             rgb(0xffffff));
    c.fill_outlined(Path::rect(x + s * 70 - 6, py + 26, 12, 146), rgb(0xffffff), 3, kInk);
  };
  goal(90, true);
  goal(1310, false);
  // A shield on our goal, an arrow and a ball toward theirs.
  {
    IconScope s(c, {300, py + 74}, 50);
    Path shield;
    shield.move_to({0, -0.9f}).cubic_to({0.4f, -0.7f}, {0.7f, -0.75f}, {0.8f, -0.7f})
        .cubic_to({0.8f, 0.2f}, {0.5f, 0.7f}, {0, 0.95f})
        .cubic_to({-0.5f, 0.7f}, {-0.8f, 0.2f}, {-0.8f, -0.7f})
        .cubic_to({-0.7f, -0.75f}, {-0.4f, -0.7f}, {0, -0.9f}).close();
    icon_fill(c, shield, Paint::vertical(-1, 1, rgb(0x6fb8ff), rgb(0x1f5fd0)), 0.1f);
    c.stroke(Path::polyline({{-0.35f, 0.0f}, {-0.05f, 0.3f}, {0.4f, -0.3f}}), 0.18f,
             rgb(0xffffff));
  }
  label(c, "DEFEND", {300, py + 168}, kWord, rgb(0xffffff), 0.12f);
  Path arrow = Path::polygon({{560, py + 55}, {960, py + 55}, {960, py + 25}, {1040, py + 78},
                              {960, py + 131}, {960, py + 101}, {560, py + 101}});
  c.fill_outlined(arrow, Paint::vertical(py + 25, py + 131, rgb(0xfff06a), rgb(0xffa41b)), 5,
                  kInk);
  football(c, {520, py + 78}, 38, 20, 4);
  label(c, "SCORE!", {1110, py + 168}, kWord, kGold, 0.12f);
}

// One flat colour over the whole canvas, so no design grid is needed.
void paint_dim(Canvas& c) { c.clear(Color{0.02f, 0.03f, 0.1f, 0.62f}); }

void paint_turn_device(Canvas& c) {
  design(c, 900, 1000);
  panel(c, 16, 56, 868, 928, 60, kPanel, 8);
  // Lettering of 60 and more: 2 mm tall on an upright 750x1334 phone, where the card is drawn at
  // 0.69 px to its pixel.
  banner(c, {450, 66}, 700, 100, rgb(0xff8a1e), 6);
  label(c, "TURN YOUR DEVICE", {450, 62}, 62, rgb(0xffffff), 0.12f, 640);

  const Vec2 mid{450, 540};
  // The phone held upright, as a ghost: where it is now.
  c.stroke(Path::rounded_rect(mid.x - 115, mid.y - 210, 230, 420, 36), 8, Color{1, 1, 1, 0.3f});
  c.fill(Path::rounded_rect(mid.x - 30, mid.y - 190, 60, 10, 5), Color{1, 1, 1, 0.3f});

  // The quarter turn, clockwise, from its top to its side.
  const float r = 300, a0 = -128, a1 = -28;
  Path arc = Path::arc_line(mid, r, r, a0, a1);
  c.stroke(arc, 34, kInk);
  c.stroke(arc, 20, Paint::vertical(mid.y - r, mid.y, rgb(0xfff06a), rgb(0xffa41b)));
  const float rad = a1 * 3.14159265f / 180;
  Vec2 radial{std::cos(rad), std::sin(rad)};
  Vec2 along{-radial.y, radial.x};
  Vec2 end{mid.x + r * radial.x, mid.y + r * radial.y};
  Path head = Path::polygon({{end.x + along.x * 62, end.y + along.y * 62},
                             {end.x + radial.x * 44, end.y + radial.y * 44},
                             {end.x - radial.x * 44, end.y - radial.y * 44}});
  c.fill_outlined(head, Paint::vertical(end.y - 50, end.y + 60, rgb(0xfff06a), rgb(0xffa41b)), 6,
                  kInk);

  // The phone on its side, showing the pitch: how the game is played.
  const float pw = 460, ph = 250, px = mid.x - pw / 2, py = mid.y + 20 - ph / 2;
  c.fill_soft(Path::rounded_rect(px + 6, py + 14, pw, ph, 40), 14, Color{0, 0, 0.1f, 0.45f});
  c.fill_outlined(Path::rounded_rect(px, py, pw, ph, 40), rgb(0x2a2d3a), 6, kInk);
  const float sx = px + 40, sy = py + 22, sw = pw - 80, sh = ph - 44;
  Layer screen(c, sx, sy, sw, sh);
  Canvas& sc = screen.canvas;
  sc.fill(Path::rounded_rect(sx, sy, sw, sh, 10), Paint::vertical(sy, sy + sh, kSky, rgb(0xbfe8ff)));
  sc.fill(Path::rect(sx, sy + sh * 0.62f, sw, sh), Paint::vertical(sy + sh * 0.62f, sy + sh,
                                                                  rgb(0x56c83e), rgb(0x2a8a34)),
          Blend::Atop);
  for (float gx : {sx + 8, sx + sw - 8}) {
    float s = gx < sx + sw / 2 ? 1 : -1;
    sc.stroke(Path::polyline({{gx, sy + sh * 0.66f}, {gx, sy + sh * 0.3f},
                              {gx + s * 34, sy + sh * 0.3f}}),
              6, rgb(0xffffff), Blend::Atop);
  }
  sc.fill_outlined(Path::circle({sx + sw * 0.33f, sy + sh * 0.5f}, 26), rgb(0xffd2ad), 3, kInk);
  sc.fill_outlined(Path::circle({sx + sw * 0.7f, sy + sh * 0.5f}, 26), rgb(0xc98a5e), 3, kInk);
  screen.commit(c);
  football(c, {sx + sw * 0.52f, sy + sh * 0.3f}, 14, 10, 2);
  c.stroke(Path::rounded_rect(sx, sy, sw, sh, 10), 3, kInk);

  label(c, "HOLD IT SIDEWAYS", {450, 858}, 62, kGold, 0.14f, 780);
  label(c, "TO PLAY", {450, 930}, 62, kGold, 0.14f, 780);
}

void paint_pause_panel(Canvas& c) {
  design(c, 800, 700);
  panel(c, 16, 56, 768, 628, 56, kPanel, 8);
  banner(c, {400, 66}, 440, 96, rgb(0x2f8cf0), 6);
  label(c, "PAUSED", {400, 62}, 64, rgb(0xffffff), 0.12f, 380);
  // Three soft wells where the buttons go, over the band of the toggles.
  for (int i = 0; i < 3; ++i) {
    float x = 150 + float(i) * 250;
    c.fill(Path::circle({x, 290}, 100), Color{0, 0, 0.1f, 0.25f});
    c.stroke(Path::circle({x, 290}, 100), 3, Color{1, 1, 1, 0.12f});
  }
}

void paint_pause_button(Canvas& c, PauseControl which) {
  design(c, 220, 220);
  switch (which) {
    // The braces are needed: a case label may not jump past the construction of the icon scope,
    // and they also end each scope within its own case.
    case PauseControl::Resume: {
      glossy_disc(c, {110, 110}, 94, rgb(0x3fcf3a), 6);
      // The play triangle's centre of mass is about 0.07 left of its origin, 3.7 units at this
      // scale; placing the origin at 116 brings it to roughly 112, close to the disc's centre.
      IconScope s(c, {116, 112}, 50);
      Path t;
      t.move_to({-0.45f, -0.66f}).line_to({0.68f, 0}).line_to({-0.45f, 0.66f}).close();
      icon_fill(c, t, white_paint(), 0.1f);
      break;
    }
    case PauseControl::Restart: {
      glossy_disc(c, {110, 110}, 94, rgb(0xff8a1e), 6);
      IconScope s(c, {110, 112}, 52);
      icon_restart(c);
      break;
    }
    case PauseControl::Menu: {
      glossy_disc(c, {110, 110}, 94, rgb(0x2f8cf0), 6);
      IconScope s(c, {110, 110}, 54);
      icon_home(c);
      break;
    }
  }
}

void paint_end_panel(Canvas& c, bool win, const char* title) {
  design(c, 900, 760);
  Color body = win ? rgb(0x2a6fe0) : rgb(0x3a4566);
  if (win) {
    Layer r(c, 0, 0, 900, 760);
    rays(r.canvas, {450, 380}, 520, 20, Color{1, 0.95f, 0.6f, 0.5f}, -90);
    r.canvas.fill(Path::circle({450, 380}, 520),
                  Paint::radial({450, 380}, 450, {{0.4f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 1}}}),
                  Blend::Erase);
    r.commit(c);
  }
  panel(c, 60, 100, 780, 620, 56, body, 8);
  // The spotlight where the avatar stands.
  Vec2 o{450, 390};
  c.fill(Path::circle(o, 170), Paint::radial(o, 170, {{0, win ? rgb(0xfff3b0) : rgb(0x8a96b8)},
                                                      {1, win ? rgb(0xffb02a) : rgb(0x4a5578)}}));
  c.stroke(Path::circle(o, 170), 8, kInk);
  c.stroke(Path::circle(o, 158), 4, Color{1, 1, 1, 0.4f});
  Dice d(win ? 51 : 52);
  if (win) {
    // Confetti and stars.
    const Color cols[] = {kRed, kGold, kGreen, kSky, rgb(0xff5fa8), kWhite};
    for (int i = 0; i < 40; ++i) {
      Vec2 p{d.range(90, 810), d.range(170, 690)};
      if ((p - o).length() < 190) continue;
      float a = d.range(0, 180);
      c.fill(Path::ellipse(p, 9, 4, a), cols[d.pick(6)]);
    }
    for (Vec2 p : {Vec2{170, 260}, Vec2{730, 260}, Vec2{160, 560}, Vec2{740, 560}})
      c.fill_outlined(Path::star(p, 34, 14, 5), Paint::vertical(p.y - 34, p.y + 34,
                                                                rgb(0xfff07a), rgb(0xffa41b)),
                      4, kInk);
  } else {
    // A little rain cloud on each side.
    for (float x : {180.0f, 720.0f}) {
      Path cl;
      cl.add(Path::circle({x - 30, 280}, 30)).add(Path::circle({x + 5, 262}, 38))
          .add(Path::circle({x + 40, 282}, 28)).add(Path::rounded_rect(x - 60, 270, 130, 40, 20));
      c.fill_outlined(cl, Paint::vertical(230, 310, rgb(0xc8d0e0), rgb(0x8a94aa)), 4, kInk);
      for (int k = 0; k < 3; ++k) {
        Vec2 p{x - 30 + float(k) * 30, 340 + float(k % 2) * 20};
        c.fill_outlined(Path::ellipse(p, 6, 11), rgb(0x6fb8ff), 2, kInk);
      }
    }
  }
  banner(c, {450, 110}, 560, 120, win ? rgb(0xffb02a) : rgb(0x6a7390), 7);
  Lettering st;
  st.size = 96;
  st.max_width = 520;
  if (win) {
    st.top = rgb(0xffffff);
    st.bottom = rgb(0xfff0a0);
  } else {
    st.top = rgb(0xe8ecf5);
    st.bottom = rgb(0xa9b3cc);
  }
  lettering(c, title ? title : win ? "YOU WIN!" : "YOU LOSE", {450, 104}, st);
}

void paint_draw_panel(Canvas& c) {
  design(c, 900, 760);
  panel(c, 60, 100, 780, 620, 56, rgb(0x4a4f66), 8);
  Vec2 o{450, 390};
  c.fill(Path::circle(o, 170), Paint::radial(o, 170, {{0, rgb(0xd8dce8)}, {1, rgb(0x7a8099)}}));
  c.stroke(Path::circle(o, 170), 8, kInk);
  c.stroke(Path::circle(o, 158), 4, Color{1, 1, 1, 0.4f});
  // A level balance on each side, above the time and the opponent: the scores are even.
  for (float x : {180.0f, 720.0f}) {
    c.fill_outlined(Path::rounded_rect(x - 5, 214, 10, 70, 5), rgb(0xc8cede), 3, kInk);
    c.fill_outlined(Path::rounded_rect(x - 52, 208, 104, 12, 6), rgb(0xc8cede), 3, kInk);
    for (float dx : {-44.0f, 44.0f})
      c.fill_outlined(Path::ellipse({x + dx, 236}, 22, 8), rgb(0xffd23a), 3, kInk);
    c.fill_outlined(Path::rounded_rect(x - 30, 280, 60, 14, 7), rgb(0x9aa2ba), 3, kInk);
  }
  banner(c, {450, 110}, 560, 120, rgb(0x8a90a8), 7);
  Lettering st;
  st.size = 96;
  st.max_width = 520;
  st.top = rgb(0xffffff);
  st.bottom = rgb(0xd8dce8);
  lettering(c, "DRAW", {450, 104}, st);
}

// ----- The cup ---------------------------------------------------------------------------------

// A gold pill with the cup on its left and the word beside it, as wide as the Play button is
// tall-to-wide, so that the two read as the start panel's two ways into a match.
void paint_button_cup(Canvas& c) {
  design(c, 400, 200);
  glossy_box(c, 14, 14, 372, 168, 84, rgb(0xffb21e), 7);
  {
    IconScope s(c, {104, 98}, 54);
    icon_trophy(c);
  }
  Lettering st = button_label(88, rgb(0xfff0c8));
  st.max_width = 200;
  lettering(c, "CUP", {258, 96}, st);
}

// A padlock: a steel shackle over a gold body with a keyhole, laid over what is still shut.
void paint_padlock(Canvas& c) {
  design(c, 160, 200);
  c.fill_soft(Path::rounded_rect(24, 92, 112, 96, 22), 8, kInk.with_alpha(0.45f));
  Path shackle = Path::arc_line({80, 84}, 40, 46, 180, 360);
  shackle.line_to({120, 100});
  Path shackle_left = Path::polyline({{40, 84}, {40, 100}});
  for (const Path* p : {&shackle, &shackle_left}) {
    c.stroke(*p, 26, kInk);
    c.stroke(*p, 14, rgb(0xc8d0de));
  }
  c.fill_outlined(Path::rounded_rect(20, 84, 120, 100, 22),
                  Paint::vertical(84, 184, rgb(0xffe27a), rgb(0xf0900e)), 7, kInk);
  c.fill(Path::rounded_rect(30, 92, 100, 26, 12), Color{1, 1, 1, 0.3f});
  Path hole;
  hole.add(Path::circle({80, 126}, 13));
  hole.add(Path::polygon({{73, 130}, {87, 130}, {91, 160}, {69, 160}}));
  c.fill(hole, kInk);
}

// The cup's panel: a titled panel, its ribbon gold.
void paint_cup_panel(Canvas& c) {
  design(c, 1000, 860);
  panel(c, 16, 50, 968, 794, 56, kPanel, 8);
  banner(c, {500, 62}, 520, 92, rgb(0xffb21e), 6);
  label(c, "CUP", {500, 58}, 58, rgb(0xffffff), 0.12f, 440);
}

// One stage of the cup on its panel: a dark card with a lighter head band for the level's name.
void paint_stage_card(Canvas& c) {
  design(c, 300, 520);
  c.fill_soft(Path::rounded_rect(10, 16, 280, 496, 36), 8, kInk.with_alpha(0.4f));
  c.fill_outlined(Path::rounded_rect(10, 10, 280, 496, 36), rgb(0x14204a), 6, kInk);
  c.fill(Path::rounded_rect(20, 20, 260, 476, 28),
         Paint::vertical(20, 496, rgb(0x2a4290), rgb(0x1c2d66)));
  c.fill(Path::rounded_rect(20, 20, 260, 86, 28), Color{1, 1, 1, 0.12f});
  c.stroke(Path::rounded_rect(20, 20, 260, 476, 28), 2.5f, Color{1, 1, 1, 0.25f});
}

// The prize: the panel of a win in gold, the sunburst wider, a big cup in the spotlight and a
// laurel of stars around it.
void paint_trophy_panel(Canvas& c) {
  design(c, 900, 760);
  {
    Layer r(c, 0, 0, 900, 760);
    rays(r.canvas, {450, 370}, 560, 24, Color{1, 0.92f, 0.5f, 0.6f}, -90);
    r.canvas.fill(Path::circle({450, 370}, 560),
                  Paint::radial({450, 370}, 480, {{0.45f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 1}}}),
                  Blend::Erase);
    r.commit(c);
  }
  panel(c, 60, 100, 780, 620, 56, rgb(0xb8660e), 8);
  // A deep red cloth inside the gold rim, where the cup stands.
  c.fill(Path::rounded_rect(84, 124, 732, 572, 40),
         Paint::vertical(124, 696, rgb(0x9c1f3c), rgb(0x5a0f2a)));
  Vec2 o{450, 360};
  c.fill(Path::circle(o, 190), Paint::radial(o, 190, {{0, rgb(0xfff8d0)}, {0.7f, rgb(0xffd34a)},
                                                      {1, rgb(0xf09a1a)}}));
  c.stroke(Path::circle(o, 190), 8, kInk);
  c.stroke(Path::circle(o, 176), 4, Color{1, 1, 1, 0.5f});
  {
    IconScope s(c, {450, 372}, 150);
    icon_trophy(c);
  }
  // Two stars low in the corners, clear of the face and the score either side of the cup and of
  // the lines under it.
  for (Vec2 p : {Vec2{150, 520}, Vec2{750, 520}})
    c.fill_outlined(Path::star(p, 30, 13, 5),
                    Paint::vertical(p.y - 30, p.y + 30, rgb(0xfff07a), rgb(0xffa41b)), 4, kInk);
  Dice d(53);
  const Color cols[] = {kRed, kGold, kGreen, kSky, rgb(0xff5fa8), kWhite};
  for (int i = 0; i < 60; ++i) {
    Vec2 p{d.range(96, 804), d.range(170, 560)};
    if ((p - o).length() < 210) continue;
    c.fill(Path::ellipse(p, 10, 4, d.range(0, 180)), cols[d.pick(6)]);
  }
  banner(c, {450, 110}, 620, 124, rgb(0xffb02a), 7);
  Lettering st;
  st.size = 92;
  st.max_width = 580;
  st.top = rgb(0xffffff);
  st.bottom = rgb(0xfff0a0);
  lettering(c, "CUP WINNER!", {450, 104}, st);
}

}  // namespace art
