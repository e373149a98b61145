#include "engine/sdl/draw_geometry.h"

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
  out.quarter_count = 0;
  out.fan.clear();
  amount = clamp01(amount);
  // Angles are measured clockwise from straight up; a ray from the centre meets the square's
  // edge where its larger component reaches 0.5.
  auto edge_point = [](float deg) {
    float r = deg * kDegToRad;
    float dx = std::sin(r), dy = std::cos(r);
    float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return Vec2{0.5f + dx * k, 0.5f + dy * k};
  };
  // Clockwise from the top: top right, bottom right, bottom left, top left.
  static constexpr Rect kQuarters[4] = {
      {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}};
  float end = amount * 360;
  int whole = std::min(4, int(amount * 4 + 1e-6f));
  for (int k = 0; k < whole; ++k) out.quarters[out.quarter_count++] = kQuarters[k];
  float start = whole * 90.0f;
  if (whole < 4 && end - start > 1e-3f) {
    out.fan.push_back({0.5f, 0.5f});
    out.fan.push_back(edge_point(start));
    if (end > start + 45) out.fan.push_back(edge_point(start + 45));
    out.fan.push_back(edge_point(end));
  }
  if (reverse) {
    for (int k = 0; k < out.quarter_count; ++k) {
      Rect& q = out.quarters[k];
      q.x = 1 - q.x - q.width;
    }
    for (Vec2& p : out.fan) p.x = 1 - p.x;
  }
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
