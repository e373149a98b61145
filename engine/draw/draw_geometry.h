// Flat geometry the SDL drawing is built from, kept free of SDL types so that it can be checked
// on its own: textured parallelograms split where their picture repeats, the fan of a radial
// fill, and the placement of pictures inside rectangles.
//
// Positions here are whatever 2D space the caller works in (the drawing uses frame pixels with
// y upward); texture coordinates have u to the right and v upward, v = 0 at the bottom of the
// picture, as in Material.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

// Whole pixels x0 <= x < x1, y0 <= y < y1 of a frame, rows downward.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  PixelRect intersect(const PixelRect& o) const;
  // The box around both; an empty one adds nothing.
  PixelRect unite(const PixelRect& o) const;
  bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
  bool operator==(const PixelRect&) const = default;
};

struct TexVertex {
  Vec2 position;
  Vec2 uv;
};

// Texture coordinates across a quad: u runs u0..u1 along its first edge, v runs v0..v1 along
// its second. Either may run backwards (a mirrored picture).
struct UvSpan {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A parallelogram: origin + s * edge_s + t * edge_t for s, t in 0..1.
struct Parallelogram {
  Vec2 origin;
  Vec2 edge_s;
  Vec2 edge_t;

  Vec2 at(float s, float t) const { return origin + edge_s * s + edge_t * t; }
};

// The smallest upright box around the parallelogram origin + s * edge_s + t * edge_t.
struct Extent {
  float x0, y0, x1, y1;
};
inline Extent extent_of(Vec2 origin, Vec2 edge_s, Vec2 edge_t) {
  Extent e{origin.x, origin.y, origin.x, origin.y};
  for (Vec2 p : {origin + edge_s, origin + edge_t, origin + edge_s + edge_t}) {
    e.x0 = p.x < e.x0 ? p.x : e.x0;
    e.x1 = p.x > e.x1 ? p.x : e.x1;
    e.y0 = p.y < e.y0 ? p.y : e.y0;
    e.y1 = p.y > e.y1 ? p.y : e.y1;
  }
  return e;
}

// Most pieces one quad is split into; a picture scaled down so far that it would repeat more
// often is drawn with fewer, stretched copies (the detail would be finer than a pixel anyway).
inline constexpr int kMaxTilesPerAxis = 64;

// Appends the quad as pieces of 4 vertices each (in the order (0,0), (1,0), (1,1), (0,1) of the
// piece), each with texture coordinates inside one copy of the picture (0..1). With Repeat
// the picture tiles: the quad is cut where u or v crosses a whole number. With Clamp the parts
// outside 0..1 stretch the edge of the picture. Returns the number of pieces appended.
int split_textured_quad(const Parallelogram& quad, UvSpan uv, WrapMode wrap,
                        std::vector<TexVertex>& out);

// A radial fill of `amount` (0..1) over the unit square, clockwise from the top (counter-
// clockwise when reversed): either the whole square, or the part it covers as one triangle fan
// (the centre first, then points along the square's edge, the corners it passes included),
// empty when it covers nothing. One fan and no separate pieces: pieces drawn side by side
// would show their seams on a see-through picture.
struct RadialFill {
  bool full = false;
  std::vector<Vec2> fan;
};
void radial_fill(float amount, bool reverse, RadialFill& out);

// Whether the parallelogram is a rectangle (turned or not, mirrored or not) of at least half a
// pixel a side; its sides' lengths either way.
bool is_rectangle(const Parallelogram& q, float& len_s, float& len_t);
// Whether a rectangle's sides run along the axes, its first edge across. Nearly upright ones
// (a hundredth of a degree) count: they are drawn upright.
bool is_upright(const Parallelogram& q, float len_s, float len_t);

// The frame pixels (rows downward, on a frame `frame_height` pixels high; `q` has y upward) a
// rectangle covers when drawn as a copy, before any turn about its centre: those whose
// centres it covers.
PixelRect whole_pixels(const Parallelogram& q, float len_s, float len_t, float frame_height);

// A rectangular piece showing `uv` of a picture drawn as a copy of the whole picture made at
// the size the piece shows it: that size, and the part of it the piece shows. Upright, the
// part is as large as the destination, so that the copy needs no scaling: the rounded corners
// of the piece and of its part of the picture may disagree by a pixel, so the part takes a row
// or column more or less of the picture, or, where the piece shows all of it, the destination
// leaves out its last row or column.
struct CopyPlan {
  PixelRect dst;
  int picture_w = 0, picture_h = 0;
  PixelRect src;
};
bool plan_copy(const Parallelogram& q, UvSpan uv, float frame_height, CopyPlan& out);

// The part of `r` a picture of `picture_aspect` (width / height) fills when it keeps its
// shape: as large as fits, with the spare room shared out as the pivot says (0.5 centres it).
Rect fit_aspect(Rect r, float picture_aspect, Vec2 pivot);

// The sub-range of 0..1 that a straight fill of `amount` shows, from the low end (or from the
// high end when reversed).
inline void fill_range(float amount, bool reverse, float& lo, float& hi) {
  amount = clamp01(amount);
  lo = reverse ? 1 - amount : 0;
  hi = reverse ? 1 : amount;
}

}  // namespace engine
