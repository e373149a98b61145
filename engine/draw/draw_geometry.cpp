#include "engine/draw/draw_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Piece {
  float a, b;    // quad parameter range (s or t)
  float ua, ub;  // texture coordinates at a and b, inside one copy of the picture
};

// Cuts one axis of the quad: the parameter runs 0..1 while the coordinate runs c0..c1.
void split_axis(float c0, float c1, WrapMode wrap, std::vector<Piece>& out) {
  out.clear();
  if (wrap == WrapMode::Repeat && std::fabs(c1 - c0) > kMaxTilesPerAxis)
    c1 = c0 + (c1 > c0 ? kMaxTilesPerAxis : -kMaxTilesPerAxis);
  float lo = std::min(c0, c1), hi = std::max(c0, c1);
  float span = c1 - c0;

  // Where the coordinate crosses a seam of the picture, as parameters in 0..1.
  float cuts[kMaxTilesPerAxis + 2];
  int n = 0;
  if (span != 0) {
    if (wrap == WrapMode::Repeat) {
      for (float k = std::floor(lo) + 1; k < hi && n < kMaxTilesPerAxis + 1; k += 1)
        cuts[n++] = (k - c0) / span;
    } else {
      for (float k : {0.0f, 1.0f})
        if (k > lo && k < hi) cuts[n++] = (k - c0) / span;
    }
    std::sort(cuts, cuts + n);
  }

  float prev = 0;
  auto emit = [&](float a, float b) {
    float ca = c0 + span * a, cb = c0 + span * b;
    if (wrap == WrapMode::Repeat) {
      float cell = std::floor((ca + cb) * 0.5f);
      out.push_back({a, b, ca - cell, cb - cell});
    } else {
      // Just short of 1: SDL takes a coordinate of exactly 1 round to the first texel.
      auto edge = [](float c) { return std::min(clamp01(c), 1 - 1e-4f); };
      out.push_back({a, b, edge(ca), edge(cb)});
    }
  };
  for (int i = 0; i < n; ++i) {
    if (cuts[i] > prev) emit(prev, cuts[i]);
    prev = cuts[i];
  }
  if (prev < 1 || out.empty()) emit(prev, 1);
}

}  // namespace

int split_textured_quad(const Parallelogram& quad, UvSpan uv, WrapMode wrap,
                        std::vector<TexVertex>& out) {
  thread_local std::vector<Piece> us, vs;
  split_axis(uv.u0, uv.u1, wrap, us);
  split_axis(uv.v0, uv.v1, wrap, vs);
  for (const Piece& v : vs) {
    for (const Piece& u : us) {
      out.push_back({quad.at(u.a, v.a), {u.ua, v.ua}});
      out.push_back({quad.at(u.b, v.a), {u.ub, v.ua}});
      out.push_back({quad.at(u.b, v.b), {u.ub, v.ub}});
      out.push_back({quad.at(u.a, v.b), {u.ua, v.ub}});
    }
  }
  return int(us.size() * vs.size());
}

void radial_fill(float amount, bool reverse, RadialFill& out) {
  out.full = false;
  out.fan.clear();
  amount = clamp01(amount);
  if (amount >= 1) {
    out.full = true;
    return;
  }
  float end = amount * 360;
  if (end < 1e-3f) return;
  // Angles are measured clockwise from straight up; a ray from the centre meets the square's
  // edge where its larger component reaches 0.5.
  auto edge_point = [](float deg) {
    float r = deg * kDegToRad;
    float dx = std::sin(r), dy = std::cos(r);
    float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return Vec2{0.5f + dx * k, 0.5f + dy * k};
  };
  out.fan.push_back({0.5f, 0.5f});
  out.fan.push_back(edge_point(0));
  // The corners on the way (top right at 45 degrees, then every quarter turn), then the end.
  static constexpr Vec2 kCorners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  for (int k = 0; k < 4 && 45.0f + 90.0f * float(k) < end; ++k) out.fan.push_back(kCorners[k]);
  out.fan.push_back(edge_point(end));
  if (reverse)
    for (Vec2& p : out.fan) p.x = 1 - p.x;
}

PixelRect PixelRect::intersect(const PixelRect& o) const {
  PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelRect{} : r;
}

PixelRect PixelRect::unite(const PixelRect& o) const {
  if (empty()) return o.empty() ? PixelRect{} : o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool is_rectangle(const Parallelogram& q, float& len_s, float& len_t) {
  len_s = q.edge_s.length();
  len_t = q.edge_t.length();
  float d = q.edge_s.x * q.edge_t.x + q.edge_s.y * q.edge_t.y;
  return len_s >= 0.5f && len_t >= 0.5f && std::fabs(d) <= 1e-3f * len_s * len_t;
}

bool is_upright(const Parallelogram& q, float len_s, float len_t) {
  return std::fabs(q.edge_s.y) <= 2e-4f * len_s && std::fabs(q.edge_t.x) <= 2e-4f * len_t;
}

PixelRect whole_pixels(const Parallelogram& q, float len_s, float len_t, float frame_height) {
  Vec2 centre = q.origin + (q.edge_s + q.edge_t) * 0.5f;
  float left = centre.x - len_s / 2, top = frame_height - centre.y - len_t / 2;
  return {int(std::lround(left)), int(std::lround(top)), int(std::lround(left + len_s)),
          int(std::lround(top + len_t))};
}

bool plan_copy(const Parallelogram& q, UvSpan uv, float frame_height, CopyPlan& out) {
  float ls, lt;
  if (!is_rectangle(q, ls, lt)) return false;
  float fu = std::fabs(uv.u1 - uv.u0), fv = std::fabs(uv.v1 - uv.v0);
  if (fu < 1e-3f || fv < 1e-3f) return false;
  // The whole picture at the size this piece of it is drawn.
  int w = int(std::lround(ls / fu)), h = int(std::lround(lt / fv));
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  // v runs upward in the picture, rows run downward.
  int x0 = int(std::lround(std::min(uv.u0, uv.u1) * float(w)));
  int x1 = int(std::lround(std::max(uv.u0, uv.u1) * float(w)));
  int y0 = int(std::lround((1 - std::max(uv.v0, uv.v1)) * float(h)));
  int y1 = int(std::lround((1 - std::min(uv.v0, uv.v1)) * float(h)));
  if (x1 <= x0 || y1 <= y0) return false;
  PixelRect dst = whole_pixels(q, ls, lt, frame_height);
  auto fit = [](int& a, int& b, int d0, int& d1, int size) {
    int want = d1 - d0;
    if (std::abs(b - a - want) > 1) return;
    if (want > size) {
      want = size;
      d1 = d0 + want;
    }
    b = a + want;
    if (b > size) {
      a -= b - size;
      b = size;
    }
  };
  // A turned copy is scaled anyway (and turned about its destination's centre, which must
  // not move): only upright ones are fitted.
  if (is_upright(q, ls, lt)) {
    fit(x0, x1, dst.x0, dst.x1, w);
    fit(y0, y1, dst.y0, dst.y1, h);
  }
  out = {dst, w, h, {x0, y0, x1, y1}};
  return true;
}

Rect fit_aspect(Rect r, float picture_aspect, Vec2 pivot) {
  if (picture_aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  float rect_aspect = r.width / r.height;
  if (rect_aspect > picture_aspect) {
    float w = r.height * picture_aspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    float h = r.width / picture_aspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

}  // namespace engine
