// The characters: big round heads with one face per state, and their portraits.
//
// A head is drawn in its own units: the head's circle has radius 1 about the origin, y down.
// The characters look slightly to the right: the eyes, nose and mouth sit right of centre and
// the near ear shows on the left.
#include "art/faces.h"

#include <cmath>

#include "art/style.h"

namespace art {

using style::kInk;

namespace {

// Paints the cartoon heads out of vector shapes in a space where the skull is a circle of radius
// 1. A table row gives a character's colours and hair style, and an index that wraps round picks
// the row. The layers go down from back to front: rear hair, ear and skull, then the features of
// one expression, then the front hair, so the call order is what creates depth. The entry points
// set the canvas transform that maps head units to pixels; the drawing helpers work in head units
// and leave that transform alone. Eyes and mouths are built on temporary layers, so that lids,
// irises, teeth and tongues stay inside their outlines.
enum class Hair { Quiff, Puff, Spikes, Bald, Bob };

// One character's colours and traits. The rows of kLooks fill it by position, so a field that is
// moved or inserted shifts the values in those rows.
struct Look {
  const char* name;
  Color skin;
  Color hair;
  Color iris;
  // Besides the shirt itself, this is the character's main colour: it feeds avatar_color, the
  // motion trail, the portrait's badge and the sweatband of the Bald style.
  Color shirt;
  // Read by two styles: Puff paints its headband with it, and Bald uses it for the stripe along
  // the shirt-coloured sweatband.
  Color band;  // headband; alpha 0 for none
  Hair style;
  bool freckles = false;
  bool beard = false;
  float fire_hue = 0;
};

// A row's position is the avatar's index, so reordering the rows changes which character a given
// index draws.
const Look kLooks[] = {
    {"Rico", rgb(0xe9b07f), rgb(0x2a1d1a), rgb(0x6b3d1f), rgb(0xe8362e), {0, 0, 0, 0},
     Hair::Quiff, false, false, 0},
    {"Zara", rgb(0x8d5a3b), rgb(0x3a2216), rgb(0x4a2a14), rgb(0x9b4dff), rgb(0xffcf2e),
     Hair::Puff, false, false, 250},
    {"Finn", rgb(0xf7d0b0), rgb(0xe8742a), rgb(0x3f8f3a), rgb(0x2fbf4a), {0, 0, 0, 0},
     Hair::Spikes, true, false, 110},
    {"Bruno", rgb(0xc98d62), rgb(0x3a2316), rgb(0x3a2a1c), rgb(0x1f7ae0), rgb(0xffffff),
     Hair::Bald, false, true, 200},
    {"Kiko", rgb(0xf2c7a0), rgb(0xff5fa8), rgb(0x2d3f8f), rgb(0xffa41b), {0, 0, 0, 0},
     Hair::Bob, false, false, 320},
};
// Derived from the table, so a new row is picked up by avatar_count() and by the wrap in look()
// without another edit.
constexpr int kLookCount = int(sizeof kLooks / sizeof kLooks[0]);

// draw_face makes one unit 108 pixels in a 256-pixel picture, so this outline is about 5.4 pixels
// wide there.
constexpr float kOutline = 0.05f;  // the head's outline, in head units
constexpr float kLine = 0.038f;    // lines of the features

Color shade(Color c, float t) { return darker(c, t); }

// The light sits at the upper left. The skull's farthest point lies about 1.497 from that centre,
// just short of the 1.55 radius, so the darkest tone is nearly reached at the lower right rim. The
// gradient is fixed in head space, not to the shape being filled, so the eyelids take the same
// tones as the skin round them.
Paint skin_paint(const Look& l) {
  return Paint::radial({-0.32f, -0.38f}, 1.55f,
                       {{0, lighter(l.skin, 0.22f)}, {0.5f, l.skin}, {1, shade(l.skin, 0.28f)}});
}

// `top` and `bottom` are the heights in head units where the gradient starts and ends. Each piece
// of hair passes its own span, so a short fringe still runs from light to dark.
Paint hair_paint(const Look& l, float top, float bottom) {
  return Paint::linear({-0.4f, top}, {0.3f, bottom},
                       {{0, lighter(l.hair, 0.28f)}, {0.55f, l.hair}, {1, shade(l.hair, 0.3f)}});
}

// ----- Hair -----------------------------------------------------------------------------------

// Hair that shows behind the head (drawn before the head).
void back_hair(Canvas& c, const Look& l) {
  // Only Puff and Bob have hair behind the skull; the other styles draw nothing here.
  if (l.style == Hair::Puff) {
    // A big cloud of curls around the top half of the head.
    Path cloud;
    // Each row is a circle: centre x, centre y, radius. The first nine follow the rim, and the two
    // large ones at the end fill the middle of the cloud.
    const float pts[][3] = {{-0.86f, 0.0f, 0.25f},   {-0.86f, -0.42f, 0.27f},
                            {-0.76f, -0.76f, 0.3f},  {-0.4f, -0.84f, 0.27f},
                            {0.0f, -0.84f, 0.27f},   {0.4f, -0.84f, 0.27f},
                            {0.76f, -0.76f, 0.3f},   {0.88f, -0.42f, 0.27f},
                            {0.9f, -0.08f, 0.21f},   {-0.4f, -0.55f, 0.45f},
                            {0.3f, -0.55f, 0.45f}};
    // All the circles go into one path, so a single gradient runs across the whole cloud instead
    // of starting again in each puff.
    for (auto& p : pts) cloud.add(Path::circle({p[0], p[1]}, p[2]));
    c.fill_outlined(cloud, hair_paint(l, -1.4f, 0.2f), kOutline, kInk);
    // Curl marks.
    const float curls[][2] = {{-0.85f, -0.55f}, {-0.55f, -0.86f}, {0.05f, -0.9f},
                              {0.6f, -0.84f}, {-0.92f, -0.15f}, {0.92f, -0.3f}};
    for (auto& p : curls)
      c.stroke(Path::arc_line({p[0], p[1]}, 0.11f, 0.09f, 200, 330), 0.03f,
               lighter(l.hair, 0.3f));
  } else if (l.style == Hair::Bob) {
    // The bob falls to the jaw on both sides.
    Path bob = Path::smooth_closed({{-1.08f, 0.45f}, {-1.1f, -0.2f}, {-0.85f, -0.82f},
                                    {-0.3f, -1.06f}, {0.35f, -1.05f}, {0.85f, -0.8f},
                                    {1.08f, -0.25f}, {1.06f, 0.38f}, {0.75f, 0.5f},
                                    {0.0f, 0.2f}, {-0.75f, 0.55f}});
    // The shape is a solid mass across the whole head. The skull, drawn later, covers its middle
    // and leaves the hair at the top and sides.
    c.fill_outlined(bob, hair_paint(l, -1.1f, 0.6f), kOutline, kInk);
  }
}

// Hair over the head (drawn after the face).
void front_hair(Canvas& c, const Look& l) {
  // There is no default branch: a style added to Hair without a case here gets no front hair.
  switch (l.style) {
    case Hair::Quiff: {
      // A cap of hair with a tall swept quiff at the front.
      Path cap = Path::smooth_closed({{-0.97f, -0.02f}, {-1.02f, -0.4f}, {-0.86f, -0.78f},
                                      {-0.5f, -1.02f}, {-0.05f, -1.06f}, {0.3f, -1.12f},
                                      {0.68f, -1.08f}, {0.92f, -0.86f}, {0.86f, -0.62f},
                                      {0.62f, -0.68f}, {0.46f, -0.56f}, {0.12f, -0.6f},
                                      {-0.3f, -0.58f}, {-0.62f, -0.42f}, {-0.74f, -0.06f}});
      c.fill_outlined(cap, hair_paint(l, -1.2f, -0.3f), kOutline, kInk);
      // The quiff itself: a wave swept up and back from the forehead.
      Path wave = Path::smooth_closed({{0.02f, -0.62f}, {0.1f, -0.92f}, {0.42f, -1.1f},
                                       {0.78f, -1.06f}, {0.95f, -0.82f}, {0.86f, -0.6f},
                                       {0.7f, -0.72f}, {0.5f, -0.8f}, {0.3f, -0.66f}});
      // Laid over the cap with the thinner feature line and a lighter gradient, so the wave stands
      // out from hair of the same colour.
      c.fill_outlined(wave, Paint::linear({0.1f, -1.1f}, {0.8f, -0.6f},
                                          {{0, lighter(l.hair, 0.35f)}, {1, l.hair}}),
                      kLine, kInk);
      c.stroke(Path::smooth_open({{0.22f, -0.84f}, {0.5f, -0.98f}, {0.8f, -0.92f}}), 0.03f,
               lighter(l.hair, 0.55f));
      // Strands and a shine.
      c.stroke(Path::smooth_open({{-0.35f, -0.85f}, {0.1f, -0.98f}, {0.55f, -0.98f}}), 0.035f,
               lighter(l.hair, 0.35f));
      c.stroke(Path::smooth_open({{-0.6f, -0.66f}, {-0.2f, -0.8f}, {0.3f, -0.8f}}), 0.03f,
               shade(l.hair, 0.5f));
      c.fill(Path::ellipse({-0.45f, -0.82f}, 0.22f, 0.07f, -25), Color{1, 1, 1, 0.25f});
      break;
    }
    case Hair::Puff: {
      // The hairline over the forehead, bumpy, and a headband.
      Path fringe;
      fringe.add(Path::smooth_closed({{-0.96f, -0.3f}, {-0.8f, -0.8f}, {0.0f, -1.02f},
                                      {0.8f, -0.8f}, {0.97f, -0.3f}, {0.7f, -0.48f},
                                      {0.45f, -0.42f}, {0.2f, -0.5f}, {-0.1f, -0.44f},
                                      {-0.4f, -0.5f}, {-0.7f, -0.38f}}));
      c.fill_outlined(fringe, hair_paint(l, -1.1f, -0.3f), kOutline, kInk);
      Path band = Path::smooth_closed({{-0.98f, -0.45f}, {-0.5f, -0.74f}, {0.1f, -0.82f},
                                       {0.7f, -0.72f}, {0.99f, -0.48f}, {0.95f, -0.3f},
                                       {0.62f, -0.54f}, {0.1f, -0.63f}, {-0.5f, -0.56f},
                                       {-0.95f, -0.28f}});
      // The band goes on after the fringe, so it lies across the hair and leaves the fringe's
      // lower points showing beneath it.
      c.fill_outlined(band, Paint::vertical(-0.8f, -0.4f, lighter(l.band, 0.3f), l.band),
                      kLine, kInk);
      c.stroke(Path::smooth_open({{-0.6f, -0.62f}, {0.1f, -0.73f}, {0.65f, -0.63f}}), 0.03f,
               Color{1, 1, 1, 0.45f});
      break;
    }
    case Hair::Spikes: {
      // Messy spikes all over the top, a pointed fringe.
      std::vector<Vec2> v = {{-0.98f, -0.1f}, {-1.1f, -0.42f}, {-0.92f, -0.55f},
                             {-1.04f, -0.8f}, {-0.72f, -0.82f}, {-0.66f, -1.06f},
                             {-0.42f, -0.95f}, {-0.22f, -1.12f}, {-0.02f, -0.98f},
                             {0.25f, -1.12f}, {0.38f, -0.94f}, {0.68f, -1.02f},
                             {0.7f, -0.8f}, {0.98f, -0.78f}, {0.86f, -0.56f},
                             {0.62f, -0.62f}, {0.5f, -0.4f}, {0.36f, -0.6f},
                             {0.12f, -0.42f}, {0.0f, -0.62f}, {-0.24f, -0.44f},
                             {-0.36f, -0.64f}, {-0.6f, -0.44f}, {-0.7f, -0.1f}};
      Path spikes;
      size_t n = v.size();
      // Each corner becomes a curve from the middle of the edge before it to the middle of the
      // edge after it, with the corner as control point. For i = 0 that runs from (-0.84, -0.1) to
      // (-1.04, -0.26), pulled toward (-0.98, -0.1) without touching it.
      for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: with 24
        // points, i = 0 gives 23, the last point.
        Vec2 a = (v[i] + v[(i + n - 1) % n]) * 0.5f, b = (v[i] + v[(i + 1) % n]) * 0.5f;
        // Only the first point has to open the path. After that, `a` equals the previous curve's
        // end `b`, so the line has no length and the curves join up.
        if (i == 0) spikes.move_to(a); else spikes.line_to(a);
        // Points are kept fairly sharp: the curve hugs each corner.
        spikes.quad_to(v[i], b);
      }
      spikes.close();
      c.fill_outlined(spikes, hair_paint(l, -1.2f, -0.3f), kOutline, kInk);
      c.stroke(Path::polyline({{-0.5f, -0.78f}, {-0.3f, -0.88f}}), 0.035f,
               lighter(l.hair, 0.4f));
      c.stroke(Path::polyline({{0.1f, -0.82f}, {0.3f, -0.9f}}), 0.035f, lighter(l.hair, 0.4f));
      c.stroke(Path::polyline({{-0.8f, -0.45f}, {-0.85f, -0.65f}}), 0.035f,
               shade(l.hair, 0.35f));
      break;
    }
    case Hair::Bald: {
      // A shine on the scalp and a sweatband.
      c.fill_soft(Path::ellipse({-0.35f, -0.72f}, 0.3f, 0.12f, -28), 0.04f,
                  Color{1, 1, 1, 0.5f});
      Path band = Path::smooth_closed({{-1.0f, -0.42f}, {-0.5f, -0.7f}, {0.1f, -0.78f},
                                       {0.7f, -0.68f}, {1.0f, -0.4f}, {0.97f, -0.2f},
                                       {0.62f, -0.46f}, {0.1f, -0.55f}, {-0.5f, -0.47f},
                                       {-0.98f, -0.22f}});
      // The sweatband takes the shirt's colour; the separate `band` colour is the stripe stroked
      // along its middle just below.
      c.fill_outlined(band, Paint::vertical(-0.75f, -0.3f, lighter(l.shirt, 0.25f), l.shirt),
                      kLine, kInk);
      c.stroke(Path::smooth_open({{-0.9f, -0.36f}, {-0.5f, -0.59f}, {0.1f, -0.665f},
                                  {0.66f, -0.57f}, {0.96f, -0.33f}}),
               0.06f, l.band);
      break;
    }
    case Hair::Bob: {
      // A straight fringe cut across the forehead.
      Path fringe;
      // The outline goes over the top of the head from left to right and ends at the right temple,
      // which is why the tips that follow are listed from right to left.
      fringe.move_to({-0.78f, -0.05f})
          .cubic_to({-1.0f, -0.2f}, {-1.0f, -0.65f}, {-0.6f, -0.95f})
          .cubic_to({-0.25f, -1.1f}, {0.45f, -1.08f}, {0.75f, -0.84f})
          .cubic_to({0.95f, -0.68f}, {1.0f, -0.45f}, {0.95f, -0.36f});
      // Bangs: the lower edge in little points.
      const float tips[][2] = {{0.78f, -0.4f}, {0.6f, -0.34f}, {0.42f, -0.44f}, {0.24f, -0.36f},
                               {0.06f, -0.46f}, {-0.12f, -0.38f}, {-0.3f, -0.48f},
                               {-0.48f, -0.4f}, {-0.64f, -0.42f}};
      // The bound must match the number of rows in `tips`. The last dent lands at (-0.73, -0.48),
      // from where close() runs back to the starting point at the left temple.
      for (int i = 0; i < 9; ++i) {
        Vec2 t{tips[i][0], tips[i][1]};
        // The notch after a tip lies 0.09 further left, and its depth alternates between 0.06 and
        // 0.1 so the fringe looks hand cut. Tip 0 at (0.78, -0.4) gives a notch at (0.69, -0.46).
        Vec2 dent = t + Vec2{-0.09f, i % 2 ? -0.1f : -0.06f};
        fringe.quad_to(t + Vec2{0.04f, -0.02f}, t).quad_to(t + Vec2{-0.03f, -0.04f}, dent);
      }
      fringe.close();
      c.fill_outlined(fringe, hair_paint(l, -1.1f, -0.3f), kOutline, kInk);
      c.stroke(Path::smooth_open({{-0.55f, -0.78f}, {0.0f, -0.88f}, {0.5f, -0.78f}}), 0.04f,
               Color{1, 1, 1, 0.35f});
      c.stroke(Path::polyline({{0.15f, -0.44f}, {0.2f, -0.62f}}), 0.025f, shade(l.hair, 0.35f));
      c.stroke(Path::polyline({{-0.25f, -0.48f}, {-0.25f, -0.66f}}), 0.025f,
               shade(l.hair, 0.35f));
      // A hair clip.
      c.fill_outlined(Path::star({0.62f, -0.62f}, 0.13f, 0.06f, 5, -80), style::kGold, 0.025f,
                      kInk);
      break;
    }
  }
}

// ----- Features -------------------------------------------------------------------------------

struct EyeShape {
  Vec2 centre;
  float rx, ry;
};

// The near eye is a little larger than the far one, which helps turn the face to the right.
// tears() also takes its horizontal positions from these two centres.
const EyeShape kNear{{-0.1f, -0.1f}, 0.19f, 0.23f};
const EyeShape kFar{{0.42f, -0.1f}, 0.16f, 0.22f};

// features() fills this by position as {look, lid, tilt, lower, pupil, wet}, leaving trailing
// fields at their defaults, so the field order matters.
struct OpenEye {
  Vec2 look{0.35f, 0.0f};  // where the pupil sits, as a share of the eye's radii
  float lid = 0.12f;       // share of the eye covered from the top
  float lid_tilt = 0;      // degrees; positive lowers the lid toward the face's middle
  float lower = 0;         // share covered from the bottom (a squint)
  float pupil = 1;         // pupil size
  bool wet = false;        // extra highlights (tears)
};

// The eye is built on its own layer, so that painting Atop limits the iris, highlights and lids to
// the eye already there instead of to the whole head.
void open_eye(Canvas& c, const Look& l, const EyeShape& e, const OpenEye& o, float side) {
  Path white = Path::ellipse(e.centre, e.rx, e.ry);
  // The box reaches half a radius past the eye on each side: at least 0.08, against the 0.038 of
  // ink that lies outside the white.
  Layer layer(c, e.centre.x - e.rx * 1.5f, e.centre.y - e.ry * 1.5f, e.rx * 3, e.ry * 3);
  Canvas& lc = layer.canvas;
  // Stroked at double width before the white goes on: the fill then covers the inner half and
  // leaves one kLine of ink outside the eye.
  lc.stroke(white, kLine * 2, kInk);
  lc.fill(white, Paint::vertical(e.centre.y - e.ry, e.centre.y + e.ry, rgb(0xffffff),
                                 rgb(0xdfe6f0)));
  // The look is scaled down so the iris stays near the middle. For the near eye, a look of (0.4,
  // 0.05) moves it by about (0.042, 0.006).
  Vec2 pc = e.centre + Vec2{o.look.x * e.rx * 0.55f, o.look.y * e.ry * 0.5f};
  // Both radii of the iris come from the eye's width, so it stays nearly round in a tall eye. The
  // near eye gives about 0.118, or 0.135 with a pupil of 1.15.
  float ir = e.rx * 0.62f * o.pupil;
  lc.fill(Path::ellipse(pc, ir, ir * 1.12f),
          Paint::vertical(pc.y - ir, pc.y + ir, shade(l.iris, 0.3f), lighter(l.iris, 0.3f)),
          Blend::Atop);
  lc.fill(Path::ellipse(pc, ir * 0.58f, ir * 0.66f), rgb(0x0d0b14), Blend::Atop);
  lc.fill(Path::circle(pc + Vec2{-ir * 0.35f, -ir * 0.45f}, ir * 0.32f), Color{1, 1, 1, 0.95f},
          Blend::Atop);
  lc.fill(Path::circle(pc + Vec2{ir * 0.35f, ir * 0.4f}, ir * 0.14f), Color{1, 1, 1, 0.8f},
          Blend::Atop);
  // A pale blue pool over the lower part of the iris, painted after the highlights so that it
  // tints them where they overlap.
  if (o.wet) {
    lc.fill(Path::ellipse(pc + Vec2{0, ir * 0.9f}, e.rx * 0.8f, e.ry * 0.22f),
            Color{0.6f, 0.85f, 1, 0.55f}, Blend::Atop);
  }
  // Lids: skin over the top (and bottom), with an ink line along their edges.
  auto lid = [&](float share, float tilt, bool top) {
    // A share of zero leaves the lid out altogether; otherwise its ink line would still be drawn
    // along the eye's rim.
    if (share <= 0) return;
    // The share is measured along the full height of the eye. A top lid of 0.18 on the near eye
    // puts the edge at -0.33 + 0.46 * 0.18, about -0.247.
    float y = top ? e.centre.y - e.ry + 2 * e.ry * share : e.centre.y + e.ry - 2 * e.ry * share;
    // With `side` at 1, a positive tilt lowers the right end of the lid, since y points down. Both
    // eyes are drawn with side 1, so the callers mirror the expression by sign: +6 for the near
    // eye and -6 for the far one both drop toward the nose.
    float t = std::tan(tilt * engine::kDegToRad) * side;
    // The ends lie 1.6 radii out, beyond the inked outline, so the ends of a tilted lid don't
    // show.
    float x0 = e.centre.x - e.rx * 1.6f, x1 = e.centre.x + e.rx * 1.6f;
    float y0 = y - t * e.rx * 1.6f, y1 = y + t * e.rx * 1.6f;
    float far = top ? e.centre.y - e.ry * 2 : e.centre.y + e.ry * 2;
    Path cover = Path::polygon({{x0, far}, {x1, far}, {x1, y1}, {x0, y0}});
    // This covers the ink outline above the edge as well as the white, so the closed part merges
    // with the face and the line drawn next becomes the eye's new rim.
    lc.fill(cover, skin_paint(l), Blend::Atop);
    // The line gets a layer of its own because the clip that follows must trim the line alone, not
    // the eye already painted on the outer layer.
    Layer edge(lc, x0, std::min(y0, y1) - 0.1f, x1 - x0, std::fabs(y1 - y0) + 0.2f);
    edge.canvas.stroke(Path::polyline({{x0, y0}, {x1, y1}}), kLine * 2.2f, kInk);
    // Keep the lid line inside the eye's outline.
    edge.canvas.clip(Path::ellipse(e.centre, e.rx + kLine, e.ry + kLine));
    edge.commit(lc);
  };
  lid(o.lid, o.lid_tilt, true);
  // The lower lid leans the other way at under a third of the angle: a tilt of 6 degrees becomes
  // -1.8.
  lid(o.lower, -o.lid_tilt * 0.3f, false);
  layer.commit(c);
}

// With y down, angles between 180 and 360 trace the upper half of an ellipse and those between 0
// and 180 the lower half. That is the only difference between the smiling arch and the drooping
// line.
void closed_arc(Canvas& c, const EyeShape& e, bool happy) {
  // Happy: an arch (^); otherwise a drooping lid line with lashes.
  if (happy) {
    c.stroke(Path::arc_line(e.centre + Vec2{0, e.ry * 0.35f}, e.rx * 0.95f, e.ry * 0.75f, 195,
                            345),
             kLine * 2.4f, kInk);
  } else {
    c.stroke(Path::arc_line(e.centre + Vec2{0, -e.ry * 0.1f}, e.rx * 1.0f, e.ry * 0.45f, 15,
                            165),
             kLine * 2.4f, kInk);
  }
}

// `side` is 1 for the near eye and -1 for the far one, which flips the chevron. The near eye opens
// at x = -0.29 and has its point at 0.052; the far one opens at 0.58 and points at 0.292.
void squeezed(Canvas& c, const EyeShape& e, float side) {
  // A chevron pointing at the middle of the face: > <.
  float w = e.rx * 1.0f, h = e.ry * 0.7f;
  Vec2 o = e.centre;
  c.stroke(Path::polyline({{o.x - w * side, o.y - h}, {o.x + w * side * 0.8f, o.y},
                           {o.x - w * side, o.y + h}}),
           kLine * 2.5f, kInk);
}

// `turn` is the starting angle in degrees; features() gives the two eyes different ones so the
// spirals don't match.
void spiral_eye(Canvas& c, const EyeShape& e, float turn) {
  Path white = Path::ellipse(e.centre, e.rx, e.ry);
  c.fill_outlined(white, rgb(0xffffff), kLine, kInk);
  Path sp;
  int n = 60;
  for (int i = 0; i <= n; ++i) {
    // The angle and the radius both grow with t: two full turns in 60 steps of 12 degrees, ending
    // at 85 percent of the eye's radii so the spiral stays clear of the outline.
    float t = float(i) / float(n);
    float a = (turn + t * 720.0f) * engine::kDegToRad;
    Vec2 p = e.centre + Vec2{std::cos(a) * e.rx * 0.85f * t, std::sin(a) * e.ry * 0.85f * t};
    if (i == 0) sp.move_to(p); else sp.line_to(p);
  }
  c.stroke(sp, kLine * 1.5f, rgb(0x6a2ab8));
}

// `bend` lifts the control point above the middle of the brow, and the curve itself rises by half
// of it. A negative bend makes the brow sag.
void brow(Canvas& c, const Look& l, Vec2 a, Vec2 b, float bend, float w = 0.075f) {
  Vec2 m = (a + b) * 0.5f + Vec2{0, -bend};
  Path p;
  p.move_to(a).quad_to(m, b);
  Color col = l.style == Hair::Bald ? shade(l.hair, 0.1f) : shade(l.hair, 0.25f);
  // These two styles get a fixed near-black brown in place of a tone taken from the hair colour.
  if (l.style == Hair::Puff || l.style == Hair::Bald) col = rgb(0x1a0f0b);
  // The wider ink stroke goes first and leaves a border of about 0.027 on either side of the
  // coloured one.
  c.stroke(p, w + kLine * 1.4f, kInk);
  c.stroke(p, w, col);
}

// Eyebrow pair: `inner` raises (+) or lowers (-) the ends near the middle of the face, `lift`
// moves both up.
void brows(Canvas& c, const Look& l, float inner, float lift, float bend = 0.05f) {
  // Up is negative y, so both values are subtracted. The sad face passes inner 0.14 and lift 0.02:
  // the outer ends sit at -0.42 and the inner ends at -0.60. The jump's inner of -0.12 brings them
  // down to -0.32 for a frown.
  Vec2 n0{-0.3f, -0.4f - lift}, n1{0.02f, -0.44f - lift - inner};
  Vec2 f0{0.3f, -0.44f - lift - inner}, f1{0.56f, -0.4f - lift};
  brow(c, l, n0, n1, bend);
  brow(c, l, f0, f1, bend, 0.065f);
}

void nose(Canvas& c, const Look& l) {
  Vec2 o{0.27f, 0.15f};
  c.fill(Path::ellipse(o, 0.11f, 0.085f), Paint::radial(o - Vec2{0.03f, 0.03f}, 0.12f,
                                                      {{0, lighter(l.skin, 0.15f)},
                                                       {1, shade(l.skin, 0.12f)}}));
  c.stroke(Path::arc_line(o, 0.11f, 0.085f, -20, 150), kLine * 1.1f, shade(l.skin, 0.55f));
  c.fill(Path::circle(o + Vec2{-0.03f, -0.03f}, 0.025f), Color{1, 1, 1, 0.6f});
}

// Must be drawn before the skull: the centre lies inside the unit circle, so the skull covers the
// inner part and only the outer rim sticks out.
void ear(Canvas& c, const Look& l) {
  Vec2 o{-0.93f, 0.1f};
  c.fill_outlined(Path::ellipse(o, 0.16f, 0.22f, -10), skin_paint(l), kOutline, kInk);
  c.stroke(Path::arc_line(o + Vec2{0.02f, 0}, 0.08f, 0.12f, 100, 290), kLine,
           shade(l.skin, 0.35f));
}

// `strength` is the opacity of the red. The faces that blush call this before drawing the eyes, so
// the colour stays beneath them.
void blush(Canvas& c, float strength = 0.45f) {
  c.fill_soft(Path::ellipse({-0.32f, 0.24f}, 0.15f, 0.08f), 0.05f,
              Color{1, 0.35f, 0.4f, strength});
  c.fill_soft(Path::ellipse({0.62f, 0.22f}, 0.11f, 0.07f), 0.05f,
              Color{1, 0.35f, 0.4f, strength});
}

void freckles(Canvas& c, const Look& l) {
  const float dots[][2] = {{-0.38f, 0.18f}, {-0.3f, 0.24f}, {-0.22f, 0.17f}, {-0.32f, 0.11f},
                           {0.56f, 0.16f},  {0.64f, 0.22f}, {0.7f, 0.14f}};
  for (auto& d : dots) c.fill(Path::circle({d[0], d[1]}, 0.022f), shade(l.skin, 0.3f));
}

// A mouth opening: dark inside, teeth along the top, a tongue at the bottom, all kept inside.
void mouth_open(Canvas& c, const Path& shape, float top, float bottom, float left, float right,
                float teeth, float tongue, bool lower_teeth = false) {
  // The bounds aren't worked out from the path: they size this layer and place the teeth and
  // tongue, so a caller that changes the shape must change them too. The 0.1 margin leaves room
  // for the outline.
  Layer m(c, left - 0.1f, top - 0.1f, right - left + 0.2f, bottom - top + 0.2f);
  Canvas& mc = m.canvas;
  mc.stroke(shape, kLine * 2.2f, kInk);
  mc.fill(shape, Paint::vertical(top, bottom, rgb(0x5b1320), rgb(0x8e2233)));
  if (teeth > 0) {
    // The strip starts 0.1 above the mouth and ends at top + teeth; Atop cuts it to the shape. For
    // the normal smile that puts the lower edge at 0.38.
    Path t = Path::rect(left - 0.1f, top - 0.1f, right - left + 0.2f, 0.1f + teeth);
    mc.fill(t, rgb(0xffffff), Blend::Atop);
    mc.stroke(Path::polyline({{left, top + teeth}, {right, top + teeth}}), kLine * 0.8f,
              rgb(0xc9cfdb), Blend::Atop);
  }
  if (lower_teeth) {
    Path t = Path::rect(left - 0.1f, bottom - teeth * 0.8f, right - left + 0.2f, 0.2f);
    mc.fill(t, rgb(0xf4f4f8), Blend::Atop);
  }
  if (tongue > 0) {
    float cx = (left + right) * 0.5f + 0.04f;
    // Centred on the bottom edge, so only the upper half of the ellipse can show; `tongue` is how
    // far it rises into the mouth.
    mc.fill(Path::ellipse({cx, bottom}, (right - left) * 0.34f, tongue),
            Paint::vertical(bottom - tongue, bottom, rgb(0xff7088), rgb(0xd9435e)), Blend::Atop);
  }
  // The outline again on top so the teeth and tongue sit inside it.
  mc.stroke(shape, kLine * 2.2f, kInk, Blend::Atop);
  m.commit(c);
}

// The right corner is higher than the left, which makes the smile lopsided. The lower control
// points reach 0.66, but the curve itself bottoms out near 0.55, inside the 0.6 that the caller
// passes as the bottom.
Path smile_shape() {
  Path p;
  p.move_to({-0.14f, 0.38f})
      .cubic_to({0.02f, 0.44f}, {0.3f, 0.42f}, {0.56f, 0.3f})
      .cubic_to({0.5f, 0.56f}, {0.1f, 0.66f}, {-0.14f, 0.38f})
      .close();
  return p;
}

void beard(Canvas& c, const Look& l) {
  // A full beard from ear to ear: thin along the cheeks, full at the chin.
  Path b;
  // The outer edge follows the jaw just outside the skull, from 12 degrees through the chin to
  // 168. The second arc must run back the other way so that the two enclose a band; at their
  // lowest they reach 1.04 and 0.72.
  b.arc({0, 0}, 1.04f, 1.04f, 12, 168);
  b.arc({0.16f, 0.3f}, 0.74f, 0.42f, 168, 12);
  b.close();
  c.fill_outlined(b, hair_paint(l, 0.3f, 1.1f), kOutline * 0.8f, kInk);
  for (auto& st : {std::vector<Vec2>{{-0.62f, 0.55f}, {-0.45f, 0.72f}},
                   std::vector<Vec2>{{-0.12f, 0.86f}, {0.1f, 0.9f}},
                   std::vector<Vec2>{{0.44f, 0.84f}, {0.64f, 0.68f}}})
    c.stroke(Path::smooth_open(st), 0.03f, lighter(l.hair, 0.3f));
}

// Drawn after the mouth, unlike the beard, because it has to lie over the upper lip.
void moustache(Canvas& c, const Look& l) {
  Path m = Path::smooth_closed({{-0.2f, 0.36f}, {0.05f, 0.26f}, {0.22f, 0.3f}, {0.4f, 0.24f},
                                {0.66f, 0.32f}, {0.5f, 0.4f}, {0.22f, 0.37f}, {-0.02f, 0.42f}});
  c.fill_outlined(m, hair_paint(l, 0.2f, 0.45f), kLine, kInk);
}

void tears(Canvas& c) {
  Color water{0.45f, 0.78f, 1, 0.9f};
  // The streams start at y = 0.08, just above the lower rims of the eyes, so they must be drawn
  // after the eyes to seem to well out of them. Only their x follows the eye shapes; the heights
  // are fixed here.
  for (float x : {kNear.centre.x + 0.02f, kFar.centre.x + 0.02f}) {
    Path stream;
    stream.move_to({x - 0.06f, 0.08f})
        .cubic_to({x - 0.1f, 0.3f}, {x - 0.05f, 0.55f}, {x - 0.08f, 0.74f})
        .line_to({x + 0.05f, 0.74f})
        .cubic_to({x + 0.04f, 0.5f}, {x + 0.08f, 0.3f}, {x + 0.06f, 0.08f})
        .close();
    c.fill_outlined(stream, water, kLine * 0.7f, rgb(0x1f5f9e));
    c.fill(Path::polyline({{x - 0.02f, 0.12f}, {x - 0.04f, 0.6f}, {x, 0.6f}, {x + 0.01f, 0.12f}}),
           Color{1, 1, 1, 0.5f});
  }
  // A drop falling off the chin side.
  Path drop;
  Vec2 d{-0.42f, 0.62f};
  // From the tip, down the right side, round the bottom half of a circle and up the left side.
  drop.move_to(d + Vec2{0, -0.12f})
      .cubic_to(d + Vec2{0.03f, -0.05f}, d + Vec2{0.07f, 0}, d + Vec2{0.07f, 0.03f})
      .arc(d + Vec2{0, 0.03f}, 0.07f, 0.07f, 0, 180)
      .cubic_to(d + Vec2{-0.07f, 0}, d + Vec2{-0.03f, -0.05f}, d + Vec2{0, -0.12f})
      .close();
  c.fill_outlined(drop, water, kLine * 0.7f, rgb(0x1f5f9e));
}

void sweat(Canvas& c, Vec2 d, float s) {
  Path drop;
  drop.move_to(d + Vec2{0, -0.14f * s})
      .cubic_to(d + Vec2{0.04f * s, -0.06f * s}, d + Vec2{0.08f * s, 0},
                d + Vec2{0.08f * s, 0.03f * s})
      .arc(d + Vec2{0, 0.03f * s}, 0.08f * s, 0.08f * s, 0, 180)
      .cubic_to(d + Vec2{-0.08f * s, 0}, d + Vec2{-0.04f * s, -0.06f * s},
                d + Vec2{0, -0.14f * s})
      .close();
  c.fill_outlined(drop, Paint::vertical(d.y - 0.14f * s, d.y + 0.1f * s, rgb(0xd8f1ff),
                                        rgb(0x5cb8ff)),
                  kLine * 0.8f, rgb(0x1f5f9e));
  c.fill(Path::circle(d + Vec2{-0.03f * s, 0.0f}, 0.022f * s), Color{1, 1, 1, 0.9f});
}

// ----- The head -------------------------------------------------------------------------------

void head_base(Canvas& c, const Look& l) {
  back_hair(c, l);
  // The Bob leaves the ear out; its near lock, drawn further down, covers that side of the head.
  if (l.style != Hair::Bob) ear(c, l);
  Path head = Path::circle({0, 0}, 1);
  c.fill_outlined(head, skin_paint(l), kOutline, kInk);
  // Soft light on the forehead, a shadow under the hair line.
  c.fill_soft(Path::ellipse({-0.3f, -0.45f}, 0.4f, 0.22f, -20), 0.12f, Color{1, 1, 1, 0.22f},
              Blend::Atop);
  if (l.style == Hair::Bob) {
    // Only the near side's lock falls over the face edge; the far lock stays behind.
    Path lock = Path::smooth_closed({{-1.06f, 0.42f}, {-1.08f, -0.3f}, {-0.8f, -0.5f},
                                     {-0.74f, 0.0f}, {-0.76f, 0.5f}});
    // Drawn over the skull but before the features, so the lock overlaps the edge of the face
    // without hiding any of them.
    c.fill_outlined(lock, hair_paint(l, -0.6f, 0.6f), kOutline, kInk);
  }
}

void features(Canvas& c, const Look& l, Face f) {
  // Freckles go down first, so eyes, nose and mouth can overlap them.
  if (l.freckles) freckles(c, l);
  switch (f) {
    case Face::Normal: {
      blush(c, 0.25f);
      open_eye(c, l, kNear, {{0.4f, 0.05f}, 0.18f, 6, 0.08f}, 1);
      open_eye(c, l, kFar, {{0.45f, 0.05f}, 0.18f, -6, 0.08f}, 1);
      // One brow cocked: confident.
      brow(c, l, {-0.32f, -0.42f}, {0.02f, -0.47f}, 0.05f);
      brow(c, l, {0.3f, -0.52f}, {0.57f, -0.5f}, 0.07f, 0.065f);
      nose(c, l);
      // In every expression the beard comes before the mouth: the deeper mouths reach past its
      // inner edge and would otherwise be partly covered.
      if (l.beard) beard(c, l);
      mouth_open(c, smile_shape(), 0.3f, 0.6f, -0.14f, 0.56f, 0.08f, 0);
      if (l.beard) moustache(c, l);
      c.stroke(Path::arc_line({0.58f, 0.27f}, 0.06f, 0.06f, -80, 40), kLine, kInk);
      break;
    }
    case Face::Hit: {
      squeezed(c, kNear, 1);
      squeezed(c, kFar, -1);
      brows(c, l, 0.1f, 0.06f, -0.02f);
      nose(c, l);
      if (l.beard) beard(c, l);
      // "Ouch": a wobbly open mouth, teeth showing.
      Path m = Path::smooth_closed({{0.0f, 0.44f}, {0.12f, 0.34f}, {0.3f, 0.37f},
                                    {0.44f, 0.34f}, {0.5f, 0.48f}, {0.42f, 0.64f},
                                    {0.2f, 0.62f}, {0.04f, 0.66f}});
      mouth_open(c, m, 0.33f, 0.66f, 0.0f, 0.5f, 0.07f, 0.08f);
      // A bump and stars of pain: a red patch where the ball struck.
      c.fill_soft(Path::ellipse({-0.5f, -0.35f}, 0.2f, 0.14f), 0.06f,
                  Color{1, 0.25f, 0.25f, 0.45f});
      sweat(c, {0.8f, -0.45f}, 1.1f);
      break;
    }
    case Face::Jump: {
      blush(c, 0.2f);
      // A negative look in y turns the eyes upward, and the strong opposite tilts press both lids
      // down toward the nose for a determined stare.
      open_eye(c, l, kNear, {{0.5f, -0.35f}, 0.32f, 18, 0.1f}, 1);
      open_eye(c, l, kFar, {{0.55f, -0.35f}, 0.32f, -18, 0.1f}, 1);
      brows(c, l, -0.12f, 0.0f, 0.0f);
      nose(c, l);
      if (l.beard) beard(c, l);
      // A shout: a wide open mouth, teeth gritted at the top.
      Path m = Path::smooth_closed({{-0.1f, 0.38f}, {0.2f, 0.33f}, {0.5f, 0.36f},
                                    {0.48f, 0.56f}, {0.2f, 0.7f}, {-0.04f, 0.58f}});
      mouth_open(c, m, 0.32f, 0.7f, -0.1f, 0.52f, 0.09f, 0.1f);
      break;
    }
    case Face::Down: {
      closed_arc(c, kNear, false);
      closed_arc(c, kFar, false);
      // Creases at the eyes' corners.
      c.stroke(Path::polyline({{-0.34f, -0.16f}, {-0.42f, -0.2f}}), kLine, kInk);
      c.stroke(Path::polyline({{0.62f, -0.16f}, {0.68f, -0.2f}}), kLine, kInk);
      brows(c, l, -0.06f, -0.04f, -0.03f);
      nose(c, l);
      if (l.beard) beard(c, l);
      // Clenched teeth.
      Path m = Path::rounded_rect(-0.08f, 0.36f, 0.6f, 0.2f, 0.08f);
      // The teeth are built on a layer so that the bite line and the gaps, painted Atop, stop at
      // the rounded plate.
      Layer t(c, -0.2f, 0.25f, 0.85f, 0.45f);
      t.canvas.stroke(m, kLine * 2.2f, kInk);
      t.canvas.fill(m, rgb(0xffffff));
      t.canvas.stroke(Path::polyline({{-0.08f, 0.46f}, {0.52f, 0.46f}}), kLine * 0.9f, kInk,
                      Blend::Atop);
      // Three gaps split the plate, which runs from -0.08 to 0.52, into four teeth 0.15 wide.
      for (float x : {0.07f, 0.22f, 0.37f})
        t.canvas.stroke(Path::polyline({{x, 0.36f}, {x, 0.56f}}), kLine * 0.8f, kInk,
                        Blend::Atop);
      t.canvas.stroke(m, kLine * 2.2f, kInk, Blend::Atop);
      t.commit(c);
      break;
    }
    case Face::Sad: {
      // The tilts are the reverse of the jump's: the lids rise toward the nose and fall at the
      // outer corners.
      open_eye(c, l, kNear, {{0.2f, 0.35f}, 0.3f, -16, 0.0f, 1.15f, true}, 1);
      open_eye(c, l, kFar, {{0.25f, 0.35f}, 0.3f, 16, 0.0f, 1.15f, true}, 1);
      brows(c, l, 0.14f, 0.02f, 0.0f);
      nose(c, l);
      if (l.beard) beard(c, l);
      // The frown with a trembling lower lip.
      Path fr;
      // With y down, control points above the two ends make the line arch upward, which reads as a
      // frown.
      fr.move_to({-0.06f, 0.6f}).cubic_to({0.08f, 0.4f}, {0.36f, 0.38f}, {0.5f, 0.58f});
      c.stroke(fr, kLine * 2.6f, kInk);
      c.stroke(Path::smooth_open({{0.08f, 0.62f}, {0.22f, 0.58f}, {0.36f, 0.62f}}), kLine,
               shade(l.skin, 0.4f));
      tears(c);
      break;
    }
    case Face::Happy: {
      blush(c, 0.5f);
      closed_arc(c, kNear, true);
      closed_arc(c, kFar, true);
      brows(c, l, 0.04f, 0.1f, 0.07f);
      nose(c, l);
      if (l.beard) beard(c, l);
      // The big grin: a flat top, a deep round bottom.
      Path m;
      m.move_to({-0.2f, 0.32f})
          .cubic_to({0.05f, 0.38f}, {0.35f, 0.36f}, {0.62f, 0.26f})
          .cubic_to({0.62f, 0.62f}, {0.35f, 0.8f}, {0.15f, 0.78f})
          .cubic_to({-0.05f, 0.76f}, {-0.2f, 0.6f}, {-0.2f, 0.32f})
          .close();
      mouth_open(c, m, 0.26f, 0.8f, -0.2f, 0.62f, 0.11f, 0.12f);
      break;
    }
    case Face::Stun: {
      spiral_eye(c, kNear, 0);
      spiral_eye(c, kFar, 90);
      brow(c, l, {-0.32f, -0.44f}, {0.0f, -0.5f}, 0.08f);
      brow(c, l, {0.3f, -0.42f}, {0.56f, -0.5f}, -0.05f, 0.065f);
      nose(c, l);
      if (l.beard) beard(c, l);
      // A wavy open mouth with the tongue hanging out.
      Path m = Path::smooth_closed({{-0.06f, 0.46f}, {0.1f, 0.38f}, {0.26f, 0.44f},
                                    {0.44f, 0.38f}, {0.54f, 0.48f}, {0.3f, 0.58f},
                                    {0.1f, 0.56f}});
      // No teeth and no inner tongue: the one drawn next has to hang out past the lower lip, which
      // a tongue painted inside the mouth's layer can't do.
      mouth_open(c, m, 0.36f, 0.6f, -0.06f, 0.54f, 0.0f, 0.0f);
      Path tongue;
      tongue.move_to({0.12f, 0.52f})
          .cubic_to({0.1f, 0.7f}, {0.16f, 0.84f}, {0.26f, 0.84f})
          .cubic_to({0.38f, 0.84f}, {0.42f, 0.7f}, {0.38f, 0.52f})
          .close();
      c.fill_outlined(tongue, Paint::vertical(0.5f, 0.85f, rgb(0xff7d92), rgb(0xe04764)),
                      kLine, kInk);
      c.stroke(Path::polyline({{0.26f, 0.58f}, {0.26f, 0.72f}}), kLine * 0.8f, rgb(0xb8304a));
      break;
    }
    // Not an expression: it leaves the head and hair without eyes, nose or mouth.
    case Face::Count:
      break;
  }
}

// Expects the canvas transform to map head units already. The front hair comes last so that
// fringes and bands can overlap the brows and the forehead.
void draw_head(Canvas& c, const Look& l, Face f) {
  head_base(c, l);
  features(c, l, f);
  front_hair(c, l);
}

// The second remainder brings negative indices into range, as C++ keeps the sign of the dividend.
// With five looks, -1 gives 4 and 7 gives 2.
const Look& look(int i) { return kLooks[((i % kLookCount) + kLookCount) % kLookCount]; }

}  // namespace

int avatar_count() { return kLookCount; }
const char* avatar_name(int i) { return look(i).name; }
Color avatar_color(int i) { return look(i).shirt; }
float avatar_fire_hue(int i) { return look(i).fire_hue; }

// Fades from a light, nearly solid tone at the head to nothing at the tail. The last stop keeps
// the shirt's colour at zero opacity, so the tail thins out without shifting toward another hue.
engine::Gradient avatar_trail(int i) {
  Color s = look(i).shirt;
  engine::Gradient g;
  g.add(0, lighter(s, 0.35f).with_alpha(0.85f));
  g.add(0.5f, s.with_alpha(0.45f));
  g.add(1, s.with_alpha(0));
  return g;
}

// Draws into the square of side `size` whose top left corner is (x, y), on top of whatever
// transform the caller has set, and puts that transform back at the end.
void draw_face(Canvas& c, int avatar, Face f, float x, float y, float size, bool mirror) {
  const Look& l = look(avatar);
  // In a 256-pixel square the skull's radius is 108, leaving 20 pixels round it. The tallest hair
  // points, at 1.12 units, reach 121 of the 128 available.
  float s = size * 108.0f / 256.0f;
  // A negative x scale flips the head about its own centre, because the scaling comes before the
  // move into place.
  Affine base = Affine::scaling(mirror ? -s : s, s).then(
      Affine::translate(x + size / 2, y + size / 2));
  // The squash comes first, in head units, with the chin at y = 1 as the fixed point: the crown
  // drops from -1 to -0.74 while the sides spread to 1.07.
  if (f == Face::Down) {
    // Squashed flat on landing, resting on the same bottom point.
    base = Affine::scaling_about({0, 1}, 1.07f, 0.87f).then(base);
  }
  Affine keep = c.xf;
  c.xf = base.then(keep);
  draw_head(c, l, f);
  c.xf = keep;
}

// Fills the canvas by its width alone, so it expects a square one. Any earlier transform is
// dropped, and the canvas is left with the identity.
void paint_face(Canvas& c, int avatar, Face f) {
  c.xf = {};
  draw_face(c, avatar, f, 0, 0, float(c.width()), false);
}

void paint_portrait(Canvas& c, int avatar) {
  const Look& l = look(avatar);
  float w = float(c.width());
  // The badge is laid out on a 256 by 256 grid, and this scales it to the canvas's width.
  Affine px = Affine::scaling(w / 256.0f);
  c.xf = px;
  Vec2 o{128, 128};
  // A badge: the character's colour behind, with rays.
  c.fill(Path::circle(o, 124), Paint::radial({128, 90}, 140, {{0, lighter(l.shirt, 0.45f)},
                                                              {1, darker(l.shirt, 0.25f)}}));
  // The rays are longer than the badge's radius and spill past it; the circular clip near the end
  // trims them along with the shoulders.
  Layer rays(c, 0, 0, 256, 256);
  style::rays(rays.canvas, {128, 100}, 200, 14, Color{1, 1, 1, 0.12f}, -90);
  rays.commit(c);
  // Shoulders in the shirt, with a collar.
  Path body = Path::smooth_closed({{20, 270}, {34, 214}, {80, 190}, {176, 190}, {222, 214},
                                   {236, 270}});
  c.fill_outlined(body, Paint::vertical(190, 256, lighter(l.shirt, 0.2f), darker(l.shirt, 0.2f)),
                  5, kInk);
  Path collar = Path::polygon({{96, 192}, {128, 232}, {160, 192}, {146, 190}, {128, 212},
                               {110, 190}});
  c.fill_outlined(collar, style::kWhite, 3, kInk);
  c.stroke(Path::polyline({{60, 222}, {70, 256}}), 6, Color{1, 1, 1, 0.35f});
  c.stroke(Path::polyline({{196, 222}, {186, 256}}), 6, Color{1, 1, 1, 0.35f});
  // The head, a little smaller, over the shoulders.
  c.xf = Affine::scaling(72).then(Affine::translate(128, 108)).then(px);
  // One head unit is 72 grid units here and the centre is at (128, 108), so the skull runs from y
  // = 36 to 180, just above the collar.
  draw_head(c, l, Face::Normal);
  // Back to the grid before clipping: the badge's radius of 124 is in grid units and would be far
  // too large in head units.
  c.xf = px;
  c.clip(Path::circle(o, 124));
  // The ring spans radii 119.5 to 124.5, so it covers the edge the clip has just cut.
  c.stroke(Path::circle(o, 122), 5, kInk.with_alpha(0.8f));
  c.xf = {};
}

}  // namespace art
