/*
 * Software painter for vector shapes on a canvas of premultiplied float pixels. A path keeps its
 * ops and points in its own coordinates; flattening sends them through the canvas transform into
 * polylines in pixels, whose edges are accumulated as coverage changes in per-thread scratch
 * buffers. Walking the rows sums those changes, clears the cells and blends the paint in. Blurs
 * and clips first copy the coverage into a mask of their own. Since the scratch buffers are
 * shared, a coverage must be walked to its last row before the next one is accumulated on the same
 * thread.
 */
#include "art/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace art {

// ---------------------------------------------------------------------------------------------
// Colours

Color mix(Color a, Color b, float t) {
  // Alpha is mixed like the colour channels, without premultiplying. t is not clamped: 0 gives a,
  // 1 gives b, and values outside that range extrapolate.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// ---------------------------------------------------------------------------------------------
// Transforms

Affine Affine::then(const Affine& o) const {
  // The result applies this transform first and o second, so chains read from left to right.
  // Swapping the two gives a different transform as soon as a rotation or scaling meets a
  // translation.
  return {o.a * a + o.c * b,     o.b * a + o.d * b,     o.a * c + o.c * d,
          o.b * c + o.d * d,     o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

Affine Affine::inverse() const {
  float det = a * d - b * c;
  // A transform that flattens the plane has no inverse; a default-constructed one is returned
  // instead of dividing by almost zero.
  if (std::fabs(det) < 1e-12f) return {};
  float id = 1 / det;
  Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
  // The translation is undone after the linear part, so it has to go through the inverted linear
  // part, which is why r.a to r.d are filled in first.
  r.e = -(r.a * e + r.c * f);
  r.f = -(r.b * e + r.d * f);
  return r;
}

// Square root of the area factor, one number for the mean enlargement. Scaling by 2 and 8 gives 4.
// Stroke widths and blur lengths are converted to pixels with it, so they stay even in all
// directions under an uneven scaling.
float Affine::scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

Affine Affine::rotation(float degrees) {
  float r = degrees * engine::kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::scaling_about(Vec2 p, float sx, float sy) {
  // Moves p to the origin, scales there and moves back, which leaves p itself where it was.
  return translate(-p.x, -p.y).then(scaling(sx, sy)).then(translate(p));
}

Affine Affine::rotation_about(Vec2 p, float degrees) {
  return translate(-p.x, -p.y).then(rotation(degrees)).then(translate(p));
}

// ---------------------------------------------------------------------------------------------
// Paths

Path& Path::move_to(Vec2 p) {
  // A contour still in progress is closed before a new one starts, so at most the last contour of
  // a path can stay open.
  if (open_) close();
  ops_.push_back(Op::Move);
  pts_.push_back(p);
  start_ = current_ = p;
  open_ = true;
  return *this;
}

Path& Path::line_to(Vec2 p) {
  // With no contour in progress there is nothing to draw from, so the point becomes the start of a
  // new contour.
  if (!open_) return move_to(p);
  ops_.push_back(Op::Line);
  pts_.push_back(p);
  current_ = p;
  return *this;
}

Path& Path::quad_to(Vec2 c, Vec2 p) {
  // A curve needs a start point: after close() this is the start of the contour just closed,
  // because close() moves current_ there.
  if (!open_) move_to(current_);
  ops_.push_back(Op::Quad);
  pts_.push_back(c);
  pts_.push_back(p);
  current_ = p;
  return *this;
}

Path& Path::cubic_to(Vec2 c1, Vec2 c2, Vec2 p) {
  if (!open_) move_to(current_);
  ops_.push_back(Op::Cubic);
  pts_.push_back(c1);
  pts_.push_back(c2);
  pts_.push_back(p);
  current_ = p;
  return *this;
}

// Angles are in degrees, and a1 below a0 runs the arc backwards. In an open contour the arc is
// first joined by a straight line, which rounded_rect and ring_sector rely on for their straight
// sides.
Path& Path::arc(Vec2 c, float rx, float ry, float a0, float a1) {
  auto at = [&](float deg) {
    float r = deg * engine::kDegToRad;
    return Vec2{c.x + rx * std::cos(r), c.y + ry * std::sin(r)};
  };
  if (open_) line_to(at(a0)); else move_to(at(a0));
  float sweep = a1 - a0;
  // The small subtraction keeps rounding from adding a piece: 360 degrees gives 4 pieces and 90
  // gives 1, while 100 gives 2 of 50 degrees. A zero sweep still yields one piece.
  int n = std::max(1, int(std::ceil(std::fabs(sweep) / 90.0f - 1e-4f)));
  float step = sweep / float(n);
  // Each piece of at most a quarter turn as a cubic, with the usual tangent length.
  float k = 4.0f / 3.0f * std::tan(step * engine::kDegToRad / 4);
  for (int i = 0; i < n; ++i) {
    float t0 = (a0 + step * float(i)) * engine::kDegToRad;
    float t1 = (a0 + step * float(i + 1)) * engine::kDegToRad;
    Vec2 p0{c.x + rx * std::cos(t0), c.y + ry * std::sin(t0)};
    Vec2 p1{c.x + rx * std::cos(t1), c.y + ry * std::sin(t1)};
    // Derivatives of the ellipse by angle at both ends. Scaled by k they give the handles; for a
    // backward sweep k is negative and turns them round. For a quarter turn k is about 0.552.
    Vec2 d0{-rx * std::sin(t0), ry * std::cos(t0)};
    Vec2 d1{-rx * std::sin(t1), ry * std::cos(t1)};
    cubic_to(p0 + d0 * k, p1 - d1 * k, p1);
  }
  return *this;
}

// Does nothing when no contour is open, so calling it twice adds no second Close op. No point is
// stored for it; the closing edge is implied.
Path& Path::close() {
  if (open_) {
    ops_.push_back(Op::Close);
    current_ = start_;
    open_ = false;
  }
  return *this;
}

// Appends the transformed contours of o and takes over its open state, so drawing can go on from
// o's last contour. o must be another path, as its ops are read while the ones here grow.
Path& Path::add(const Path& o, const Affine& xf) {
  if (open_) close();
  size_t k = 0;
  for (Op op : o.ops_) {
    ops_.push_back(op);
    // Points stored per op: one for Move and Line, two for Quad, three for Cubic, none for Close.
    // flatten() must consume them in the same numbers.
    int n = op == Op::Move || op == Op::Line ? 1 : op == Op::Quad ? 2 : op == Op::Cubic ? 3 : 0;
    for (int i = 0; i < n; ++i) pts_.push_back(xf.apply(o.pts_[k++]));
  }
  if (!pts_.empty()) current_ = pts_.back();
  open_ = o.open_;
  if (open_) {
    // Find the start of the last contour so a later close() returns to it.
    for (size_t i = ops_.size(), p = pts_.size(); i-- > 0;) {
      Op op = ops_[i];
      int n = op == Op::Move || op == Op::Line ? 1 : op == Op::Quad ? 2 : op == Op::Cubic ? 3 : 0;
      // Stepping back over each op's points makes p the index of its first point. For Move, Line,
      // Quad with 4 points, p goes 4, 2, 1, 0, and pts_[0] is the start.
      p -= size_t(n);
      if (op == Op::Move) {
        start_ = pts_[p];
        break;
      }
    }
  }
  return *this;
}

// The ellipse is built round the origin, then turned, then moved, so the rotation is about its own
// centre and not about the canvas origin.
Path Path::ellipse(Vec2 c, float rx, float ry, float rotation_deg) {
  Path p;
  p.arc({0, 0}, rx, ry, 0, 360).close();
  if (rotation_deg == 0) {
    Path q;
    q.add(p, Affine::translate(c));
    return q;
  }
  Path q;
  q.add(p, Affine::rotation(rotation_deg).then(Affine::translate(c)));
  return q;
}

Path Path::rect(float x, float y, float w, float h) {
  Path p;
  p.move_to({x, y}).line_to({x + w, y}).line_to({x + w, y + h}).line_to({x, y + h}).close();
  return p;
}

Path Path::rounded_rect(float x, float y, float w, float h, float r) {
  // The radius is limited to half the shorter side, or opposite corners would overlap: a 100 by 40
  // box with r 30 gets 20. A radius of zero or less falls back to the plain rectangle.
  r = std::min(r, std::min(w, h) / 2);
  if (r <= 0) return rect(x, y, w, h);
  Path p;
  // Only the corners are drawn; each following arc starts with a line from the previous one, which
  // makes the sides, and close() adds the last side.
  p.arc({x + w - r, y + r}, r, r, -90, 0);
  p.arc({x + w - r, y + h - r}, r, r, 0, 90);
  p.arc({x + r, y + h - r}, r, r, 90, 180);
  p.arc({x + r, y + r}, r, r, 180, 270);
  p.close();
  return p;
}

Path Path::polygon(const std::vector<Vec2>& pts) {
  Path p = polyline(pts);
  p.close();
  return p;
}

Path Path::polyline(const std::vector<Vec2>& pts) {
  Path p;
  // An empty list gives an empty path, and polygon() then closes nothing.
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i == 0) p.move_to(pts[i]); else p.line_to(pts[i]);
  }
  return p;
}

Path Path::star(Vec2 c, float outer, float inner, int points, float rotation_deg) {
  std::vector<Vec2> v;
  // Outer and inner corners alternate, 180 / points degrees apart: 36 for five points. The first
  // outer corner lies at rotation_deg.
  for (int i = 0; i < points * 2; ++i) {
    float a = (rotation_deg + 180.0f * float(i) / float(points)) * engine::kDegToRad;
    float r = i % 2 == 0 ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return polygon(v);
}

Path Path::soft_star(Vec2 c, float outer, float inner, int points, float round,
                     float rotation_deg) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = (rotation_deg + 180.0f * float(i) / float(points)) * engine::kDegToRad;
    float r = i % 2 == 0 ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  // Corners cut by quadratic curves through the midpoints of the edges.
  Path p;
  size_t n = v.size();
  auto lerp2 = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
  // Share of each edge cut off at either end. With round 0.4 it is 0.2, leaving the middle 60
  // percent straight; with 1 the cuts meet at the edge midpoints, and with 0 the corners stay
  // sharp.
  float h = 0.5f * std::clamp(round, 0.0f, 1.0f);
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at the first
    // corner.
    Vec2 prev = v[(i + n - 1) % n], cur = v[i], next = v[(i + 1) % n];
    Vec2 a = lerp2(cur, prev, h), b = lerp2(cur, next, h);
    if (i == 0) p.move_to(a); else p.line_to(a);
    p.quad_to(cur, b);
  }
  p.close();
  return p;
}

Path Path::arc_line(Vec2 c, float rx, float ry, float a0, float a1) {
  Path p;
  p.arc(c, rx, ry, a0, a1);
  return p;
}

Path Path::ring_sector(Vec2 c, float r0, float r1, float a0, float a1) {
  Path p;
  p.arc(c, r1, r1, a0, a1);
  // The inner arc runs the other way round, so its winding cancels the outer one and the inside
  // stays empty even for a full turn. The line that starts this arc is one radial side, close()
  // the other.
  p.arc(c, r0, r0, a1, a0);
  p.close();
  return p;
}

// One Catmull-Rom span from p1 to p2 written as a cubic. The tangent at a point is half the step
// between its neighbours, and a Bezier handle is a third of the tangent, hence the sixth. The path
// must already stand at p1.
static void catmull(Path& p, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
  p.cubic_to(p1 + (p2 - p0) / 6.0f, p2 - (p3 - p1) / 6.0f, p2);
}

Path Path::smooth_closed(const std::vector<Vec2>& pts) {
  Path p;
  size_t n = pts.size();
  // Fewer than three points define no closed curve, so they are joined with straight lines.
  if (n < 3) return polygon(pts);
  p.move_to(pts[0]);
  for (size_t i = 0; i < n; ++i)
    catmull(p, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
  p.close();
  return p;
}

Path Path::smooth_open(const std::vector<Vec2>& pts) {
  Path p;
  size_t n = pts.size();
  if (n < 3) return polyline(pts);
  p.move_to(pts[0]);
  // One span fewer than there are points. At both ends the missing neighbour is replaced by the
  // end point itself, so the curve passes through the first and last points without wrapping.
  for (size_t i = 0; i + 1 < n; ++i)
    catmull(p, pts[i == 0 ? 0 : i - 1], pts[i], pts[i + 1], pts[std::min(n - 1, i + 2)]);
  return p;
}

// Points are transformed before the curves are split, so tolerance is measured in the target's
// pixels and an enlarged path gets more segments.
std::vector<Path::Contour> Path::flatten(const Affine& xf, float tolerance) const {
  std::vector<Contour> out;
  Contour cur;
  size_t k = 0;
  Vec2 last{};
  // Contours with fewer than two points are dropped, so a lone move_to leaves nothing. cur is
  // replaced afterwards because its points may have been moved out.
  auto flush = [&](bool closed) {
    if (cur.points.size() >= 2) {
      cur.closed = closed;
      out.push_back(std::move(cur));
    }
    cur = Contour{};
  };
  for (Op op : ops_) {
    switch (op) {
      case Op::Move:
        flush(false);
        last = xf.apply(pts_[k++]);
        cur.points.push_back(last);
        break;
      case Op::Line:
        last = xf.apply(pts_[k++]);
        cur.points.push_back(last);
        break;
      case Op::Quad: {
        Vec2 p0 = last, c = xf.apply(pts_[k]), p1 = xf.apply(pts_[k + 1]);
        k += 2;
        // A quadratic split into n parts strays from its chords by at most the length of dd over
        // 4n², which is solved for n here. With dd 20 long and tolerance 0.2 that gives 5
        // segments.
        Vec2 dd = p0 - c * 2 + p1;
        int n = std::clamp(int(std::ceil(std::sqrt(dd.length() / (4 * tolerance)))), 1, 200);
        for (int i = 1; i <= n; ++i) {
          float t = float(i) / float(n), u = 1 - t;
          cur.points.push_back(p0 * (u * u) + c * (2 * u * t) + p1 * (t * t));
        }
        last = p1;
        break;
      }
      case Op::Cubic: {
        Vec2 p0 = last, c1 = xf.apply(pts_[k]), c2 = xf.apply(pts_[k + 1]),
             p1 = xf.apply(pts_[k + 2]);
        k += 3;
        // Same idea for a cubic, whose bend is bounded by the larger of its two second
        // differences; the error is at most 0.75 l / n².
        float l = std::max((p0 - c1 * 2 + c2).length(), (c1 - c2 * 2 + p1).length());
        int n = std::clamp(int(std::ceil(std::sqrt(0.75f * l / tolerance))), 1, 300);
        for (int i = 1; i <= n; ++i) {
          float t = float(i) / float(n), u = 1 - t;
          cur.points.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                               p1 * (t * t * t));
        }
        last = p1;
        break;
      }
      case Op::Close:
        flush(true);
        break;
    }
  }
  flush(false);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Rasterizer: exact area coverage accumulated per cell, then summed along each row (the
// signed-area method). Overlapping contours of the same orientation add up and are clamped,
// so the fill rule is non-zero for practical purposes.
//
// Rows are split in blocks of kBlock cells, and the blocks that edges touch are marked: in an
// untouched block the running sum does not change, so the whole block has one coverage and is
// painted as a run (skipped when empty). Large shapes cost little more than their outlines.

namespace {

// Width in cells of the stretches that are marked as touched. Accumulator::line and walk_row must
// agree on it.
constexpr int kBlock = 32;

// The scratch buffers are all zero between uses: whoever reads the cells clears them.
thread_local std::vector<float> g_cells;
// One flag for each block of a row. A cell may be written only together with its block's mark,
// since walk_row neither sums nor clears the cells of an unmarked block.
thread_local std::vector<uint8_t> g_touched;

// Describes a region in the scratch buffers and owns no cells. x0 and y0 place it on the canvas.
// stride is w + 2, because an edge lying on the right border writes two cells past the last pixel.
struct Coverage {
  int x0 = 0, y0 = 0, w = 0, h = 0, stride = 0, blocks = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  float* row(int y) const { return g_cells.data() + size_t(y) * stride; }
  uint8_t* marks(int y) const { return g_touched.data() + size_t(y) * blocks; }
};

// A coverage mask of its own (for blurs and clips).
struct Mask {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<float> a;
  bool empty() const { return w <= 0 || h <= 0; }
};

// Writes edges as differences: a cell holds the change in coverage from its left neighbour, so a
// sum from the left of the row gives the covered area of each pixel. Overlapping edges simply add
// up.
struct Accumulator {
  int w = 0, h = 0, stride = 0, blocks = 0;
  float* cells = nullptr;
  uint8_t* touched = nullptr;

  void line(Vec2 p0, Vec2 p1) {
    // Horizontal edges span no height and change no coverage; this also keeps the slope division
    // below from dividing by zero.
    if (p0.y == p1.y) return;
    float dir = 1;
    // Edges are walked downwards and dir remembers the original direction. Opposite sides of a
    // shape thus have opposite signs, and the running sum returns to zero past the shape.
    if (p0.y > p1.y) {
      std::swap(p0, p1);
      dir = -1;
    }
    float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    // Rows above and below the region are simply skipped: each row is summed by itself, so nothing
    // there affects the rows inside. Columns are different, and clipped_line deals with them.
    int ys = std::max(0, int(std::floor(p0.y)));
    int ye = std::min(h, int(std::ceil(p1.y)));
    for (int y = ys; y < ye; ++y) {
      float ytop = std::max(float(y), p0.y), ybot = std::min(float(y + 1), p1.y);
      float dy = ybot - ytop;
      if (dy <= 0) continue;
      float xa = p0.x + (ytop - p0.y) * dxdy, xb = p0.x + (ybot - p0.y) * dxdy;
      float d = dy * dir;
      float x0 = std::clamp(std::min(xa, xb), 0.0f, float(w));
      float x1 = std::clamp(std::max(xa, xb), 0.0f, float(w));
      float* row = cells + size_t(y) * stride;
      float x0f = std::floor(x0);
      int x0i = int(x0f);
      float x1c = std::ceil(x1);
      int x1i = int(x1c);
      uint8_t* mk = touched + size_t(y) * blocks;
      // Marks the blocks of all cells written below. At least two neighbouring cells are written,
      // and they may fall in different blocks.
      for (int b = x0i / kBlock, be = std::max(x0i + 1, x1i) / kBlock; b <= be; ++b) mk[b] = 1;
      // The edge stays within one column here. An upright edge at x 3.25 through a full row has xm
      // 0.25, so cell 3 gets 0.75 and cell 4 gets 0.25; the sums are then 0.75 and 1.
      if (x1i <= x0i + 1) {
        float xm = 0.5f * (x0 + x1) - x0f;
        row[x0i] += d - d * xm;
        row[x0i + 1] += d * xm;
      } else {
        // The edge crosses several columns, and s is the height it gains in each. From x 0.5 to
        // 2.5 over a full row, a0 and am are 0.0625; the cells get 0.0625, 0.4375, 0.4375 and
        // 0.0625, which sum up to 0.0625, 0.5, 0.9375 and 1.
        float s = 1 / (x1 - x0);
        float fx0 = x0 - x0f;
        float a0 = 0.5f * s * (1 - fx0) * (1 - fx0);
        float fx1 = x1 - x1c + 1;
        float am = 0.5f * s * fx1 * fx1;
        row[x0i] += d * a0;
        if (x1i == x0i + 2) {
          row[x0i + 1] += d * (1 - a0 - am);
        } else {
          float a1 = s * (1.5f - fx0);
          row[x0i + 1] += d * (a1 - a0);
          for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += d * s;
          float a2 = a1 + float(x1i - x0i - 3) * s;
          row[x1i - 1] += d * (1 - a2 - am);
        }
        row[x1i] += d * am;
      }
    }
  }

  // A segment cut where it leaves the columns 0..w; the parts outside run along the edge,
  // which keeps the winding of the cells inside exact.
  void clipped_line(Vec2 p, Vec2 q) {
    float lo = 0, hi = float(w);
    if (p.x >= lo && p.x <= hi && q.x >= lo && q.x <= hi) {
      line(p, q);
      return;
    }
    // Cut points where the segment crosses the two edges, in order along it.
    float ts[4] = {0, 0, 0, 1};
    int n = 1;
    float dx = q.x - p.x;
    if (dx != 0) {
      // Fractions along the segment where it meets the left and right borders, swapped into
      // walking order. With w 100, a segment from x -50 to 150 is cut at 0.25 and 0.75 into three
      // pieces.
      float ta = (lo - p.x) / dx, tb = (hi - p.x) / dx;
      if (ta > tb) std::swap(ta, tb);
      if (ta > 0 && ta < 1) ts[n++] = ta;
      if (tb > 0 && tb < 1) ts[n++] = tb;
    }
    ts[n++] = 1;
    for (int i = 0; i + 1 < n; ++i) {
      Vec2 a = p + (q - p) * ts[i], b = p + (q - p) * ts[i + 1];
      // Turns a piece outside the columns into an upright one on the border with the same height.
      // On the left it still raises the coverage of the pixels to its right; dropping it would
      // lose their winding.
      a.x = std::clamp(a.x, lo, hi);
      b.x = std::clamp(b.x, lo, hi);
      line(a, b);
    }
  }
};

// Accumulates the contours over the part of a cw x ch canvas they cover (grown by `pad`).
Coverage accumulate(const std::vector<Path::Contour>& contours, int cw, int ch, int pad) {
  Coverage cv;
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  for (auto& c : contours)
    for (auto& p : c.points) {
      minx = std::min(minx, p.x);
      miny = std::min(miny, p.y);
      maxx = std::max(maxx, p.x);
      maxy = std::max(maxy, p.y);
    }
  // With no points the bounds keep their starting values, and an empty coverage is returned.
  // Nothing has been accumulated then, so there is nothing to clear, and callers may stop on
  // empty().
  if (minx > maxx) return cv;
  int x0 = std::max(0, int(std::floor(minx)) - pad);
  int y0 = std::max(0, int(std::floor(miny)) - pad);
  int x1 = std::min(cw, int(std::ceil(maxx)) + 1 + pad);
  int y1 = std::min(ch, int(std::ceil(maxy)) + 1 + pad);
  if (x1 <= x0 || y1 <= y0) return cv;
  cv.x0 = x0;
  cv.y0 = y0;
  cv.w = x1 - x0;
  cv.h = y1 - y0;
  cv.stride = cv.w + 2;
  // Rounded up so that the two extra cells have a block too: w 100 gives stride 102 and 4 blocks.
  cv.blocks = (cv.stride + kBlock - 1) / kBlock;
  // The buffers grow but never shrink here, and new cells start at zero. Older cells are zero
  // because the previous coverage was walked and cleared.
  if (g_cells.size() < size_t(cv.stride) * cv.h) g_cells.resize(size_t(cv.stride) * cv.h, 0.0f);
  if (g_touched.size() < size_t(cv.blocks) * cv.h) g_touched.resize(size_t(cv.blocks) * cv.h, 0);
  // The pointers are taken after both resizes, which may move the buffers.
  Accumulator acc{cv.w, cv.h, cv.stride, cv.blocks, g_cells.data(), g_touched.data()};
  Vec2 off{float(x0), float(y0)};
  for (auto& c : contours) {
    size_t n = c.points.size();
    // Every contour is filled as if closed.
    for (size_t i = 0; i < n; ++i) acc.clipped_line(c.points[i] - off, c.points[(i + 1) % n] - off);
  }
  return cv;
}

// Walks one row of accumulated coverage, clearing the cells as it goes. Calls run(x, n, k) for
// n pixels of constant coverage k, and each(x, k) pixel by pixel where edges pass.
template <class Run, class Each>
void walk_row(const Coverage& cv, int y, Run&& run, Each&& each) {
  // The sum starts afresh in each row. Rows must all be walked even if their pixels are not
  // wanted, because whatever is left in the cells would show up in the next shape.
  float* row = cv.row(y);
  uint8_t* mk = cv.marks(y);
  float s = 0;
  for (int b = 0; b < cv.blocks; ++b) {
    // The last block may begin past the last pixel. With w 31 there are 33 cells, so the second
    // block starts at 32 and xe is smaller than xs: no pixel is reported, but its cell is still
    // cleared.
    int xs = b * kBlock, xe = std::min(cv.w, xs + kBlock);
    if (!mk[b]) {
      // The absolute value makes both contour directions fill alike, and the limit keeps overlaps
      // from counting more than once. Coverage up to 1/1024 is treated as empty.
      float k = std::min(1.0f, std::fabs(s));
      if (k > 1.0f / 1024 && xe > xs) run(xs, xe - xs, k);
      continue;
    }
    mk[b] = 0;
    int x = xs;
    for (; x < xe; ++x) {
      s += row[x];
      row[x] = 0;
      each(x, std::min(1.0f, std::fabs(s)));
    }
    // The last block also holds the two cells past the right edge.
    for (int e = std::min(cv.stride, xs + kBlock); x < e; ++x) row[x] = 0;
  }
}

// Copies the coverage out and leaves the scratch buffers zero again, so other shapes can be
// accumulated while the mask is in use.
Mask to_mask(const Coverage& cv) {
  Mask m;
  m.x0 = cv.x0;
  m.y0 = cv.y0;
  m.w = cv.w;
  m.h = cv.h;
  m.a.assign(size_t(m.w) * m.h, 0.0f);
  for (int y = 0; y < cv.h; ++y) {
    float* out = m.a.data() + size_t(y) * m.w;
    walk_row(cv, y, [&](int x, int n, float k) { std::fill(out + x, out + x + n, k); },
             [&](int x, float k) { out[x] = k; });
  }
  return m;
}

Mask rasterize_mask(const std::vector<Path::Contour>& contours, int cw, int ch, int pad) {
  return to_mask(accumulate(contours, cw, ch, pad));
}

// Box blur of one row or column with a running sum; samples outside count as zero.
void box_pass(const float* in, float* out, int n, int stride, int r) {
  // The window spans r samples on either side and the divisor stays 2r + 1 at the ends. With r 1,
  // the row 0 0 9 0 0 becomes 0 3 3 3 0.
  float inv = 1.0f / float(2 * r + 1);
  float s = 0;
  for (int i = 0; i <= r && i < n; ++i) s += in[size_t(i) * stride];
  for (int i = 0; i < n; ++i) {
    out[size_t(i) * stride] = s * inv;
    // Slides the window on: the sample entering on the right is added and the one leaving on the
    // left is taken off. in and out must not overlap, since samples already passed are read again
    // for this subtraction.
    int add = i + r + 1, sub = i - r;
    if (add < n) s += in[size_t(add) * stride];
    if (sub >= 0) s -= in[size_t(sub) * stride];
  }
}

// Builds the per-pixel source colour of a paint.
struct PaintEval {
  Paint::Kind kind;
  Pm solid;
  bool opaque = false;  // every colour of the paint has full alpha
  std::vector<Pm> lut;  // gradient ramp, premultiplied
  Affine inv;           // device -> paint space
  Vec2 p0, axis;        // linear: t = dot(u - p0, axis)
  Vec2 inv_radius;

  static constexpr int kLut = 512;

  PaintEval(const Paint& p, const Affine& xf) : kind(p.kind) {
    inv = xf.inverse();
    if (kind == Paint::Kind::Solid) {
      solid = premul(p.color);
      opaque = p.color.a >= 0.999f;
      return;
    }
    lut.resize(kLut);
    std::vector<Paint::Stop> st = p.stops;
    // A gradient without stops becomes a single stop of the plain colour.
    if (st.empty()) st.push_back({0, p.color});
    // Stops may come in any order. The sort is stable so that two stops at the same t keep their
    // given order, which makes a hard edge between their colours.
    std::stable_sort(st.begin(), st.end(), [](auto& a, auto& b) { return a.t < b.t; });
    opaque = true;
    for (auto& k : st) opaque = opaque && k.color.a >= 0.999f;
    // j is kept from one entry to the next and only moves forward, which works because t rises
    // through the ramp and the stops are sorted.
    size_t j = 1;
    for (int i = 0; i < kLut; ++i) {
      float t = float(i) / float(kLut - 1);
      Pm c;
      if (t <= st.front().t) {
        c = premul(st.front().color);
      } else if (t >= st.back().t) {
        c = premul(st.back().color);
      } else {
        while (j < st.size() && st[j].t < t) ++j;
        const auto& a = st[j - 1];
        const auto& b = st[j];
        float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
        // Colours are mixed after premultiplying, so a fully transparent stop fades out without
        // tinting the ramp with its own colour.
        Pm ca = premul(a.color), cb = premul(b.color);
        c = {ca.r + (cb.r - ca.r) * u, ca.g + (cb.g - ca.g) * u, ca.b + (cb.b - ca.b) * u,
             ca.a + (cb.a - ca.a) * u};
      }
      lut[size_t(i)] = c;
    }
    p0 = p.p0;
    if (kind == Paint::Kind::Linear) {
      Vec2 d = p.p1 - p.p0;
      float l2 = d.x * d.x + d.y * d.y;
      // Dividing by the squared length makes the dot product 0 at p0 and 1 at p1: from (0, 0) to
      // (10, 0) the axis is (0.1, 0), and x 5 gives 0.5. If both points coincide t is 0
      // everywhere.
      axis = l2 > 0 ? d / l2 : Vec2{0, 0};
    } else {
      // For a radial paint p1 holds the two radii, not a point. The lower limit avoids a division
      // by zero.
      inv_radius = {1 / std::max(1e-6f, p.p1.x), 1 / std::max(1e-6f, p.p1.y)};
    }
  }
};

template <Blend B>
inline void blend_t(Pm& d, const Pm& s) {
  // Both colours are premultiplied, so no channel is multiplied by the source alpha again.
  // Half-transparent red (0.5, 0, 0, 0.5) over opaque white gives (1, 0.5, 0.5, 1).
  if constexpr (B == Blend::Over) {
    float k = 1 - s.a;
    d.r = s.r + d.r * k;
    d.g = s.g + d.g * k;
    d.b = s.b + d.b * k;
    d.a = s.a + d.a * k;
  } else if constexpr (B == Blend::Atop) {
    // The source counts in proportion to the alpha already there and that alpha is unchanged, so
    // paint lands only on what has been drawn before.
    float k = 1 - s.a;
    d.r = s.r * d.a + d.r * k;
    d.g = s.g * d.a + d.g * k;
    d.b = s.b * d.a + d.b * k;
  } else if constexpr (B == Blend::Add) {
    d.r = std::min(1.0f, d.r + s.r);
    d.g = std::min(1.0f, d.g + s.g);
    d.b = std::min(1.0f, d.b + s.b);
    d.a = std::min(1.0f, d.a + s.a);
  } else {
    // Only the alpha of the source matters here; its colour is ignored.
    float k = 1 - s.a;
    d.r *= k;
    d.g *= k;
    d.b *= k;
    d.a *= k;
  }
}

inline void blend_px(Pm& d, const Pm& s, Blend blend) {
  switch (blend) {
    case Blend::Over: blend_t<Blend::Over>(d, s); break;
    case Blend::Atop: blend_t<Blend::Atop>(d, s); break;
    case Blend::Add: blend_t<Blend::Add>(d, s); break;
    case Blend::Erase: blend_t<Blend::Erase>(d, s); break;
  }
}

// Paints a coverage (accumulated or materialised) with a paint, pixel by pixel or run by run.
template <Blend B, Paint::Kind K>
struct Painter {
  Painter(Pm* px_, int cw_, const PaintEval& pe, float opacity_, int ox_, int oy_)
      : px(px_), cw(cw_), opacity(opacity_), ox(ox_), oy(oy_), inv(pe.inv), solid(pe.solid),
        opaque(pe.opaque), lut(pe.lut.data()), p0(pe.p0), axis(pe.axis),
        inv_radius(pe.inv_radius) {}

  // Copies of what the loops read, so that writes to the picture cannot be taken to change
  // them.
  Pm* px;
  int cw;
  float opacity;
  int ox, oy;  // canvas position of the coverage's top-left
  Affine inv;
  Pm solid;
  bool opaque;
  const Pm* lut;
  Vec2 p0, axis, inv_radius;

  // The paint's coordinates move by a fixed step along a row.
  Vec2 u0{};
  // Paint coordinates gained by one pixel to the right: the first column of the inverse transform.
  Vec2 du{};
  Pm* row = nullptr;

  void start_row(int y) {
    // row points at the coverage's left edge, so x in the methods below counts from there and not
    // from the canvas edge. The paint is sampled at pixel centres, hence the half pixel.
    row = px + size_t(oy + y) * cw + ox;
    u0 = inv.apply({float(ox) + 0.5f, float(oy + y) + 0.5f});
    du = {inv.a, inv.b};
  }
  Pm colour(int x) const {
    if constexpr (K == Paint::Kind::Solid) {
      return solid;
    } else {
      // Computed from x each time instead of being added up, so a run may begin anywhere in the
      // row and rounding does not build up.
      float ux = u0.x + du.x * float(x), uy = u0.y + du.y * float(x);
      float t;
      if constexpr (K == Paint::Kind::Linear) {
        t = (ux - p0.x) * axis.x + (uy - p0.y) * axis.y;
      } else {
        float dx = (ux - p0.x) * inv_radius.x, dy = (uy - p0.y) * inv_radius.y;
        t = std::sqrt(dx * dx + dy * dy);
      }
      // Beyond the ends of the gradient the end colours continue. The index is rounded to the
      // nearest entry, with t 1 reaching the last one, 511.
      t = t < 0 ? 0 : (t > 1 ? 1 : t);
      return lut[int(t * float(PaintEval::kLut - 1) + 0.5f)];
    }
  }
  static Pm scaled(Pm s, float k) { return {s.r * k, s.g * k, s.b * k, s.a * k}; }
  void pixel(int x, float k) {
    if (k <= 1.0f / 1024) return;
    blend_t<B>(row[x], scaled(colour(x), k * opacity));
  }
  void run(int x, int n, float k) {
    Pm* d = row + x;
    float kk = k * opacity;
    // With Over, full alpha leaves nothing of the old pixel, so blending can be skipped. Other
    // blends must still read the destination.
    if (B == Blend::Over && opaque && kk >= 0.999f) {
      // Covered and opaque: the paint replaces what is there.
      if constexpr (K == Paint::Kind::Solid) {
        std::fill(d, d + n, solid);
      } else {
        for (int i = 0; i < n; ++i) d[i] = colour(x + i);
      }
      return;
    }
    if constexpr (K == Paint::Kind::Solid) {
      Pm s = scaled(solid, kk);
      for (int i = 0; i < n; ++i) blend_t<B>(d[i], s);
    } else {
      for (int i = 0; i < n; ++i) blend_t<B>(d[i], scaled(colour(x + i), kk));
    }
  }
};

template <Blend B, Paint::Kind K>
void paint_coverage(std::vector<Pm>& px, int cw, const Coverage& cv, const PaintEval& pe,
                    float opacity) {
  // Walking clears the cells, so a coverage can be painted once. Anything needing the same shape
  // again has to keep a mask.
  Painter<B, K> p(px.data(), cw, pe, opacity, cv.x0, cv.y0);
  for (int y = 0; y < cv.h; ++y) {
    p.start_row(y);
    walk_row(cv, y, [&](int x, int n, float k) { p.run(x, n, k); },
             [&](int x, float k) { p.pixel(x, k); });
  }
}

template <Blend B, Paint::Kind K>
void paint_mask(std::vector<Pm>& px, int cw, const Mask& m, const PaintEval& pe, float opacity) {
  Painter<B, K> p(px.data(), cw, pe, opacity, m.x0, m.y0);
  for (int y = 0; y < m.h; ++y) {
    p.start_row(y);
    const float* cov = m.a.data() + size_t(y) * m.w;
    for (int x = 0; x < m.w; ++x) p.pixel(x, cov[x]);
  }
}

// Dispatches on the blend and the paint's kind to the specialised loops.
template <template <Blend, Paint::Kind> class F, class... Args>
void dispatch(Blend blend, Paint::Kind kind, Args&&... args) {
  // The switches run once per shape and choose one of twelve specialised loops, instead of testing
  // blend and kind at every pixel. A new blend or paint kind needs a case here as well.
  auto by_kind = [&]<Blend B>() {
    switch (kind) {
      case Paint::Kind::Solid: F<B, Paint::Kind::Solid>::go(args...); break;
      case Paint::Kind::Linear: F<B, Paint::Kind::Linear>::go(args...); break;
      case Paint::Kind::Radial: F<B, Paint::Kind::Radial>::go(args...); break;
    }
  };
  switch (blend) {
    case Blend::Over: by_kind.template operator()<Blend::Over>(); break;
    case Blend::Atop: by_kind.template operator()<Blend::Atop>(); break;
    case Blend::Add: by_kind.template operator()<Blend::Add>(); break;
    case Blend::Erase: by_kind.template operator()<Blend::Erase>(); break;
  }
}

// Function templates cannot be passed as template arguments, so the loop is wrapped in a struct
// for dispatch().
template <Blend B, Paint::Kind K>
struct PaintCoverage {
  static void go(std::vector<Pm>& px, int cw, const Coverage& cv, const PaintEval& pe,
                 float opacity) {
    paint_coverage<B, K>(px, cw, cv, pe, opacity);
  }
};

template <Blend B, Paint::Kind K>
struct PaintMask {
  static void go(std::vector<Pm>& px, int cw, const Mask& m, const PaintEval& pe,
                 float opacity) {
    paint_mask<B, K>(px, cw, m, pe, opacity);
  }
};

void composite_coverage(std::vector<Pm>& px, int cw, const Coverage& cv, const PaintEval& pe,
                        Blend blend, float opacity) {
  dispatch<PaintCoverage>(blend, pe.kind, px, cw, cv, pe, opacity);
}

void composite_mask(std::vector<Pm>& px, int cw, const Mask& m, const PaintEval& pe, Blend blend,
                    float opacity) {
  dispatch<PaintMask>(blend, pe.kind, px, cw, m, pe, opacity);
}

// Half-width of the box for a given blur length. Three passes of it approximate a Gaussian: length
// 4 gives 3, and the passes together spread 9 pixels. The minimum of 1 keeps small blurs from
// vanishing.
int blur_radius(float radius) { return std::max(1, int(std::lround(radius * 0.75f))); }

}  // namespace

// Vertical box pass done a row at a time (running sums for all columns at once), which reads
// memory in order.
static void box_pass_columns(const float* in, float* out, int w, int h, int r,
                             std::vector<float>& sums) {
  float inv = 1.0f / float(2 * r + 1);
  // One running sum for each column, used as in box_pass. The vector comes from the caller so that
  // repeated passes reuse its memory.
  sums.assign(size_t(w), 0.0f);
  for (int y = 0; y <= r && y < h; ++y) {
    const float* row = in + size_t(y) * w;
    for (int x = 0; x < w; ++x) sums[size_t(x)] += row[x];
  }
  for (int y = 0; y < h; ++y) {
    float* o = out + size_t(y) * w;
    for (int x = 0; x < w; ++x) o[x] = sums[size_t(x)] * inv;
    int add = y + r + 1, sub = y - r;
    if (add < h) {
      const float* row = in + size_t(add) * w;
      for (int x = 0; x < w; ++x) sums[size_t(x)] += row[x];
    }
    if (sub >= 0) {
      const float* row = in + size_t(sub) * w;
      for (int x = 0; x < w; ++x) sums[size_t(x)] -= row[x];
    }
  }
}

static void blur_full(std::vector<float>& mask, int w, int h, int r) {
  // Rows are blurred from mask into tmp and columns from tmp back into mask, so each pass ends
  // with the result in mask and neither step works in place.
  std::vector<float> tmp(mask.size()), sums;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y)
      box_pass(mask.data() + size_t(y) * w, tmp.data() + size_t(y) * w, w, 1, r);
    box_pass_columns(tmp.data(), mask.data(), w, h, r, sums);
  }
}

// Spreads a mask f times coarser back over w x h pixels with bilinear interpolation between
// the coarse samples' centres: first a row is blended between two coarse rows, then widened.
static void upsample(const std::vector<float>& small, int sw, int sh, int f,
                     std::vector<float>& out, int w, int h) {
  out.resize(size_t(w) * h);
  // Source column and blend weight are the same for all rows, so they are worked out once.
  std::vector<int> xi(static_cast<size_t>(w));
  std::vector<float> xt(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    // Maps pixel centres onto coarse centres. With f 4, pixel 6 gives 1.125, an eighth of the way
    // from sample 1 to 2; pixel 0 gives -0.375, which is clamped to sample 0.
    float sx = (float(x) + 0.5f) / float(f) - 0.5f;
    int x0 = std::clamp(int(std::floor(sx)), 0, sw - 1);
    xi[size_t(x)] = x0;
    xt[size_t(x)] = x0 + 1 < sw ? std::clamp(sx - float(x0), 0.0f, 1.0f) : 0.0f;
  }
  // One element more than there are samples, repeating the last one, so that reading the
  // right-hand neighbour stays within the row.
  std::vector<float> mid(size_t(sw) + 1, 0.0f);
  for (int y = 0; y < h; ++y) {
    float sy = (float(y) + 0.5f) / float(f) - 0.5f;
    int y0 = std::clamp(int(std::floor(sy)), 0, sh - 1), y1 = std::min(y0 + 1, sh - 1);
    float ty = std::clamp(sy - float(y0), 0.0f, 1.0f);
    const float* r0 = small.data() + size_t(y0) * sw;
    const float* r1 = small.data() + size_t(y1) * sw;
    for (int x = 0; x < sw; ++x) mid[size_t(x)] = r0[x] + (r1[x] - r0[x]) * ty;
    mid[size_t(sw)] = mid[size_t(sw) - 1];
    float* o = out.data() + size_t(y) * w;
    for (int x = 0; x < w; ++x) {
      float a = mid[size_t(xi[size_t(x)])], b = mid[size_t(xi[size_t(x)]) + 1];
      o[x] = a + (b - a) * xt[size_t(x)];
    }
  }
}

void blur_mask(std::vector<float>& mask, int w, int h, float radius) {
  if (w <= 0 || h <= 0 || radius <= 0) return;
  // Wide blurs are done on a smaller copy and scaled back up: a soft shadow has no detail
  // to lose, and the cost falls with the square of the factor.
  int f = std::clamp(int(radius / 3.0f), 1, 8);
  // Lengths below 6 give factor 1 and are blurred at full size, as are masks less than four coarse
  // cells across: length 12 gives factor 4 and needs at least 16 pixels each way.
  if (f == 1 || w < 4 * f || h < 4 * f) {
    blur_full(mask, w, h, blur_radius(radius));
    return;
  }
  int sw = (w + f - 1) / f, sh = (h + f - 1) / f;
  std::vector<float> small(size_t(sw) * sh, 0.0f);
  // Cells cut off by the right or bottom edge are divided by the full f² too, so their missing
  // pixels count as zero, just as box_pass treats samples outside.
  float norm = 1.0f / float(f * f);
  for (int y = 0; y < h; ++y) {
    const float* row = mask.data() + size_t(y) * w;
    float* srow = small.data() + size_t(y / f) * sw;
    for (int sx = 0, x = 0; sx < sw; ++sx) {
      float acc = 0;
      for (int k = 0; k < f && x < w; ++k, ++x) acc += row[x];
      srow[sx] += acc * norm;
    }
  }
  blur_full(small, sw, sh, blur_radius(radius / float(f)));
  upsample(small, sw, sh, f, mask, w, h);
}

// ---------------------------------------------------------------------------------------------
// Paints

Paint Paint::linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops) {
  Paint p;
  p.kind = Kind::Linear;
  p.p0 = from;
  p.p1 = to;
  p.stops = stops;
  return p;
}

Paint Paint::radial(Vec2 centre, float rx, float ry, std::initializer_list<Stop> stops) {
  Paint p;
  p.kind = Kind::Radial;
  p.p0 = centre;
  // The radii travel in p1, where PaintEval expects them for this kind.
  p.p1 = {rx, ry};
  p.stops = stops;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Canvas

// Pictures and layers come and go by the hundred while the catalogue is painted; their pixel
// buffers are kept for reuse, which spares the system's page clearing on every new one.
namespace {
// Kept per thread, so no locking is needed. A canvas destroyed on another thread leaves its buffer
// to that thread.
thread_local std::vector<std::vector<Pm>> g_spare;
constexpr size_t kSpareKept = 3;
// Counted in pixels: 16384, as in a 128 by 128 picture. Smaller buffers are not worth keeping or
// searching for.
constexpr size_t kSpareMin = 16 * 1024;
constexpr size_t kSpareMax = 1400 * 1000;  // the largest picture; bigger buffers are let go
}  // namespace

Canvas::Canvas(int w, int h) : w_(std::max(0, w)), h_(std::max(0, h)) {
  size_t n = size_t(w_) * h_;
  // The smallest spare buffer that fits.
  size_t best = g_spare.size();
  for (size_t i = 0; i < g_spare.size(); ++i)
    if (g_spare[i].capacity() >= n &&
        (best == g_spare.size() || g_spare[i].capacity() < g_spare[best].capacity()))
      best = i;
  if (n >= kSpareMin && best < g_spare.size()) {
    px_ = std::move(g_spare[best]);
    g_spare.erase(g_spare.begin() + std::ptrdiff_t(best));
    // A reused buffer still holds an old picture, so it is overwritten with empty pixels. Its
    // capacity is large enough, and no memory is allocated.
    px_.assign(n, Pm{});
  } else {
    px_.resize(n);
  }
}

Canvas::~Canvas() {
  if (px_.capacity() < kSpareMin || px_.capacity() > kSpareMax) return;
  if (g_spare.size() >= kSpareKept) {
    // Keep the larger buffers.
    auto small = std::min_element(g_spare.begin(), g_spare.end(), [](auto& a, auto& b) {
      return a.capacity() < b.capacity();
    });
    // When the store is full, the buffer is kept only if it is larger than the smallest one there,
    // which it then replaces.
    if (small->capacity() >= px_.capacity()) return;
    g_spare.erase(small);
  }
  g_spare.push_back(std::move(px_));
}

// The contours are already in pixels. The paint is not, so PaintEval gets xf to find the paint
// coordinates of each pixel.
void Canvas::composite(const std::vector<Path::Contour>& contours, const Paint& paint,
                       Blend blend, float opacity) {
  Coverage cv = accumulate(contours, w_, h_, 0);
  if (cv.empty()) return;
  composite_coverage(px_, w_, cv, PaintEval(paint, xf), blend, opacity);
}

void Canvas::fill(const Path& p, const Paint& paint, Blend blend, float opacity) {
  composite(p.flatten(xf), paint, blend, opacity);
}

// Shoelace formula. The sign tells the direction: (0,0), (1,0), (1,1), (0,1) gives +1, and the
// reverse order -1.
static float signed_area(const std::vector<Vec2>& v) {
  float a = 0;
  for (size_t i = 0, n = v.size(); i < n; ++i) {
    const Vec2& p = v[i];
    const Vec2& q = v[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

static void add_piece(std::vector<Path::Contour>& out, std::vector<Vec2> pts) {
  // Pieces of a stroke overlap, and the rasterizer adds their signed coverage. They must all turn
  // the same way, or two overlapping pieces would cancel and leave a hole.
  if (signed_area(pts) < 0) std::reverse(pts.begin(), pts.end());
  out.push_back({std::move(pts), true});
}

static void add_disc(std::vector<Path::Contour>& out, Vec2 c, float r) {
  // Sides grow with the radius in pixels, between 8 and 64: radius 11 gives 14.
  int n = std::clamp(int(std::ceil(r * 1.2f)), 8, 64);
  std::vector<Vec2> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float a = 2 * engine::kPi * float(i) / float(n);
    v[size_t(i)] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  add_piece(out, std::move(v));
}

void Canvas::stroke(const Path& p, float width, const Paint& paint, Blend blend, float opacity,
                    Cap cap) {
  // Half the width in pixels. From here on the work is in device coordinates, so an uneven scaling
  // does not make the line thicker in one direction.
  float hw = 0.5f * width * xf.scale();
  if (hw <= 0) return;
  std::vector<Path::Contour> pieces;
  // Outlines are flattened more coarsely than fills: a stroke's edges follow its width, and
  // every segment costs a quad and a join.
  for (auto& c : p.flatten(xf, 0.2f)) {
    // Drop repeated points; they have no direction.
    std::vector<Vec2> v;
    for (auto& q : c.points)
      if (v.empty() || (q - v.back()).length() > 1e-3f) v.push_back(q);
    bool closed = c.closed;
    // When a closed contour ends where it began, the duplicate is dropped, or the closing segment
    // would have no length to divide by.
    if (closed && v.size() > 2 && (v.front() - v.back()).length() < 1e-3f) v.pop_back();
    size_t n = v.size();
    if (n < 2) {
      // A contour shrunk to a single point has no direction. Round caps still make a dot of it;
      // other caps draw nothing.
      if (n == 1 && cap == Cap::Round) add_disc(pieces, v[0], hw);
      continue;
    }
    size_t segs = closed ? n : n - 1;
    std::vector<Vec2> normals(segs);
    for (size_t i = 0; i < segs; ++i) {
      Vec2 a = v[i], b = v[(i + 1) % n];
      Vec2 d = b - a;
      float l = d.length();
      // Normal scaled to half the line width; each segment becomes a box reaching this far to both
      // sides.
      Vec2 nr = Vec2{-d.y, d.x} / l * hw;
      normals[i] = nr;
      add_piece(pieces, {a + nr, b + nr, b - nr, a - nr});
    }
    // Joins: a bevel wedge on the outer side for gentle turns, a disc for sharp ones.
    for (size_t i = 0; i < n; ++i) {
      if (!closed && (i == 0 || i == n - 1)) continue;
      // The segments before and after point i. In a closed contour the one before point 0 is the
      // last.
      size_t s0 = (i + segs - 1) % segs, s1 = i % segs;
      Vec2 n0 = normals[s0], n1 = normals[s1];
      // Both normals are hw long, so dividing by hw² leaves the cosine of the turn. Above 0.9, a
      // turn of up to about 25 degrees, a wedge is enough.
      float cosang = (n0.x * n1.x + n0.y * n1.y) / (hw * hw);
      if (cosang > 0.9f) {
        float crossz = n0.x * n1.y - n0.y * n1.x;
        // The gap a gentle turn leaves is about the width times the angle: skip the slivers.
        if (std::fabs(crossz) / (hw * hw) * hw < 0.1f) continue;
        // The line bends towards +n, so the gap opens on the other side and the wedge goes there.
        // For the opposite turn the signs are reversed.
        if (crossz > 0)
          add_piece(pieces, {v[i], v[i] - n0, v[i] - n1});
        else
          add_piece(pieces, {v[i], v[i] + n0, v[i] + n1});
      } else {
        add_disc(pieces, v[i], hw);
      }
    }
    if (!closed && cap == Cap::Round) {
      add_disc(pieces, v.front(), hw);
      add_disc(pieces, v.back(), hw);
    }
  }
  // The pieces are accumulated as one shape, where overlaps are limited to full coverage. Painting
  // them one by one would make a translucent stroke darker at each joint.
  Coverage cv = accumulate(pieces, w_, h_, 0);
  if (cv.empty()) return;
  composite_coverage(px_, w_, cv, PaintEval(paint, xf), blend, opacity);
}

void Canvas::fill_outlined(const Path& p, const Paint& paint, float outline, Color ink) {
  // The stroke is centred on the edge, so it is twice as wide as the visible outline and the fill
  // then covers its inner half. An ink rim shows through if the paint is translucent.
  stroke(p, outline * 2, ink);
  fill(p, paint);
}

void Canvas::fill_soft(const Path& p, float blur, const Paint& paint, Blend blend,
                       float opacity) {
  float dev_blur = blur * xf.scale();
  int f = std::clamp(int(dev_blur / 3.0f), 1, 8);
  if (f == 1) {
    // Room for the blur to spread: three box passes reach about 2.25 times the length, just under
    // this margin.
    int pad = int(std::ceil(dev_blur * 2.5f)) + 2;
    Mask m = rasterize_mask(p.flatten(xf), w_, h_, pad);
    if (m.empty()) return;
    blur_mask(m.a, m.w, m.h, dev_blur);
    composite_mask(px_, w_, m, PaintEval(paint, xf), blend, opacity);
    return;
  }
  // A wide blur keeps no fine detail: the shape goes straight onto a grid f times coarser, is
  // blurred there and spread back over the pixels.
  float inv = 1.0f / float(f);
  int sw = (w_ + f - 1) / f, sh = (h_ + f - 1) / f;
  int pad = int(std::ceil(dev_blur * inv * 2.5f)) + 2;
  // The tolerance is tighter because errors on the coarse grid are enlarged f times on the way
  // back: 0.05 becomes 0.4 pixels at f 8.
  Mask small = rasterize_mask(p.flatten(xf.then(Affine::scaling(inv)), 0.05f), sw, sh, pad);
  if (small.empty()) return;
  blur_full(small.a, small.w, small.h, blur_radius(dev_blur * inv));
  Mask m;
  m.x0 = small.x0 * f;
  m.y0 = small.y0 * f;
  // The coarse grid is rounded up and may stick out: at width 100 and f 8 it has 13 columns, or
  // 104 pixels, and is cut back to 100.
  m.w = std::min(w_, (small.x0 + small.w) * f) - m.x0;
  m.h = std::min(h_, (small.y0 + small.h) * f) - m.y0;
  if (m.empty()) return;
  upsample(small.a, small.w, small.h, f, m.a, m.w, m.h);
  composite_mask(px_, w_, m, PaintEval(paint, xf), blend, opacity);
}

// Uses just the alpha of the layer. Blur and offset are in pixels and do not go through xf, unlike
// the blur in fill_soft.
void Canvas::shadow_of(const Canvas& layer, float blur, Color color, float dx, float dy) {
  int pad = int(std::ceil(blur * 2.5f)) + 2;
  Mask m;
  m.x0 = -pad;
  m.y0 = -pad;
  m.w = layer.w_ + 2 * pad;
  m.h = layer.h_ + 2 * pad;
  m.a.assign(size_t(m.w) * m.h, 0.0f);
  for (int y = 0; y < layer.h_; ++y)
    for (int x = 0; x < layer.w_; ++x)
      m.a[size_t(y + pad) * m.w + x + pad] = layer.at(x, y).a;
  blur_mask(m.a, m.w, m.h, blur);
  Pm c = premul(color);
  // The mask starts pad pixels left of and above the layer, so the same amount is taken off the
  // offset.
  int ox = int(std::lround(dx)) - pad, oy = int(std::lround(dy)) - pad;
  for (int y = 0; y < m.h; ++y) {
    int ty = y + oy;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < m.w; ++x) {
      int tx = x + ox;
      if (tx < 0 || tx >= w_) continue;
      float k = m.a[size_t(y) * m.w + x];
      if (k <= 1.0f / 1024) continue;
      blend_px(at(tx, ty), {c.r * k, c.g * k, c.b * k, c.a * k}, Blend::Over);
    }
  }
}

template <Blend B>
static void draw_rows(Canvas& dst, const Canvas& src, int x, int y, float opacity) {
  // Limits the source columns to those that land on the target. At x -5 the loop starts at source
  // column 5, which falls on target column 0.
  int sx0 = std::max(0, -x), sx1 = std::min(src.width(), dst.width() - x);
  for (int sy = std::max(0, -y); sy < src.height(); ++sy) {
    int ty = sy + y;
    if (ty >= dst.height()) break;
    const Pm* in = src.row(sy);
    Pm* out = dst.row(ty) + x;
    for (int sx = sx0; sx < sx1; ++sx) {
      Pm s = in[sx];
      // Empty pixels change nothing and are skipped. With Add, colour without alpha still
      // brightens the target, so there the colour channels are checked too.
      if (s.a <= 0 && (B != Blend::Add || (s.r <= 0 && s.g <= 0 && s.b <= 0))) continue;
      s.r *= opacity;
      s.g *= opacity;
      s.b *= opacity;
      s.a *= opacity;
      blend_t<B>(out[sx], s);
    }
  }
}

// x and y are whole pixels of this canvas; neither canvas's transform is applied.
void Canvas::draw(const Canvas& src, int x, int y, Blend blend, float opacity) {
  switch (blend) {
    case Blend::Over: draw_rows<Blend::Over>(*this, src, x, y, opacity); break;
    case Blend::Atop: draw_rows<Blend::Atop>(*this, src, x, y, opacity); break;
    case Blend::Add: draw_rows<Blend::Add>(*this, src, x, y, opacity); break;
    case Blend::Erase: draw_rows<Blend::Erase>(*this, src, x, y, opacity); break;
  }
}

void Canvas::draw_image(const engine::Image& img, float x, float y, float w, float h,
                        float opacity) {
  // Only two opposite corners are mapped, so the picture is drawn upright whatever the rotation.
  // If the transform swaps their order, the picture is mirrored on that axis.
  Vec2 a = xf.apply({x, y}), b = xf.apply({x + w, y + h});
  float dx0 = std::min(a.x, b.x), dy0 = std::min(a.y, b.y);
  int tw = std::max(1, int(std::lround(std::fabs(b.x - a.x))));
  int th = std::max(1, int(std::lround(std::fabs(b.y - a.y))));
  // Pictures entirely off the canvas are dropped before the costly resize.
  if (dx0 >= float(w_) || dy0 >= float(h_) || dx0 + float(tw) <= 0 || dy0 + float(th) <= 0) return;
  engine::Image scaled = resized(img, tw, th);
  bool flip_x = b.x < a.x, flip_y = b.y < a.y;
  int ox = int(std::lround(dx0)), oy = int(std::lround(dy0));
  for (int sy = 0; sy < th; ++sy) {
    int ty = oy + sy;
    if (ty < 0 || ty >= h_) continue;
    for (int sx = 0; sx < tw; ++sx) {
      int tx = ox + sx;
      if (tx < 0 || tx >= w_) continue;
      const engine::Rgba& p = scaled.at(flip_x ? tw - 1 - sx : sx, flip_y ? th - 1 - sy : sy);
      if (p.a == 0) continue;
      // Image colours are not premultiplied, so they are multiplied by alpha here, with the
      // opacity included.
      float al = float(p.a) / 255.0f * opacity;
      blend_px(at(tx, ty),
               {float(p.r) / 255.0f * al, float(p.g) / 255.0f * al, float(p.b) / 255.0f * al, al},
               Blend::Over);
    }
  }
}

// Fades what is already painted by the path's coverage and has no effect on later drawing. Pixels
// outside the mask are erased, and a path that covers nothing empties the canvas.
void Canvas::clip(const Path& p) {
  Mask m = rasterize_mask(p.flatten(xf), w_, h_, 0);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float k = 0;
      if (!m.empty() && x >= m.x0 && x < m.x0 + m.w && y >= m.y0 && y < m.y0 + m.h)
        k = m.a[size_t(y - m.y0) * m.w + (x - m.x0)];
      Pm& d = at(x, y);
      d.r *= k;
      d.g *= k;
      d.b *= k;
      d.a *= k;
    }
  }
}

void Canvas::clear(Color c) { std::fill(px_.begin(), px_.end(), premul(c)); }

void Canvas::to_image(engine::Image& out) const {
  // An image of the right size is reused without allocating, which helps when the same one is
  // filled repeatedly.
  if (out.width != w_ || out.height != h_) out = engine::Image(w_, h_);
  const Pm* in = px_.data();
  engine::Rgba* o = out.pixels.data();
  size_t n = px_.size();
#if defined(__SSE2__)
  // Four channels at a time: colour times 255/alpha, alpha times 255, rounded and packed.
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(255.0f);
  const __m128 half = _mm_set1_ps(0.5f), tiny = _mm_set1_ps(0.5f / 255.0f);
  // Selects the highest of the four lanes, where alpha lands because the channels are loaded in
  // the order r, g, b, a.
  const __m128 alpha_lane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  for (size_t i = 0; i < n; ++i) {
    __m128 v = _mm_max_ps(_mm_loadu_ps(&in[i].r), zero);
    __m128 a = _mm_min_ps(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)), one);
    // Alpha of up to half a byte step gives a factor of zero, so nearly empty pixels come out
    // black instead of being blown up by the division.
    __m128 k = _mm_and_ps(_mm_div_ps(full, _mm_max_ps(a, tiny)), _mm_cmpgt_ps(a, tiny));
    // Colour lanes scale by 255/alpha; the alpha lane by 255.
    __m128 m = _mm_or_ps(_mm_andnot_ps(alpha_lane, k), _mm_and_ps(alpha_lane, full));
    __m128 x = _mm_min_ps(_mm_mul_ps(_mm_or_ps(_mm_andnot_ps(alpha_lane, v),
                                               _mm_and_ps(alpha_lane, a)),
                                     m),
                          full);
    // Adding a half and cutting off the fraction rounds to the nearest value; the two packs then
    // narrow the lanes to bytes.
    __m128i q = _mm_cvttps_epi32(_mm_add_ps(x, half));
    q = _mm_packs_epi32(q, q);
    q = _mm_packus_epi16(q, q);
    int packed = _mm_cvtsi128_si32(q);
    std::memcpy(static_cast<void*>(&o[i]), &packed, 4);
  }
#else
  for (size_t i = 0; i < n; ++i) {
    const Pm& p = in[i];
    float a = std::min(std::max(p.a, 0.0f), 1.0f);
    // Undoes the premultiplication and scales to bytes in one factor: colour 0.25 at alpha 0.5 has
    // k 510 and gives 128 after rounding.
    float k = a > 0.5f / 255 ? 255.0f / a : 0.0f;
    auto q = [](float v) { return uint8_t(std::min(v, 255.0f) + 0.5f); };
    o[i] = {q(std::max(0.0f, p.r) * k), q(std::max(0.0f, p.g) * k), q(std::max(0.0f, p.b) * k),
            uint8_t(a * 255.0f + 0.5f)};
  }
#endif
}

engine::Image Canvas::to_image() const {
  engine::Image out;
  to_image(out);
  return out;
}

Canvas Canvas::from_image(const engine::Image& img) {
  Canvas c(img.width, img.height);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    const engine::Rgba& p = img.pixels[i];
    float a = float(p.a) / 255.0f;
    c.px_[i] = {float(p.r) / 255.0f * a, float(p.g) / 255.0f * a, float(p.b) / 255.0f * a, a};
  }
  return c;
}

Layer::Layer(const Canvas& parent, float x, float y, float w, float h, int margin) {
  // Takes the bounds of all four corners, since under a rotation any of them can be the outermost.
  Vec2 c[4] = {parent.xf.apply({x, y}), parent.xf.apply({x + w, y}),
               parent.xf.apply({x, y + h}), parent.xf.apply({x + w, y + h})};
  float minx = c[0].x, maxx = c[0].x, miny = c[0].y, maxy = c[0].y;
  for (auto& p : c) {
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  x0_ = std::max(0, int(std::floor(minx)) - margin);
  y0_ = std::max(0, int(std::floor(miny)) - margin);
  int x1 = std::min(parent.width(), int(std::ceil(maxx)) + margin);
  int y1 = std::min(parent.height(), int(std::ceil(maxy)) + margin);
  // An area wholly outside the parent gives an empty canvas instead of a negative size.
  canvas = Canvas(std::max(0, x1 - x0_), std::max(0, y1 - y0_));
  // The parent's transform with the layer's origin taken off, so the same drawing calls land in
  // the same place once the layer is drawn back at x0_, y0_.
  canvas.xf = parent.xf.then(Affine::translate(float(-x0_), float(-y0_)));
}

// ---------------------------------------------------------------------------------------------
// Resampling: each output sample averages the source interval it covers (a box of the scale's
// width); when enlarging it interpolates linearly instead.

static void resample_1d(const Pm* in, int n_in, int in_stride, Pm* out, int n_out,
                        int out_stride) {
  // Source samples for each output sample; above 1 the row shrinks. n_in must be at least 1, as
  // the clamps below need a last sample.
  float scale = float(n_in) / float(n_out);
  for (int i = 0; i < n_out; ++i) {
    Pm acc;
    if (scale <= 1) {
      float c = (float(i) + 0.5f) * scale - 0.5f;
      int i0 = int(std::floor(c));
      float t = c - float(i0);
      const Pm& a = in[size_t(std::clamp(i0, 0, n_in - 1)) * in_stride];
      const Pm& b = in[size_t(std::clamp(i0 + 1, 0, n_in - 1)) * in_stride];
      acc = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
             a.a + (b.a - a.a) * t};
    } else {
      float s0 = float(i) * scale, s1 = s0 + scale;
      float wsum = 0;
      for (int j = int(std::floor(s0)); j < int(std::ceil(s1)); ++j) {
        // Weight is the length of sample j inside the interval. Shrinking 5 samples to 2, the
        // first output covers 0 to 2.5 and takes weights 1, 1 and 0.5, divided by their sum 2.5.
        float wgt = std::min(s1, float(j + 1)) - std::max(s0, float(j));
        if (wgt <= 0) continue;
        const Pm& p = in[size_t(std::clamp(j, 0, n_in - 1)) * in_stride];
        acc.r += p.r * wgt;
        acc.g += p.g * wgt;
        acc.b += p.b * wgt;
        acc.a += p.a * wgt;
        wsum += wgt;
      }
      if (wsum > 0) {
        acc.r /= wsum;
        acc.g /= wsum;
        acc.b /= wsum;
        acc.a /= wsum;
      }
    }
    out[size_t(i) * out_stride] = acc;
  }
}

engine::Image resized(const engine::Image& img, int w, int h) {
  if (img.empty() || w <= 0 || h <= 0) return engine::Image(std::max(0, w), std::max(0, h));
  if (img.width == w && img.height == h) return img;
  // Resampling runs on premultiplied pixels, so the hidden colour of transparent ones does not
  // bleed into the edges.
  Canvas src = Canvas::from_image(img);
  Canvas mid(w, img.height);
  for (int y = 0; y < img.height; ++y) resample_1d(src.row(y), img.width, 1, mid.row(y), w, 1);
  Canvas out(w, h);
  // Second step, down the columns. Both canvases are w wide, so w is the distance from one row to
  // the next in each.
  for (int x = 0; x < w; ++x) resample_1d(&mid.at(x, 0), img.height, w, &out.at(x, 0), h, w);
  return out.to_image();
}

}  // namespace art
