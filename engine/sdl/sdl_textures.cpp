/*
 * Turns engine images into SDL textures and keeps them for reuse. SdlTextureCache::get() uploads a
 * picture at its own size the first time it is asked for, after hue_rotated() if it has a hue
 * shift; scaled() does the same through resample() for one exact size, once two frames in a row
 * have wanted it. Both pass through upload(), which converts the pixels with to_argb8888(). The
 * scaled copies depend on a frame counter, so end_frame() has to follow each frame's drawing;
 * sweep() drops entries whose engine texture has died.
 */
#include "engine/sdl/sdl_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Rounds first, then wraps: -30.4 becomes -30 and then 330, while 359.6 becomes 360 and then 0.
// NaN and infinity count as no shift, since lround has no defined result for them.
int hue_degrees(float shift) {
  if (!std::isfinite(shift)) return 0;
  int d = int(std::lround(shift)) % 360;
  return d < 0 ? d + 360 : d;
}

// Finds each pixel's place on a wheel of six sectors, moves it, and rebuilds the channels from the
// same maximum and chroma. Pure red turned by 120 goes from h = 0 to h = 2, where x is 0, and
// comes out pure green.
Image hue_rotated(const Image& image, int degrees) {
  Image out = image;
  degrees %= 360;
  if (degrees < 0) degrees += 360;
  if (degrees == 0) return out;
  float turn = degrees / 60.0f;  // in sixths of the wheel
  for (Rgba& p : out.pixels) {
    if (p.a == 0) continue;
    int mx = std::max({p.r, p.g, p.b});
    int mn = std::min({p.r, p.g, p.b});
    int chroma = mx - mn;
    if (chroma == 0) continue;  // greys have no hue
    float h;
    if (mx == p.r)
      h = float(p.g - p.b) / chroma;
    else if (mx == p.g)
      h = 2 + float(p.b - p.r) / chroma;
    else
      h = 4 + float(p.r - p.g) / chroma;
    h = std::fmod(h + turn, 6.0f);
    // A red with more blue than green starts at a negative h, and fmod keeps the sign. A tiny
    // negative h can round to exactly 6 here; the default case takes it, and x is 0 there, so it
    // is still red.
    if (h < 0) h += 6;
    // Same value (max) and chroma, so saturation and brightness stay.
    float x = chroma * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (int(h)) {
      case 0:
        r = chroma;
        g = x;
        break;
      case 1:
        r = x;
        g = chroma;
        break;
      case 2:
        g = chroma;
        b = x;
        break;
      case 3:
        g = x;
        b = chroma;
        break;
      case 4:
        r = x;
        b = chroma;
        break;
      default:
        r = chroma;
        b = x;
        break;
    }
    // Adding the minimum back restores the grey part that chroma left out.
    auto byte = [&](float c) { return uint8_t(std::clamp(std::lround(c + mn), 0L, 255L)); };
    p.r = byte(r);
    p.g = byte(g);
    p.b = byte(b);
  }
  return out;
}

namespace {

// One output pixel's share of the input along an axis.
struct Tap {
  int index;
  float weight;
};

// For each of `out` pixels, the input pixels that make it and their weights (summing to 1).
std::vector<std::vector<Tap>> taps(int in, int out) {
  std::vector<std::vector<Tap>> t(static_cast<size_t>(out));
  float step = float(in) / out;
  for (int o = 0; o < out; ++o) {
    auto& list = t[size_t(o)];
    if (step <= 1) {
      // Growing: between the two nearest input pixels.
      float c = (o + 0.5f) * step - 0.5f;
      int i0 = int(std::floor(c));
      float f = c - i0;
      // At the borders both taps may name the same edge pixel; their weights still sum to 1.
      int a = std::clamp(i0, 0, in - 1), b = std::clamp(i0 + 1, 0, in - 1);
      list.push_back({a, 1 - f});
      list.push_back({b, f});
    } else {
      // Shrinking: the average of the input pixels under the output pixel.
      float lo = o * step, hi = lo + step;
      // The test against `in` also stops a `hi` that rounding pushed past the last pixel.
      for (int i = int(lo); i < in && float(i) < hi; ++i) {
        float w = std::min(hi, float(i + 1)) - std::max(lo, float(i));
        if (w > 0) list.push_back({i, w / step});
      }
    }
  }
  return t;
}

}  // namespace

Image resample(const Image& image, int w, int h) {
  if (image.empty() || w <= 0 || h <= 0) return {};
  if (w == image.width && h == image.height) return image;
  // The two axes are independent, so the weights are worked out once per column and once per row.
  auto tx = taps(image.width, w);
  auto ty = taps(image.height, h);
  // Rows first, in premultiplied floats.
  std::vector<float> rows(size_t(w) * image.height * 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (const Tap& t : tx[size_t(x)]) {
        const Rgba& p = image.at(t.index, y);
        // Colour is weighted by coverage and divided by it again at the end. Opaque red averaged
        // with a clear pixel sums to 127.5 at coverage 0.5, giving red 255 with alpha 128 instead
        // of a darkened red.
        float a = p.a / 255.0f * t.weight;
        acc[0] += p.r * a;
        acc[1] += p.g * a;
        acc[2] += p.b * a;
        acc[3] += a;
      }
      std::copy(acc, acc + 4, &rows[(size_t(y) * w + x) * 4]);
    }
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (const Tap& t : ty[size_t(y)]) {
        const float* p = &rows[(size_t(t.index) * w + x) * 4];
        for (int k = 0; k < 4; ++k) acc[k] += p[k] * t.weight;
      }
      Rgba& o = out.at(x, y);
      // Nothing covers this pixel: it stays as the new image made it, and the division by zero is
      // avoided.
      if (acc[3] <= 0) continue;
      auto byte = [](float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
      o = {byte(acc[0] / acc[3]), byte(acc[1] / acc[3]), byte(acc[2] / acc[3]), byte(acc[3] * 255)};
    }
  return out;
}

void to_argb8888(const Image& image, std::vector<uint32_t>& out) {
  out.resize(image.pixels.size());
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const Rgba& p = image.pixels[i];
    out[i] = (uint32_t(p.a) << 24) | (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
  }
}

// Scaled copies kept at most, in pixels (four bytes each).
static constexpr size_t kScaledBudget = size_t(16) << 20;

// The cache owns its textures and must be destroyed before the renderer, because
// SDL_DestroyRenderer frees them as well.
SdlTextureCache::~SdlTextureCache() {
  for (auto& [key, e] : entries_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  for (auto& [key, e] : scaled_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
}

SDL_Texture* SdlTextureCache::upload(const Image& image, bool& opaque) {
  if (image.empty()) return nullptr;
  std::vector<uint32_t> words;
  to_argb8888(image, words);
  opaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](const Rgba& p) { return p.a == 255; });
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, words.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  ++uploads_;
  return t;
}

const SdlPicture* SdlTextureCache::get(const TexturePtr& texture, float hue_shift) {
  if (!texture) return nullptr;
  int deg = hue_degrees(hue_shift);
  // Texture ids are never reused, so an id and a degree name one picture for good.
  uint64_t key = texture->id() * 360 + uint64_t(deg);
  auto it = entries_.find(key);
  // A failed or empty upload is remembered with a null texture, so it is not tried again on every
  // draw.
  if (it != entries_.end()) return it->second.picture.texture ? &it->second.picture : nullptr;

  const Image& image = texture->image();
  Entry e;
  e.owner = texture;
  bool opaque = false;
  e.picture.texture = deg == 0 ? upload(image, opaque) : upload(hue_rotated(image, deg), opaque);
  e.picture.width = image.width;
  e.picture.height = image.height;
  e.picture.opaque = opaque;
  // Map nodes do not move when the table grows, so the returned pointer holds until sweep() erases
  // the entry.
  auto [pos, added] = entries_.emplace(key, e);
  return pos->second.picture.texture ? &pos->second.picture : nullptr;
}

const SdlPicture* SdlTextureCache::scaled(const TexturePtr& texture, float hue_shift, int w,
                                          int h) {
  // One copy may take at most a quarter of the budget: 2048 x 2048 just fits.
  if (!texture || w <= 0 || h <= 0 || size_t(w) * h > kScaledBudget / 4) return nullptr;
  int deg = hue_degrees(hue_shift);
  SizeKey key{texture->id() * 360 + uint64_t(deg), w, h};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.used = frame_;
    return it->second.picture.texture ? &it->second.picture : nullptr;
  }
  auto asked = asked_.find(key);
  // First asked for in frame 10, a size yields null for the rest of that frame and is made if
  // asked for in frame 11. Asked for next in frame 12, it starts the wait over.
  if (asked == asked_.end() || asked->second + 1 < frame_) {
    asked_[key] = frame_;
    return nullptr;
  }
  if (asked->second == frame_) return nullptr;
  asked_.erase(asked);
  const Image& image = texture->image();
  Image sized = resample(deg == 0 ? image : hue_rotated(image, deg), w, h);
  Scaled e;
  e.owner = texture;
  e.used = frame_;
  bool opaque = false;
  e.picture.texture = upload(sized, opaque);
  e.picture.width = w;
  e.picture.height = h;
  e.picture.opaque = opaque;
  // Counted even when the upload failed, because end_frame() and sweep() subtract the same area
  // for every entry they erase.
  scaled_pixels_ += size_t(w) * h;
  auto [pos, added] = scaled_.emplace(key, e);
  return pos->second.picture.texture ? &pos->second.picture : nullptr;
}

// Eviction can invalidate pointers that scaled() returned in earlier frames. The total may stay
// over budget when this frame alone drew more than that. The counter advances last, as the tests
// above it compare against the frame just drawn.
void SdlTextureCache::end_frame() {
  for (auto it = asked_.begin(); it != asked_.end();)
    it = it->second + 1 < frame_ ? asked_.erase(it) : std::next(it);
  if (scaled_pixels_ > kScaledBudget) {
    // Least recently drawn first, never what this frame drew.
    std::vector<std::pair<uint64_t, SizeKey>> order;
    for (auto& [key, e] : scaled_)
      if (e.used < frame_) order.push_back({e.used, key});
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, key] : order) {
      if (scaled_pixels_ <= kScaledBudget) break;
      auto it = scaled_.find(key);
      if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
      scaled_pixels_ -= size_t(key.w) * key.h;
      scaled_.erase(it);
    }
  }
  ++frame_;
}

// The entries hold only weak references, so the cache never keeps an engine texture alive.
// Full-size uploads have no budget: until the destructor runs, they are freed only here.
void SdlTextureCache::sweep() {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
      scaled_pixels_ -= size_t(it->first.w) * it->first.h;
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
