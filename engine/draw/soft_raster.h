// Drawing pictures straight into a frame held in memory, for the software renderer. SDL's own
// software copies blend a pixel at a time, scale a whole picture when source and destination
// differ by one pixel, and turn pictures through temporary surfaces made for each copy; this
// draws the same pictures in place, four pixels at a time where it can.
//
// Frames and pictures are 32-bit words with alpha in the top byte and red, green, blue below it
// (SDL's ARGB8888). Pictures are kept premultiplied, with each row cut into runs of opaque and
// see-through pixels (clear ones belong to no run), so that clear parts cost nothing and opaque
// parts are plain copies.
//
// Everything here is exact integer arithmetic: the same drawing onto the same pixels always
// gives the same result, whichever way (four at a time or one by one) it is done.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/draw/draw_geometry.h"
#include "engine/texture.h"

namespace engine {

// A frame to draw into: `stride` words from one row to the next; nothing outside `clip` (which
// must lie inside the frame) is written.
struct SoftTarget {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;
  PixelRect clip;

  uint32_t* row(int y) const { return pixels + size_t(y) * size_t(stride); }
};

class SoftImage {
 public:
  struct Run {
    int x0, x1;
    bool opaque;
  };

  SoftImage() = default;
  // From straight-alpha pixels.
  explicit SoftImage(const Image& image);
  // From straight-alpha ARGB8888 words (an SDL surface's pixels), `stride` words a row.
  SoftImage(const uint32_t* argb, int width, int height, int stride);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  // Every pixel fully opaque.
  bool opaque() const { return opaque_; }
  // The box around the pixels that are not clear (empty when all are).
  PixelRect bounds() const { return bounds_; }
  const uint32_t* row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
  const Run* runs_begin(int y) const { return runs_.data() + row_runs_[size_t(y)]; }
  const Run* runs_end(int y) const { return runs_.data() + row_runs_[size_t(y) + 1]; }
  size_t bytes() const {
    return pixels_.size() * 4 + runs_.size() * sizeof(Run) + row_runs_.size() * 4;
  }
  // A large upright box of pixels that are all fully opaque (empty when there is none worth
  // having): put down plainly, the picture hides whatever lies below it there. Found once,
  // on the first asking.
  PixelRect opaque_core() const;

 private:
  void index();

  int width_ = 0, height_ = 0;
  bool opaque_ = false;
  PixelRect bounds_;
  mutable PixelRect core_;
  mutable bool core_known_ = false;
  std::vector<uint32_t> pixels_;
  std::vector<Run> runs_;
  std::vector<uint32_t> row_runs_;  // height + 1 offsets into runs_
};

enum class SoftBlend : uint8_t { Over, Add };

// How a picture's pixels are put down: tinted by a colour (each channel and alpha scaled by it,
// as SDL's colour and alpha modulation do), then blended over the frame or added to it.
struct SoftPaint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  SoftBlend blend = SoftBlend::Over;

  bool untinted() const { return (r & g & b & a) == 255; }
};

// The premultiplied word of a straight-alpha colour.
uint32_t premultiply(uint32_t argb);

// Fills `r` (as far as it is inside the clip) with one word.
void soft_fill(const SoftTarget& t, PixelRect r, uint32_t argb);
// Copies `r` from a source laid out like the target, `src_stride` words a row (a layer kept to
// restore the frame from).
void soft_copy(const SoftTarget& t, const uint32_t* src, int src_stride, PixelRect r);

// An upright copy of the picture's columns sx0..sx1 and rows sy0..sy1 onto `dst`, mirrored as
// asked. Sizes should agree; where they do not, the nearest pixel is taken.
struct SoftBlit {
  PixelRect dst;
  int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
  bool flip_x = false, flip_y = false;
};
void soft_blit(const SoftTarget& t, const SoftImage& image, const SoftBlit& b, SoftPaint paint);

// A parallelogram of the frame (pixels, rows downward) showing the picture by its nearest
// texels: the point origin + s * edge_s + t * edge_t shows the texel at
// (tx0 + s (tx1 - tx0), ty0 + t (ty1 - ty0)) (texels, rows downward, clamped to the picture).
// A pixel is drawn when its centre has 0 <= s < 1 and 0 <= t < 1, so that pieces sharing an
// edge share no pixel and leave none out; a radial fill draws only the pixels whose centres
// lie within `sweep` of a turn from the top, where "the top" is t = 1 and the sweep runs
// clockwise from s = 0 towards s = 1 (the other way when reversed).
struct SoftQuad {
  Vec2 origin, edge_s, edge_t;
  float tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
  float sweep = 1;
  bool reverse = false;
};
void soft_quad(const SoftTarget& t, const SoftImage& image, const SoftQuad& q, SoftPaint paint);

// The same for a large picture drawn turned at twice its own size or more, which holds no
// more detail than a grid of every other pixel shows: its texels are gathered on that grid only
// (from `half`, a copy made at half the drawn size, which `q`'s texels are of), and each pixel
// is blended from the four nearest gathered ones (weights 9:3:3:1, a smooth doubling). A quarter
// of the gathering, from a quarter of the picture. Pixels depend on the quad alone, not on the
// clip, as soft_quad's do; no radial fill.
void soft_quad_smooth(const SoftTarget& t, const SoftImage& half, const SoftQuad& q,
                      SoftPaint paint);

// A corner of a triangle with a colour of its own (straight alpha), frame pixels, rows downward.
struct SoftVertex {
  Vec2 position;
  uint8_t r = 255, g = 255, b = 255, a = 255;
};
// Triangles (three indices each) blended over the frame, each pixel whose centre they cover
// in the colour blended between the corners'. Triangles sharing an edge share no pixel.
void soft_triangles(const SoftTarget& t, const SoftVertex* vertices, const int* indices,
                    int index_count);

// Whether the point (s, t) of the unit square lies within a radial sweep (see SoftQuad).
bool in_sweep(float s, float t, float sweep, bool reverse);

}  // namespace engine
