// Flat geometry the SDL drawing is built from, kept free of SDL types so that it can be checked
// on its own: textured parallelograms split where their picture repeats, the fan of a radial
// fill, and the placement of pictures inside rectangles.
//
// Positions here are whatever 2D space the caller works in (the drawing uses frame pixels with
// y upward); texture coordinates have u to the right and v upward, v = 0 at the bottom of the
// picture, as in Material.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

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
// clockwise when reversed), cut into the whole quarters it covers, which draw as rectangles,
// and a triangle fan (the centre first, then points along the square's edge) for the rest.
struct RadialFill {
  Rect quarters[4];
  int quarter_count = 0;
  std::vector<Vec2> fan;  // empty when the fill ends on a quarter's edge
};
void radial_fill(float amount, bool reverse, RadialFill& out);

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
