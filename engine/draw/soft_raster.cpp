#include "engine/draw/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded to the nearest, exact for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Two 8-bit channels (bits 0-7 and 16-23) times a factor of at most 255, each divided by 255
// as div255 does; the lanes cannot spill into each other.
inline uint32_t scale2(uint32_t pair, uint32_t k) {
  uint32_t x = pair * k + 0x00800080u;
  return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

inline uint32_t over(uint32_t d, uint32_t s) {
  uint32_t inv = 255 - (s >> 24);
  if (inv == 0) return s;
  if (inv == 255) return d;
  // s + d (255 - a) / 255 per channel: premultiplied channels never exceed their alpha, so
  // the sums stay within a byte.
  return s + scale2(d & 0x00ff00ffu, inv) + (scale2((d >> 8) & 0x00ff00ffu, inv) << 8);
}

inline uint32_t add(uint32_t d, uint32_t s) {
  uint32_t out = d & 0xff000000u;  // adding keeps the frame's alpha
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t c = ((d >> shift) & 255) + ((s >> shift) & 255);
    out |= std::min(c, 255u) << shift;
  }
  return out;
}

// The colour's factors for each channel: the channel's own times alpha (premultiplied pixels
// scale by both), as two steps of div255 so that the vector code can do the same.
struct Tint {
  uint32_t r, g, b, a;
  explicit Tint(const SoftPaint& p) : r(p.r), g(p.g), b(p.b), a(p.a) {}
  uint32_t apply(uint32_t s) const {
    uint32_t cb = div255(div255((s & 255) * b) * a);
    uint32_t cg = div255(div255(((s >> 8) & 255) * g) * a);
    uint32_t cr = div255(div255(((s >> 16) & 255) * r) * a);
    uint32_t ca = div255((s >> 24) * a);
    return (ca << 24) | (cr << 16) | (cg << 8) | cb;
  }
};

inline void put(uint32_t& d, uint32_t s, const SoftPaint& p, bool plain, const Tint& tint) {
  if (plain) {
    d = over(d, s);
    return;
  }
  s = tint.apply(s);
  d = p.blend == SoftBlend::Add ? add(d, s) : over(d, s);
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four pixels over four: s + d (255 - a_s) / 255 in every channel.
inline __m128i over4(__m128i d, __m128i s) {
  const __m128i zero = _mm_setzero_si128();
  __m128i inv = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
  inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
  __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inv, inv));
  __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inv, inv));
  return _mm_add_epi8(s, _mm_packus_epi16(div255x8(lo), div255x8(hi)));
}

inline __m128i tint4(__m128i s, __m128i k, __m128i a) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), k));
  __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), k));
  lo = div255x8(_mm_mullo_epi16(lo, a));
  hi = div255x8(_mm_mullo_epi16(hi, a));
  return _mm_packus_epi16(lo, hi);
}
#endif

// n pixels of a picture row put down left to right.
void paint_span(uint32_t* d, const uint32_t* s, int n, const SoftPaint& p) {
  bool plain = p.untinted() && p.blend == SoftBlend::Over;
  Tint tint(p);
  int i = 0;
#if defined(__SSE2__)
  if (plain) {
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= n; i += 4) {
      __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      // Four clear pixels leave the frame as it is, four opaque ones replace it (what blending
      // would give, without the work).
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xffff) continue;
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alpha), alpha)) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
        continue;
      }
      __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(dv, sv));
    }
  } else {
    const __m128i k = _mm_set_epi16(255, short(p.r), short(p.g), short(p.b), 255, short(p.r),
                                    short(p.g), short(p.b));
    const __m128i a = _mm_set1_epi16(short(p.a));
    const __m128i rgb = _mm_set1_epi32(0x00ffffff);
    const __m128i zero = _mm_setzero_si128();
    const bool untinted = p.untinted();
    for (; i + 4 <= n; i += 4) {
      __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      // Four clear pixels, tinted, leave the frame as it is whether blended or added.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(raw, zero)) == 0xffff) continue;
      __m128i sv = untinted ? raw : tint4(raw, k, a);
      __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      dv = p.blend == SoftBlend::Add ? _mm_adds_epu8(dv, _mm_and_si128(sv, rgb)) : over4(dv, sv);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), dv);
    }
  }
#endif
  for (; i < n; ++i) put(d[i], s[i], p, plain, tint);
}

// The same for a picture row read right to left (a mirrored copy): `s` is the rightmost pixel.
void paint_span_reversed(uint32_t* d, const uint32_t* s, int n, const SoftPaint& p) {
  uint32_t buffer[256];
  while (n > 0) {
    int k = std::min(n, 256);
    for (int i = 0; i < k; ++i) buffer[i] = s[-i];
    paint_span(d, buffer, k, p);
    d += k;
    s -= k;
    n -= k;
  }
}

// Source column for destination column j of w when the source has sw columns: the nearest.
inline int nearest(int j, int w, int sw) {
  return int((int64_t(2 * j + 1) * sw) / (2 * int64_t(w)));
}

}  // namespace

uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  return (a << 24) | (div255(((argb >> 16) & 255) * a) << 16) |
         (div255(((argb >> 8) & 255) * a) << 8) | div255((argb & 255) * a);
}

SoftImage::SoftImage(const Image& image) : width_(image.width), height_(image.height) {
  if (image.empty()) {
    width_ = height_ = 0;
    return;
  }
  pixels_.resize(image.pixels.size());
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = image.pixels[i];
    pixels_[i] =
        premultiply((uint32_t(p.a) << 24) | (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
  }
  index();
}

SoftImage::SoftImage(const uint32_t* argb, int width, int height, int stride)
    : width_(width), height_(height) {
  if (!argb || width <= 0 || height <= 0) {
    width_ = height_ = 0;
    return;
  }
  pixels_.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels_[size_t(y) * size_t(width) + size_t(x)] = premultiply(argb[size_t(y) * stride + x]);
  index();
}

void SoftImage::index() {
  // Short opaque stretches inside see-through ones, and short clear gaps between them, are
  // simply blended: blending an opaque pixel puts it down as it is and a clear one leaves the
  // frame as it was, so this only saves starting and ending runs.
  constexpr int kShortOpaque = 8;
  constexpr int kShortGap = 4;
  enum Kind : uint8_t { Clear, Opaque, Blend };
  struct Seg {
    int x0, x1;
    Kind kind;
  };
  std::vector<Seg> segs;
  row_runs_.assign(size_t(height_) + 1, 0);
  opaque_ = true;
  bounds_ = {};
  for (int y = 0; y < height_; ++y) {
    const uint32_t* p = row(y);
    segs.clear();
    for (int x = 0; x < width_;) {
      uint32_t a = p[x] >> 24;
      Kind k = a == 0 ? Clear : a == 255 ? Opaque : Blend;
      int e = x + 1;
      while (e < width_) {
        uint32_t b = p[e] >> 24;
        Kind ke = b == 0 ? Clear : b == 255 ? Opaque : Blend;
        if (ke != k) break;
        ++e;
      }
      if (k != Opaque) opaque_ = false;
      segs.push_back({x, e, k});
      x = e;
    }
    for (size_t i = 0; i < segs.size(); ++i) {
      Seg& s = segs[i];
      bool inside = i > 0 && i + 1 < segs.size();
      bool by_blend = (i > 0 && segs[i - 1].kind == Blend) ||
                      (i + 1 < segs.size() && segs[i + 1].kind == Blend);
      if (s.kind == Clear && inside && s.x1 - s.x0 < kShortGap) s.kind = Blend;
      if (s.kind == Opaque && by_blend && s.x1 - s.x0 < kShortOpaque) s.kind = Blend;
    }
    for (const Seg& s : segs) {
      if (s.kind == Clear) continue;
      bool op = s.kind == Opaque;
      if (runs_.size() > row_runs_[size_t(y)] && runs_.back().x1 == s.x0 &&
          runs_.back().opaque == op)
        runs_.back().x1 = s.x1;
      else
        runs_.push_back({s.x0, s.x1, op});
    }
    row_runs_[size_t(y) + 1] = uint32_t(runs_.size());
    if (runs_.size() > row_runs_[size_t(y)]) {
      PixelRect r{runs_[row_runs_[size_t(y)]].x0, y, runs_.back().x1, y + 1};
      bounds_ = bounds_.unite(r);
    }
  }
}

PixelRect SoftImage::opaque_core() const {
  if (core_known_) return core_;
  core_known_ = true;
  core_ = {};
  if (opaque_) return core_ = {0, 0, width_, height_};
  // Each row's longest opaque run; then, from each row down, the rows whose runs share the
  // most columns with it (stopping once no taller box could beat the best so far).
  std::vector<int> a(size_t(height_), 0), b(size_t(height_), 0);
  for (int y = 0; y < height_; ++y)
    for (const Run* r = runs_begin(y); r != runs_end(y); ++r)
      if (r->opaque && r->x1 - r->x0 > b[size_t(y)] - a[size_t(y)]) {
        a[size_t(y)] = r->x0;
        b[size_t(y)] = r->x1;
      }
  int64_t best = 0;
  for (int y0 = 0; y0 < height_; ++y0) {
    int lo = a[size_t(y0)], hi = b[size_t(y0)];
    for (int y1 = y0 + 1; y1 <= height_ && lo < hi; ++y1) {
      if (y1 > y0 + 1) {
        lo = std::max(lo, a[size_t(y1 - 1)]);
        hi = std::min(hi, b[size_t(y1 - 1)]);
        if (lo >= hi) break;
      }
      if (int64_t(hi - lo) * (height_ - y0) <= best) break;
      int64_t area = int64_t(hi - lo) * (y1 - y0);
      if (area > best) {
        best = area;
        core_ = {lo, y0, hi, y1};
      }
    }
  }
  return core_;
}

void soft_fill(const SoftTarget& t, PixelRect r, uint32_t argb) {
  r = r.intersect(t.clip);
  for (int y = r.y0; y < r.y1; ++y) std::fill_n(t.row(y) + r.x0, r.x1 - r.x0, argb);
}

void soft_copy(const SoftTarget& t, const uint32_t* src, int src_stride, PixelRect r) {
  r = r.intersect(t.clip);
  for (int y = r.y0; y < r.y1; ++y)
    std::memcpy(t.row(y) + r.x0, src + size_t(y) * size_t(src_stride) + size_t(r.x0),
                size_t(r.x1 - r.x0) * 4);
}

void soft_blit(const SoftTarget& t, const SoftImage& img, const SoftBlit& b, SoftPaint paint) {
  PixelRect dst = b.dst.intersect(t.clip);
  int w = b.dst.x1 - b.dst.x0, h = b.dst.y1 - b.dst.y0;
  int sw = b.sx1 - b.sx0, sh = b.sy1 - b.sy0;
  if (dst.empty() || img.empty() || sw <= 0 || sh <= 0 || b.sx0 < 0 || b.sy0 < 0 ||
      b.sx1 > img.width() || b.sy1 > img.height())
    return;
  bool plain = paint.untinted() && paint.blend == SoftBlend::Over;
  Tint tint(paint);
  // Columns of the source the clipped destination shows, when they map one to one.
  int c0 = dst.x0 - b.dst.x0, c1 = dst.x1 - b.dst.x0;
  int lo = b.flip_x ? b.sx1 - c1 : b.sx0 + c0;
  int hi = b.flip_x ? b.sx1 - c0 : b.sx0 + c1;
  for (int y = dst.y0; y < dst.y1; ++y) {
    int j = y - b.dst.y0;
    int sy = sh == h ? j : nearest(j, h, sh);
    sy = b.sy0 + (b.flip_y ? sh - 1 - sy : sy);
    const uint32_t* srow = img.row(sy);
    uint32_t* drow = t.row(y);
    if (sw == w) {
      for (const SoftImage::Run* r = img.runs_begin(sy); r != img.runs_end(sy); ++r) {
        int a = std::max(r->x0, lo), e = std::min(r->x1, hi);
        if (a >= e) continue;
        int n = e - a;
        if (!b.flip_x) {
          uint32_t* d = drow + b.dst.x0 + (a - b.sx0);
          if (r->opaque && plain)
            std::memcpy(d, srow + a, size_t(n) * 4);
          else
            paint_span(d, srow + a, n, paint);
        } else {
          uint32_t* d = drow + b.dst.x0 + (b.sx1 - e);
          const uint32_t* s = srow + e - 1;
          if (r->opaque && plain)
            for (int i = 0; i < n; ++i) d[i] = s[-i];
          else
            paint_span_reversed(d, s, n, paint);
        }
      }
    } else {
      for (int x = dst.x0; x < dst.x1; ++x) {
        int sx = nearest(x - b.dst.x0, w, sw);
        uint32_t s = srow[b.sx0 + (b.flip_x ? sw - 1 - sx : sx)];
        if (s) put(drow[x], s, paint, plain, tint);
      }
    }
  }
}

bool in_sweep(float s, float t, float sweep, bool reverse) {
  if (sweep >= 1) return true;
  if (sweep <= 0) return false;
  float dx = reverse ? 0.5f - s : s - 0.5f, dy = t - 0.5f;
  // Angles clockwise from straight up: the right half of the turn is [0, 180) degrees.
  float end = sweep * 2 * kPi;
  int half = dx > 0 || (dx == 0 && dy > 0) ? 0 : 1;
  int end_half = end < kPi ? 0 : 1;
  if (half != end_half) return half < end_half;
  // In the same half, the point comes first when the end direction lies clockwise from it.
  float ex = std::sin(end), ey = std::cos(end);
  return dx * ey - dy * ex < 0;
}

namespace {

// The range of pixel columns whose centres x + 0.5 may give lo <= base + slope (x + 0.5) < hi,
// widened by a pixel (each pixel is tested exactly afterwards).
void columns(float base, float slope, float lo, float hi, int& x0, int& x1) {
  if (slope == 0) {
    if (base < lo || base >= hi) x1 = x0;
    return;
  }
  float a = (lo - base) / slope, b = (hi - base) / slope;
  if (a > b) std::swap(a, b);
  if (!(a < float(x1) + 1) || !(b > float(x0) - 1)) {
    x1 = x0;
    return;
  }
  // A nearly flat slope puts the ends far away (or at infinity): keep them near the box.
  a = std::max(a, float(x0) - 2);
  b = std::min(b, float(x1) + 2);
  x0 = std::max(x0, int(std::floor(a - 0.5f)) - 1);
  x1 = std::min(x1, int(std::ceil(b - 0.5f)) + 2);
}

// The share of 0..1 in which a texel coordinate running c0..c1 stays inside [b0, b1), widened
// by a texel.
void trimmed(float c0, float c1, int b0, int b1, float& lo, float& hi) {
  float span = c1 - c0;
  if (span == 0) return;
  float a = (float(b0) - c0) / span, b = (float(b1) - c0) / span;
  if (a > b) std::swap(a, b);
  float texel = 1 / std::fabs(span);
  lo = std::max(lo, a - texel);
  hi = std::min(hi, b + texel);
}

}  // namespace

void soft_quad(const SoftTarget& t, const SoftImage& img, const SoftQuad& q, SoftPaint paint) {
  if (img.empty() || img.bounds().empty() || q.sweep <= 0) return;
  float det = q.edge_s.x * q.edge_t.y - q.edge_s.y * q.edge_t.x;
  if (std::fabs(det) < 1e-6f) return;
  const Extent ext = extent_of(q.origin, q.edge_s, q.edge_t);
  const float bx0 = ext.x0, bx1 = ext.x1, by0 = ext.y0, by1 = ext.y1;
  // Far off the frame only the frame's part matters (and stays within an int).
  auto bound = [](float v, int lo, int hi) {
    return std::clamp(v, float(lo) - 2, float(hi) + 2);
  };
  PixelRect whole{int(std::floor(bound(bx0, 0, t.width))), int(std::floor(bound(by0, 0, t.height))),
                  int(std::ceil(bound(bx1, 0, t.width))), int(std::ceil(bound(by1, 0, t.height)))};
  PixelRect box = whole.intersect(t.clip);
  if (box.empty()) return;

  // (s, t) of a frame point, from the inverse of the edges.
  float dsdx = q.edge_t.y / det, dsdy = -q.edge_t.x / det;
  float dtdx = -q.edge_s.y / det, dtdy = q.edge_s.x / det;
  // Only the part of the square whose texels are not clear needs looking at.
  PixelRect tb = img.bounds();
  float slo = 0, shi = 1, tlo = 0, thi = 1;
  trimmed(q.tx0, q.tx1, tb.x0, tb.x1, slo, shi);
  trimmed(q.ty0, q.ty1, tb.y0, tb.y1, tlo, thi);
  if (slo >= shi || tlo >= thi) return;

  // Along a row everything is affine in x: each row starts from values worked out at the
  // left edge of the whole quad's box (not of the clip, so that drawing a part of the frame
  // gives the very pixels drawing all of it does) and steps in fixed point, exactly.
  constexpr double kUnit = double(1 << 24);   // s and t
  constexpr double kTexel = double(1 << 16);  // texel coordinates
  float su = q.tx1 - q.tx0, tv = q.ty1 - q.ty0;
  const int64_t ds = std::llround(double(dsdx) * kUnit), dt = std::llround(double(dtdx) * kUnit);
  const int64_t dx_tex = std::llround(double(dsdx) * su * kTexel);
  const int64_t dy_tex = std::llround(double(dtdx) * tv * kTexel);
  const int64_t one = int64_t(1) << 24;
  const int w = img.width(), h = img.height();

  struct Row {
    int xa, xb;  // columns that are inside
    int64_t s0, t0, x0_tex, y0_tex;  // at the whole box's left edge
  };
  auto inside = [&](const Row& r, int x) {
    int64_t k = x - whole.x0, s = r.s0 + k * ds, tt = r.t0 + k * dt;
    return s >= 0 && s < one && tt >= 0 && tt < one;
  };
  auto row_of = [&](int y) {
    Row r;
    double xr = double(whole.x0) + 0.5 - q.origin.x, yr = double(y) + 0.5 - q.origin.y;
    double s_row = dsdx * xr + dsdy * yr, t_row = dtdx * xr + dtdy * yr;
    r.s0 = std::llround(s_row * kUnit);
    r.t0 = std::llround(t_row * kUnit);
    r.x0_tex = std::llround((q.tx0 + s_row * su) * kTexel);
    r.y0_tex = std::llround((q.ty0 + t_row * tv) * kTexel);
    // Columns that may be inside, from the floating-point estimate; each is tested exactly.
    r.xa = box.x0;
    r.xb = box.x1;
    float s_base = float(s_row) - dsdx * (float(whole.x0) + 0.5f);
    float t_base = float(t_row) - dtdx * (float(whole.x0) + 0.5f);
    columns(s_base, dsdx, slo, shi, r.xa, r.xb);
    if (r.xa < r.xb) columns(t_base, dtdx, tlo, thi, r.xa, r.xb);
    while (r.xa < r.xb && !inside(r, r.xa)) ++r.xa;
    while (r.xb > r.xa && !inside(r, r.xb - 1)) --r.xb;
    return r;
  };
  // Pixels x0..x1 of a row (all inside: a row of a parallelogram is one stretch): the texels
  // gathered, then put down together. A radial fill leaves clear texels where it does not
  // reach, which leave the frame as it is.
  const uint32_t* texels = img.row(0);
  // An opaque picture put down plainly replaces what is there: texels go straight to the frame.
  const bool replace = img.opaque() && paint.untinted() && paint.blend == SoftBlend::Over &&
                       q.sweep >= 1;
  auto span = [&](int y, const Row& r, int x0, int x1) {
    uint32_t scratch[64];
    uint32_t* buffer = replace ? t.row(y) + x0 : scratch;
    int n = x1 - x0;
    int64_t k = x0 - whole.x0;
    int32_t tx = int32_t(r.x0_tex + k * dx_tex), ty = int32_t(r.y0_tex + k * dy_tex);
    const int32_t sx = int32_t(dx_tex), sy = int32_t(dy_tex);
    // Coordinates run straight, so when both ends are on the picture every pixel between is;
    // only at its edges can rounding step a texel off it.
    auto on = [&](int64_t c, int size) { return c >= 0 && (c >> 16) < size; };
    if (on(tx, w) && on(ty, h) && on(tx + int64_t(sx) * (n - 1), w) &&
        on(ty + int64_t(sy) * (n - 1), h)) {
      for (int i = 0; i < n; ++i) {
        buffer[i] = texels[size_t(ty >> 16) * size_t(w) + size_t(tx >> 16)];
        tx += sx;
        ty += sy;
      }
    } else {
      for (int i = 0; i < n; ++i) {
        int ix = std::min(std::max(tx >> 16, 0), w - 1);
        int iy = std::min(std::max(ty >> 16, 0), h - 1);
        buffer[i] = texels[size_t(iy) * size_t(w) + size_t(ix)];
        tx += sx;
        ty += sy;
      }
    }
    if (q.sweep < 1) {
      int64_t ss = r.s0 + k * ds, st = r.t0 + k * dt;
      for (int i = 0; i < n; ++i, ss += ds, st += dt)
        if (!in_sweep(float(double(ss) / kUnit), float(double(st) / kUnit), q.sweep, q.reverse))
          buffer[i] = 0;
    }
    if (!replace) paint_span(t.row(y) + x0, buffer, n, paint);
  };
  // In tiles of 16 rows by 64 columns: a turned picture is read across its rows, and a tile's
  // texels stay in the nearest cache where a whole row's would not.
  constexpr int kBand = 16, kChunk = 64;
  Row rows[kBand];
  for (int y0 = box.y0; y0 < box.y1; y0 += kBand) {
    int y1 = std::min(y0 + kBand, box.y1);
    int lo = box.x1, hi = box.x0;
    for (int y = y0; y < y1; ++y) {
      rows[y - y0] = row_of(y);
      if (rows[y - y0].xa < rows[y - y0].xb) {
        lo = std::min(lo, rows[y - y0].xa);
        hi = std::max(hi, rows[y - y0].xb);
      }
    }
    for (int cx = lo; cx < hi; cx += kChunk)
      for (int y = y0; y < y1; ++y) {
        const Row& r = rows[y - y0];
        int a = std::max(r.xa, cx), b = std::min(r.xb, cx + kChunk);
        if (a < b) span(y, r, a, b);
      }
  }
}

namespace {

// A premultiplied word's four channels in 16-bit lanes, and back (each lane below 256 again).
inline uint64_t widen(uint32_t p) {
  uint64_t x = p;
  x = (x | (x << 16)) & 0x0000ffff0000ffffull;
  return (x | (x << 8)) & 0x00ff00ff00ff00ffull;
}
inline uint32_t narrow(uint64_t x) {
  x = (x | (x >> 8)) & 0x0000ffff0000ffffull;
  return uint32_t(x | (x >> 16));
}

}  // namespace

void soft_quad_smooth(const SoftTarget& t, const SoftImage& img, const SoftQuad& q,
                      SoftPaint paint) {
  if (img.empty() || img.bounds().empty()) return;
  // The grid: its point (i, j) is the frame's point (2i - 1, 2j - 1) (a corner shared by four
  // pixels), so frame pixel x lies a quarter of the way from grid column (x + 1) / 2 to the
  // next (x even) or three quarters of it (x odd). The grid is drawn by soft_quad itself into
  // a buffer of its own, as a half-size frame one column and row larger on each side.
  const int gw = t.width / 2 + 4, gh = t.height / 2 + 4;
  SoftQuad g = q;
  g.origin = {q.origin.x * 0.5f + 1, q.origin.y * 0.5f + 1};
  g.edge_s = q.edge_s * 0.5f;
  g.edge_t = q.edge_t * 0.5f;
  g.sweep = 1;
  // The frame pixels that may be reached: the quad's box, a pixel and more around it.
  const Extent ext = extent_of(q.origin, q.edge_s, q.edge_t);
  auto bound = [](float v, int lo, int hi) {
    return std::clamp(v, float(lo) - 4, float(hi) + 4);
  };
  PixelRect box = PixelRect{int(std::floor(bound(ext.x0, 0, t.width))) - 2,
                            int(std::floor(bound(ext.y0, 0, t.height))) - 2,
                            int(std::ceil(bound(ext.x1, 0, t.width))) + 2,
                            int(std::ceil(bound(ext.y1, 0, t.height))) + 2}
                      .intersect(t.clip);
  if (box.empty()) return;
  PixelRect need{(box.x0 + 1) >> 1, (box.y0 + 1) >> 1, (box.x1 >> 1) + 2, (box.y1 >> 1) + 2};
  thread_local std::vector<uint32_t> grid;
  if (grid.size() < size_t(gw) * size_t(gh)) grid.resize(size_t(gw) * size_t(gh));
  for (int j = need.y0; j < need.y1; ++j)
    std::fill_n(grid.data() + size_t(j) * size_t(gw) + need.x0, need.width(), 0u);
  soft_quad({grid.data(), gw, gh, gw, need}, img, g, {});

  // Down the rows: the two grid rows weighed into 16-bit lanes (weights 1 and 3 as the row is
  // even or odd); then along the row, the two grid columns the same way, over 16 and rounded.
  // Four pixels at a time where it can, one by one the same way elsewhere.
  thread_local std::vector<uint64_t> column;
  column.resize(size_t(need.width()) + 2);
  uint32_t out[256];
  const uint64_t half_unit = 0x0008000800080008ull, lanes = 0x00ff00ff00ff00ffull;
  for (int y = box.y0; y < box.y1; ++y) {
    const int ja = (y + 1) >> 1;
    const uint32_t wa = (y & 1) ? 3 : 1, wb = 4 - wa;
    const uint32_t* ra = grid.data() + size_t(ja) * size_t(gw) + need.x0;
    const uint32_t* rb = ra + gw;
    const int cols = need.width();
    uint64_t any = 0;
    int i = 0;
#if defined(__SSE2__)
    {
      const __m128i zero = _mm_setzero_si128();
      const __m128i ka = _mm_set1_epi16(short(wa)), kb = _mm_set1_epi16(short(wb));
      __m128i seen = zero;
      for (; i + 2 <= cols; i += 2) {
        __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra + i));
        __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rb + i));
        seen = _mm_or_si128(seen, _mm_or_si128(a, b));
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), ka),
                                  _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), kb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(column.data() + i), v);
      }
      any = _mm_movemask_epi8(_mm_cmpeq_epi8(seen, zero)) != 0xffff;
    }
#endif
    for (; i < cols; ++i) {
      uint32_t a = ra[i], b = rb[i];
      any |= a | b;
      column[size_t(i)] = widen(a) * wa + widen(b) * wb;
    }
    if (!any) continue;
    uint32_t* row = t.row(y);
    for (int x0 = box.x0; x0 < box.x1; x0 += 256) {
      const int n = std::min(256, box.x1 - x0);
      auto one = [&](int k) {
        const int x = x0 + k;
        const uint64_t* c = column.data() + (((x + 1) >> 1) - need.x0);
        const uint64_t ua = (x & 1) ? 3 : 1;
        out[k] = narrow((((c[0] * ua + c[1] * (4 - ua)) + half_unit) >> 4) & lanes);
      };
      int k = 0;
      if ((x0 + k) & 1) one(k++);
#if defined(__SSE2__)
      // Pixels 2m and 2m + 1 from grid columns m, m + 1, m + 2: c[m] + 3 c[m+1] and
      // 3 c[m+1] + c[m+2].
      const __m128i round = _mm_set1_epi16(8);
      for (; k + 4 <= n; k += 4) {
        const uint64_t* c = column.data() + (((x0 + k + 1) >> 1) - need.x0);
        __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 1));
        __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 2));
        __m128i x0v = _mm_unpacklo_epi64(l0, _mm_unpackhi_epi64(r0, r0));
        __m128i y0v = _mm_unpackhi_epi64(l0, l0);
        __m128i x1v = _mm_unpacklo_epi64(r0, _mm_unpackhi_epi64(r1, r1));
        __m128i y1v = _mm_unpackhi_epi64(r0, r0);
        __m128i p0 = _mm_add_epi16(_mm_add_epi16(x0v, round),
                                   _mm_add_epi16(y0v, _mm_add_epi16(y0v, y0v)));
        __m128i p1 = _mm_add_epi16(_mm_add_epi16(x1v, round),
                                   _mm_add_epi16(y1v, _mm_add_epi16(y1v, y1v)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm_packus_epi16(_mm_srli_epi16(p0, 4), _mm_srli_epi16(p1, 4)));
      }
#endif
      for (; k < n; ++k) one(k);
      paint_span(row + x0, out, n, paint);
    }
  }
}

namespace {

int64_t floor_div(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

void soft_triangles(const SoftTarget& t, const SoftVertex* v, const int* indices,
                    int index_count) {
  // Edge functions in fixed point (8 bits below the pixel), exact in 64 bits: a pixel belongs
  // to a triangle when its centre is inside, or on a top or left edge (the usual rule, so that
  // a strip of triangles covers each pixel once).
  constexpr int kSub = 256;
  constexpr double kColour = 65536.0;  // colours step in 16.16
  for (int k = 0; k + 2 < index_count; k += 3) {
    const SoftVertex* p[3] = {&v[indices[k]], &v[indices[k + 1]], &v[indices[k + 2]]};
    int64_t X[3], Y[3];
    bool finite = true;
    for (int i = 0; i < 3; ++i) {
      float x = p[i]->position.x, y = p[i]->position.y;
      finite = finite && std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e6f &&
               std::fabs(y) < 1e6f;
      X[i] = std::llround(double(x) * kSub);
      Y[i] = std::llround(double(y) * kSub);
    }
    if (!finite) continue;
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) continue;
    if (area < 0) {  // the other way round: turn it so that the inside is where edges are >= 0
      std::swap(p[1], p[2]);
      std::swap(X[1], X[2]);
      std::swap(Y[1], Y[2]);
      area = -area;
    }
    // The whole triangle's box, and the part of it inside the clip.
    PixelRect whole{int(floor_div(std::min({X[0], X[1], X[2]}), kSub)),
                    int(floor_div(std::min({Y[0], Y[1], Y[2]}), kSub)),
                    int(floor_div(std::max({X[0], X[1], X[2]}), kSub)) + 1,
                    int(floor_div(std::max({Y[0], Y[1], Y[2]}), kSub)) + 1};
    PixelRect box = whole.intersect(t.clip);
    if (box.empty()) continue;
    // Edge i runs from corner i+1 to corner i+2; its value at a point is the weight of
    // corner i there (times the area).
    int64_t A[3], B[3], C[3], bias[3];
    for (int i = 0; i < 3; ++i) {
      int a = (i + 1) % 3, b = (i + 2) % 3;
      A[i] = Y[a] - Y[b];
      B[i] = X[b] - X[a];
      C[i] = X[a] * Y[b] - X[b] * Y[a];
      bool top = A[i] == 0 && B[i] > 0, left = A[i] > 0;
      bias[i] = top || left ? 0 : -1;
    }
    // Each channel steps across a row by a fixed amount.
    int64_t step[4];
    const uint8_t SoftVertex::*channel[4] = {&SoftVertex::b, &SoftVertex::g, &SoftVertex::r,
                                             &SoftVertex::a};
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int i = 0; i < 3; ++i) sum += double(A[i]) * double(p[i]->*channel[c]);
      step[c] = std::llround(sum * kSub * kColour / double(area));
    }
    int64_t x_ref = int64_t(whole.x0) * kSub + kSub / 2;
    for (int y = box.y0; y < box.y1; ++y) {
      int64_t py = int64_t(y) * kSub + kSub / 2;
      // Everything from the whole triangle's left edge, so that any clip gives the same pixels.
      int64_t e[3];
      int64_t lo = box.x0 - whole.x0, hi = box.x1 - whole.x0;  // steps from the left edge
      for (int i = 0; i < 3; ++i) {
        e[i] = A[i] * x_ref + B[i] * py + C[i];
        int64_t d = A[i] * kSub;
        if (d > 0)
          lo = std::max(lo, -floor_div(e[i] + bias[i], d));
        else if (d < 0)
          hi = std::min(hi, floor_div(e[i] + bias[i], -d) + 1);
        else if (e[i] + bias[i] < 0)
          hi = lo;
      }
      if (lo >= hi) continue;
      int64_t base[4];
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int i = 0; i < 3; ++i) sum += double(e[i]) * double(p[i]->*channel[c]);
        base[c] = std::llround(sum * kColour / double(area));
      }
      uint32_t* row = t.row(y);
      for (int64_t k = lo; k < hi; ++k) {
        uint32_t c[4];
        for (int i = 0; i < 4; ++i)
          c[i] = uint32_t(std::clamp<int64_t>((base[i] + k * step[i] + 32768) >> 16, 0, 255));
        if (c[3] == 0) continue;
        uint32_t& d = row[whole.x0 + k];
        d = over(d, premultiply((c[3] << 24) | (c[2] << 16) | (c[1] << 8) | c[0]));
      }
    }
  }
}

}  // namespace engine
