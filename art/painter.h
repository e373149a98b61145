// A small software painter for the game's pictures: anti-aliased paths (circles, ellipses,
// rounded rectangles, polygons, curves), thick strokes, linear and radial gradients, soft
// shadows and layer compositing.
//
// Picture coordinates: x to the right, y downward, one unit per pixel unless the canvas's
// transform says otherwise. Angles are degrees and turn from +x toward +y (clockwise on the
// picture).
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace art {

using engine::Color;
using engine::Vec2;

// Colour with premultiplied alpha, 0..1.
struct Pm {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Pm premul(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// Colour helpers for the palette: mix, lighten, darken.
Color mix(Color a, Color b, float t);
inline Color lighter(Color c, float t) { return mix(c, Color{1, 1, 1, c.a}, t); }
inline Color darker(Color c, float t) { return mix(c, Color{0, 0, 0, c.a}, t); }
inline Color rgb(uint32_t hex, float a = 1) { return Color::rgb(hex, a); }

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This transform followed by `o`.
  Affine then(const Affine& o) const;
  Affine inverse() const;
  // How much a length grows on average (square root of the area scale).
  float scale() const;

  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine translate(Vec2 p) { return translate(p.x, p.y); }
  static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine scaling(float s) { return scaling(s, s); }
  static Affine rotation(float degrees);
  // Scaling about a point rather than the origin.
  static Affine scaling_about(Vec2 p, float sx, float sy);
  static Affine rotation_about(Vec2 p, float degrees);
};

class Path {
 public:
  struct Contour {
    std::vector<Vec2> points;
    bool closed = false;
  };

  Path& move_to(Vec2 p);
  Path& line_to(Vec2 p);
  Path& quad_to(Vec2 c, Vec2 p);
  Path& cubic_to(Vec2 c1, Vec2 c2, Vec2 p);
  // An elliptical arc about `c` from angle a0 to a1 (either way round), joined to the current
  // point by a line (or starting a contour when there is none).
  Path& arc(Vec2 c, float rx, float ry, float a0, float a1);
  Path& close();
  // Appends another path's contours, transformed.
  Path& add(const Path& o, const Affine& xf = {});
  bool empty() const { return ops_.empty(); }

  static Path circle(Vec2 c, float r) { return ellipse(c, r, r); }
  static Path ellipse(Vec2 c, float rx, float ry, float rotation_deg = 0);
  static Path rect(float x, float y, float w, float h);
  static Path rounded_rect(float x, float y, float w, float h, float r);
  static Path polygon(const std::vector<Vec2>& pts);
  static Path polyline(const std::vector<Vec2>& pts);
  static Path star(Vec2 c, float outer, float inner, int points, float rotation_deg = -90);
  // Star whose tips and dents are rounded off by `round` (0..1).
  static Path soft_star(Vec2 c, float outer, float inner, int points, float round,
                        float rotation_deg = -90);
  // An open arc (for strokes).
  static Path arc_line(Vec2 c, float rx, float ry, float a0, float a1);
  // A ring sector between radii r0 < r1.
  static Path ring_sector(Vec2 c, float r0, float r1, float a0, float a1);
  // A smooth closed curve through the points (Catmull-Rom).
  static Path smooth_closed(const std::vector<Vec2>& pts);
  // A smooth open curve through the points.
  static Path smooth_open(const std::vector<Vec2>& pts);

  // Contours flattened to polylines after the transform, within `tolerance` pixels.
  std::vector<Contour> flatten(const Affine& xf, float tolerance = 0.08f) const;

 private:
  enum class Op : uint8_t { Move, Line, Quad, Cubic, Close };
  std::vector<Op> ops_;
  std::vector<Vec2> pts_;
  Vec2 start_{}, current_{};
  bool open_ = false;
};

// What a shape is filled with: a flat colour or a gradient, in the coordinates the shape is
// given in.
struct Paint {
  struct Stop {
    float t;
    Color color;
  };
  enum class Kind : uint8_t { Solid, Linear, Radial };

  Kind kind = Kind::Solid;
  Color color{1, 1, 1, 1};
  Vec2 p0, p1;        // linear: from p0 to p1; radial: centre p0, radii p1 (x and y)
  std::vector<Stop> stops;

  Paint() = default;
  Paint(Color c) : color(c) {}  // NOLINT: a colour is a paint
  static Paint linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops);
  static Paint radial(Vec2 centre, float r, std::initializer_list<Stop> stops) {
    return radial(centre, r, r, stops);
  }
  static Paint radial(Vec2 centre, float rx, float ry, std::initializer_list<Stop> stops);
  // A vertical gradient from top to bottom, the commonest kind.
  static Paint vertical(float y0, float y1, Color top, Color bottom) {
    return linear({0, y0}, {0, y1}, {{0, top}, {1, bottom}});
  }
};

enum class Blend : uint8_t {
  Over,  // normal painting
  Atop,  // paints only where the picture already has coverage, keeps its alpha
  Add,   // adds light (glows)
  Erase  // removes what is under the shape
};

enum class Cap : uint8_t { Round, Butt };

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h);
  Canvas(const Canvas&) = default;
  Canvas(Canvas&&) = default;
  Canvas& operator=(const Canvas&) = default;
  Canvas& operator=(Canvas&&) = default;
  ~Canvas();

  int width() const { return w_; }
  int height() const { return h_; }
  Pm* row(int y) { return px_.data() + size_t(y) * w_; }
  const Pm* row(int y) const { return px_.data() + size_t(y) * w_; }
  Pm& at(int x, int y) { return px_[size_t(y) * w_ + x]; }
  const Pm& at(int x, int y) const { return px_[size_t(y) * w_ + x]; }

  // Shapes and paints are given in these coordinates.
  Affine xf;

  void fill(const Path& p, const Paint& paint, Blend blend = Blend::Over, float opacity = 1);
  void stroke(const Path& p, float width, const Paint& paint, Blend blend = Blend::Over,
              float opacity = 1, Cap cap = Cap::Round);
  // The cartoon look: a dark outline of `outline` width around the filled shape.
  void fill_outlined(const Path& p, const Paint& paint, float outline, Color ink);
  // The shape filled with its edge softened by a blur of `blur` pixels (soft shadows, glows).
  void fill_soft(const Path& p, float blur, const Paint& paint, Blend blend = Blend::Over,
                 float opacity = 1);
  // A soft shadow of `layer`'s silhouette, offset by (dx, dy) pixels.
  void shadow_of(const Canvas& layer, float blur, Color color, float dx, float dy);
  // Composites another canvas of any size with its top-left at (x, y) pixels.
  void draw(const Canvas& src, int x = 0, int y = 0, Blend blend = Blend::Over,
            float opacity = 1);
  // Draws a picture scaled into the rectangle (in this canvas's coordinates, axis aligned).
  void draw_image(const engine::Image& img, float x, float y, float w, float h,
                  float opacity = 1);
  // Keeps only what lies inside the path.
  void clip(const Path& p);
  void clear(Color c = {0, 0, 0, 0});

  engine::Image to_image() const;
  void to_image(engine::Image& out) const;
  static Canvas from_image(const engine::Image& img);

 private:
  // Coverage of the flattened contours over the canvas, handed row by row to `span`.
  template <class Span>
  void rasterize(const std::vector<Path::Contour>& contours, Span&& span) const;
  void composite(const std::vector<Path::Contour>& contours, const Paint& paint, Blend blend,
                 float opacity);

  int w_ = 0, h_ = 0;
  std::vector<Pm> px_;
};

// A small canvas over part of a bigger one that shares its coordinates: paint into it, then
// commit it. Lets a detail (an eye, a mouth) clip its own parts without touching the rest.
class Layer {
 public:
  // Covers the rectangle (in the parent's coordinates) plus `margin` pixels.
  Layer(const Canvas& parent, float x, float y, float w, float h, int margin = 2);
  Canvas canvas;
  void commit(Canvas& parent, Blend blend = Blend::Over, float opacity = 1) const {
    parent.draw(canvas, x0_, y0_, blend, opacity);
  }

 private:
  int x0_ = 0, y0_ = 0;
};

// Scales a picture down (or up) to w x h with area averaging.
engine::Image resized(const engine::Image& img, int w, int h);

// Blurs a coverage mask of w x h in place: three box passes approximate a Gaussian of about
// `radius` pixels.
void blur_mask(std::vector<float>& mask, int w, int h, float radius);

}  // namespace art
