/*
 * Draws the shared pieces of the pictures as stacks of paint, back to front: a soft shadow or ink
 * first, then the body, then translucent highlights. Y grows downward, so shadows are offset by
 * positive y. Details of buttons, panels and banners are mostly fractions of the piece's own size
 * and scale with it. Lettering and the football are composed on a Layer of their own and committed
 * at the end, which lets Blend::Atop confine paint to what the layer already holds.
 */
#include "art/style.h"

#include <algorithm>
#include <cmath>

namespace art::style {

// The dark lip is the part of the outlined disc left uncovered by a smaller one raised 0.07 r.
// With r = 100 the face spans 97 above the centre to 83 below, leaving a rim of 3 at the top and
// 17 at the bottom.
void glossy_disc(Canvas& c, Vec2 o, float r, Color base, float outline) {
  c.fill_soft(Path::circle(o + Vec2{0, r * 0.1f}, r), r * 0.08f, kInk.with_alpha(0.35f));
  c.fill_outlined(Path::circle(o, r), darker(base, 0.32f), outline, kInk);
  c.fill(Path::circle(o - Vec2{0, r * 0.07f}, r * 0.9f),
         Paint::vertical(o.y - r, o.y + r * 0.8f, lighter(base, 0.35f), base));
  c.fill(Path::ellipse(o - Vec2{0, r * 0.5f}, r * 0.6f, r * 0.3f),
         Paint::vertical(o.y - r * 0.8f, o.y - r * 0.2f, Color{1, 1, 1, 0.6f},
                         Color{1, 1, 1, 0.04f}));
}

void glossy_box(Canvas& c, float x, float y, float w, float h, float radius, Color base,
                float outline) {
  float lip = std::min(w, h) * 0.08f;
  c.fill_soft(Path::rounded_rect(x, y + lip * 1.2f, w, h, radius), lip, kInk.with_alpha(0.35f));
  c.fill_outlined(Path::rounded_rect(x, y, w, h, radius), darker(base, 0.32f), outline, kInk);
  // The face leaves 1.1 lips uncovered below it but only 0.4 above. Its radius shrinks with the
  // inset and stops at zero, since a nearly square corner would otherwise go negative.
  c.fill(Path::rounded_rect(x + lip * 0.5f, y + lip * 0.4f, w - lip, h - lip * 1.5f,
                            std::max(0.0f, radius - lip * 0.5f)),
         Paint::vertical(y, y + h, lighter(base, 0.35f), base));
  float gh = (h - lip * 1.5f) * 0.42f;
  c.fill(Path::rounded_rect(x + lip * 1.2f, y + lip * 0.9f, w - lip * 2.4f, gh,
                            std::max(0.0f, std::min(radius - lip, gh / 2))),
         Paint::vertical(y + lip, y + lip + gh, Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 0.05f}));
}

void panel(Canvas& c, float x, float y, float w, float h, float radius, Color body,
           float outline) {
  float s = std::min(w, h);
  c.fill_soft(Path::rounded_rect(x, y + s * 0.025f, w, h, radius), s * 0.03f,
              kInk.with_alpha(0.5f));
  c.fill_outlined(Path::rounded_rect(x, y, w, h, radius), darker(body, 0.45f), outline, kInk);
  float in = s * 0.025f;
  Path inner = Path::rounded_rect(x + in, y + in * 0.6f, w - in * 2, h - in * 2.2f,
                                  std::max(0.0f, radius - in));
  c.fill(inner, Paint::radial({x + w / 2, y + h * 0.3f}, w * 0.75f, h * 0.9f,
                              {{0, lighter(body, 0.14f)}, {1, darker(body, 0.2f)}}));
  c.stroke(inner, std::max(2.0f, s * 0.008f), Color{1, 1, 1, 0.22f});
}

// Tails and folds go down first, so that the main ribbon hides the tails' inner ends, which reach
// 0.4 tail under it.
void banner(Canvas& c, Vec2 o, float w, float h, Color body, float outline) {
  float tail = h * 0.55f;
  Color deep = darker(body, 0.35f);
  for (float side : {-1.0f, 1.0f}) {
    float ex = o.x + side * (w / 2 + tail * 0.9f);
    float ix = o.x + side * (w / 2 - tail * 0.4f);
    Path t = Path::polygon({{ix, o.y - h * 0.25f}, {ex, o.y - h * 0.25f},
                            {ex - side * tail * 0.45f, o.y + h * 0.2f}, {ex, o.y + h * 0.65f},
                            {ix, o.y + h * 0.65f}});
    c.fill_outlined(t, deep, outline, kInk);
    Path fold = Path::polygon({{o.x + side * (w / 2 - tail * 0.4f), o.y + h * 0.65f},
                               {o.x + side * (w / 2), o.y + h * 0.5f},
                               {o.x + side * (w / 2), o.y + h * 0.65f}});
    c.fill_outlined(fold, darker(body, 0.6f), outline * 0.6f, kInk);
  }
  Path main;
  // A quadratic curve rises only halfway to its control point: with h = 100 the top edge goes from
  // -50 at the ends to -56 in the middle and the bottom edge from 50 to 44, so the ribbon bends at
  // an even thickness.
  main.move_to({o.x - w / 2, o.y - h / 2})
      .quad_to({o.x, o.y - h * 0.62f}, {o.x + w / 2, o.y - h / 2})
      .line_to({o.x + w / 2, o.y + h / 2})
      .quad_to({o.x, o.y + h * 0.38f}, {o.x - w / 2, o.y + h / 2})
      .close();
  c.fill_outlined(main, Paint::vertical(o.y - h / 2, o.y + h / 2, lighter(body, 0.25f), body),
                  outline, kInk);
  Path shine;
  shine.move_to({o.x - w / 2 + outline, o.y - h * 0.4f})
      .quad_to({o.x, o.y - h * 0.52f}, {o.x + w / 2 - outline, o.y - h * 0.4f})
      .line_to({o.x + w / 2 - outline, o.y - h * 0.1f})
      .quad_to({o.x, o.y - h * 0.22f}, {o.x - w / 2 + outline, o.y - h * 0.1f})
      .close();
  c.fill(shine, Color{1, 1, 1, 0.18f});
}

void lettering(Canvas& c, std::string_view text, Vec2 o, const Lettering& st) {
  float size = st.size;
  float w = text_width(text, size, st.tracking);
  // Text 600 wide with a limit of 300 is set at half size; outline and shadow shrink too, being in
  // ems. The outline is not counted, so it extends past max_width.
  if (w > st.max_width && w > 0) {
    size *= st.max_width / w;
    w = st.max_width;
  }
  float cap = cap_height(size);
  Path p = text_path(text, size, {o.x, o.y + cap / 2}, Align::Center, st.tracking);
  if (p.empty()) return;
  // cap is in drawing units; the scale in the canvas's transform turns it into the pixels
  // note_lettering takes. A line without a path has already returned and is not recorded.
  note_lettering(cap * std::hypot(c.xf.c, c.xf.d));
  float ow = st.outline * size;
  // A hard drop shadow first, then the outline, then the letters.
  Affine keep = c.xf;
  // The offset is applied ahead of the kept transform, so it is in drawing units. The transform
  // must be restored before the ink stroke, or the outline would move with the shadow.
  c.xf = Affine::translate(0, st.shadow * size).then(keep);
  c.stroke(p, ow * 2, kInk.with_alpha(0.55f));
  c.fill(p, kInk.with_alpha(0.55f));
  c.xf = keep;
  c.stroke(p, ow * 2, kInk);
  // The letters: a darker lip along their bottoms, the gradient over it shifted up a little,
  // then a glossy band across the upper half, all kept inside the letters.
  Layer fill(c, o.x - w / 2 - ow, o.y - size, w + 2 * ow, size * 2);
  Canvas& f = fill.canvas;
  Paint grad = Paint::vertical(o.y - cap / 2, o.y + cap / 2, st.top, st.bottom);
  if (st.gloss) {
    f.fill(p, darker(st.bottom, 0.35f));
    Affine k = f.xf;
    f.xf = Affine::translate(0, -size * 0.04f).then(k);
    f.fill(p, grad, Blend::Atop);
    f.xf = k;
    Path band;
    // The band runs to w on either side, twice as far as the text, so only the flatter middle of
    // its curve crosses the letters, ending 0.03 cap above the centre line there.
    band.move_to({o.x - w, o.y - cap})
        .line_to({o.x + w, o.y - cap})
        .line_to({o.x + w, o.y - cap * 0.1f})
        .quad_to({o.x, o.y + cap * 0.04f}, {o.x - w, o.y - cap * 0.1f})
        .close();
    f.fill(band, Color{1, 1, 1, 0.3f}, Blend::Atop);
  } else {
    f.fill(p, grad);
  }
  fill.commit(c);
}

void label(Canvas& c, std::string_view text, Vec2 o, float size, Color fill, float outline,
           float max_width) {
  float w = text_width(text, size);
  if (w > max_width && w > 0) size *= max_width / w;
  Path p = text_path(text, size, {o.x, o.y + cap_height(size) / 2});
  if (!p.empty()) note_lettering(cap_height(size) * std::hypot(c.xf.c, c.xf.d));
  // Stroked at double width because half of it falls inside the letters and is covered by the
  // fill: size 50 at 0.14 ems shows 7 units of ink.
  if (outline > 0) c.stroke(p, outline * size * 2, kInk);
  c.fill(p, fill);
}

void football(Canvas& c, Vec2 o, float r, float spin, float outline_px) {
  float ow = outline_px >= 0 ? outline_px : r * 0.07f;
  c.stroke(Path::circle(o, r), ow * 2, kInk);
  Layer ball(c, o.x - r, o.y - r, 2 * r, 2 * r);
  Canvas& b = ball.canvas;
  b.fill(Path::circle(o, r), Paint::radial(o - Vec2{r * 0.3f, r * 0.35f}, r * 1.5f,
                                          {{0, kWhite}, {0.6f, rgb(0xeef1f6)},
                                           {1, rgb(0xaab4c8)}}));
  Color patch = rgb(0x262a3a);
  // Five corners 72 degrees apart; the part of each offset along squash_dir is scaled by squash. 1
  // keeps the pentagon regular, 0.55 foreshortens it for patches near the rim.
  auto pent = [&](Vec2 centre, float pr, float rot, float squash_dir, float squash) {
    std::vector<Vec2> v;
    float sd = squash_dir * engine::kDegToRad;
    Vec2 ax{std::cos(sd), std::sin(sd)};
    for (int i = 0; i < 5; ++i) {
      float a = (rot + 72.0f * float(i)) * engine::kDegToRad;
      Vec2 d{std::cos(a) * pr, std::sin(a) * pr};
      float along = d.x * ax.x + d.y * ax.y;
      d = d - ax * (along * (1 - squash));
      v.push_back(centre + d);
    }
    return v;
  };
  std::vector<Vec2> mid = pent(o, r * 0.34f, spin - 90, 0, 1);
  Color seam = rgb(0x5a6072);
  // Corner i of mid lies at angle a, so its seam runs straight outward from 0.34 r to 0.7 r. The
  // outer patches sit 36 degrees on, midway between seams, with ao + 180 pointing a corner at the
  // centre.
  for (int i = 0; i < 5; ++i) {
    float a = spin - 90 + 72.0f * float(i);
    float ar = a * engine::kDegToRad;
    Vec2 dir{std::cos(ar), std::sin(ar)};
    b.stroke(Path::polyline({mid[size_t(i)], mid[size_t(i)] + dir * (r * 0.36f)}), r * 0.035f,
             seam);
    float ao = a + 36;
    float aor = ao * engine::kDegToRad;
    Vec2 od{std::cos(aor), std::sin(aor)};
    Vec2 oc = o + od * (r * 0.9f);
    b.fill(Path::polygon(pent(oc, r * 0.33f, ao + 180, ao, 0.55f)), patch);
  }
  b.fill(Path::polygon(mid), patch);
  // Form shading and a highlight, over the patches too.
  b.fill(Path::circle(o, r), Paint::radial(o - Vec2{r * 0.25f, r * 0.3f}, r * 1.35f,
                                          {{0.55f, Color{0.1f, 0.12f, 0.25f, 0}},
                                           {1, Color{0.1f, 0.12f, 0.25f, 0.45f}}}),
         Blend::Atop);
  b.fill_soft(Path::ellipse(o - Vec2{r * 0.35f, r * 0.45f}, r * 0.32f, r * 0.2f, -30),
              r * 0.08f, Color{1, 1, 1, 0.75f}, Blend::Atop);
  ball.commit(c);
}

// Each wedge fills half its step: a count of 18 gives 20 degree steps, 10 painted and 10 left
// showing what lies beneath. A count of zero draws no wedges.
void rays(Canvas& c, Vec2 o, float r, int count, Color a, float twist) {
  Path p;
  for (int i = 0; i < count; ++i) {
    float a0 = twist + 360.0f * float(i) / float(count);
    float a1 = a0 + 180.0f / float(count);
    float r0 = a0 * engine::kDegToRad, r1 = a1 * engine::kDegToRad;
    p.move_to(o)
        .line_to(o + Vec2{std::cos(r0), std::sin(r0)} * r)
        .line_to(o + Vec2{std::cos(r1), std::sin(r1)} * r)
        .close();
  }
  c.fill(p, a);
}

}  // namespace art::style
