/*
 * Draws scenes into a 32-bit surface in memory and hands the pixels out, either as they lie or
 * reordered for a canvas. create() builds the surface, then a software renderer on it, then the
 * drawer that uses both; the destructor undoes this in reverse. Each draw() fills the surface, and
 * pixels(), changed() and copy_rgba() then describe that latest drawing.
 */
#include "engine/draw/sdl_frame.h"

#include <SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/scene.h"
#include "engine/draw/sdl_draw.h"

namespace engine {

std::unique_ptr<SdlFrame> SdlFrame::create(int width, int height, std::string* error) {
  std::unique_ptr<SdlFrame> f(new SdlFrame());
  f->width_ = width;
  f->height_ = height;
  // No video subsystem: the software renderer draws straight into a surface.
  f->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  // On either failure the half-built frame is destroyed on return, and its destructor releases
  // what was already made.
  if (!f->surface_) {
    if (error) *error = std::string("cannot make a frame: ") + SDL_GetError();
    return nullptr;
  }
  f->renderer_ = SDL_CreateSoftwareRenderer(f->surface_);
  if (!f->renderer_) {
    if (error) *error = std::string("cannot draw into a frame: ") + SDL_GetError();
    return nullptr;
  }
  f->drawer_ = std::make_unique<SdlDrawer>(f->renderer_, f->surface_);
  return f;
}

SdlFrame::~SdlFrame() {
  // The drawer was given the renderer and surface, and the renderer draws into the surface, so
  // each goes before what it uses.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlFrame::draw(const Scene& scene) {
  drawer_->draw(scene, {float(width_), float(height_)});
  // SDL queues drawing commands; without the flush, pixels() could be read before they are carried
  // out.
  SDL_RenderFlush(renderer_);
}

const uint32_t* SdlFrame::pixels() const { return static_cast<const uint32_t*>(surface_->pixels); }

int SdlFrame::stride() const { return surface_->pitch / 4; }


// 0xAARRGGBB words to the bytes R, G, B, A (memory is little-endian): red and blue change places.
static void rgba_span(const uint32_t* s, uint32_t* d, int n) {
  int x = 0;
#ifdef __SSE2__
  // Alpha and green stay where they are; only red and blue move.
  const __m128i keep = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
  const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
  for (; x + 4 <= n; x += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    __m128i r = _mm_and_si128(_mm_srli_epi32(p, 16), low);
    __m128i b = _mm_slli_epi32(_mm_and_si128(p, low), 16);
    __m128i q = _mm_or_si128(_mm_or_si128(_mm_and_si128(p, keep), opaque), _mm_or_si128(r, b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), q);
  }
#endif
  // Takes the last pixels that do not fill a group of four, or all of them without SSE2.
  // 0x80112233 becomes 0xff332211, which lies in memory as 11 22 33 ff.
  for (; x < n; ++x) {
    uint32_t p = s[x];
    d[x] = 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
  }
}

const std::vector<PixelRect>& SdlFrame::changed() const { return drawer_->changed(); }

void SdlFrame::copy_rgba(uint32_t* out, bool only_changed) const {
  const uint32_t* src = pixels();
  const size_t s = size_t(stride()), w = size_t(width_);
  PixelRect frame{0, 0, width_, height_};
  auto copy = [&](const PixelRect& r) {
    for (int y = r.y0; y < r.y1; ++y)
      rgba_span(src + size_t(y) * s + size_t(r.x0), out + size_t(y) * w + size_t(r.x0), r.width());
  };
  if (!only_changed) {
    copy(frame);
    return;
  }
  // Clipped to the frame, so that a box reaching past an edge cannot write outside `out`.
  for (const PixelRect& r : changed()) copy(r.intersect(frame));
}

}  // namespace engine
