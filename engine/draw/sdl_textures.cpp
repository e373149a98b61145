#include "engine/draw/sdl_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

int hue_degrees(float shift) {
  if (!std::isfinite(shift)) return 0;
  int d = int(std::lround(shift)) % 360;
  return d < 0 ? d + 360 : d;
}

Image hue_rotated(const Image& image, int degrees) {
  Image out = image;
  degrees %= 360;
  if (degrees < 0) degrees += 360;
  if (degrees == 0) return out;
  float turn = degrees / 60.0f;  // in sixths of the wheel
  // Rounds as std::lround does for the values here (never negative), without its call.
  auto byte = [](float c) { return uint8_t(int(double(c) + 0.5)); };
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
    // Around the wheel (h is in -1..6 and the turn below 6: these steps are exact).
    h += turn;
    if (h >= 6) h -= 6;
    if (h < 0) h += 6;
    int sector = int(h);
    float within = h - float(2 * (sector >> 1));  // h modulo 2, exactly
    // Same value (max) and chroma, so saturation and brightness stay.
    float x = chroma * (1 - std::fabs(within - 1));
    float r = 0, g = 0, b = 0;
    switch (sector) {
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
    p.r = byte(r + float(mn));
    p.g = byte(g + float(mn));
    p.b = byte(b + float(mn));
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
      int a = std::clamp(i0, 0, in - 1), b = std::clamp(i0 + 1, 0, in - 1);
      list.push_back({a, 1 - f});
      list.push_back({b, f});
    } else {
      // Shrinking: the average of the input pixels under the output pixel.
      float lo = o * step, hi = lo + step;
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
  auto tx = taps(image.width, w);
  auto ty = taps(image.height, h);
  Image out(w, h);
  auto byte = [](float v) {
    // Rounded as std::lround does (the values are never negative), without its call.
    double r = double(v) + 0.5;
    return uint8_t(r >= 255 ? 255 : r <= 0 ? 0 : int(r));
  };
  // Rows first, in premultiplied floats, then down the columns: a band of output rows at a
  // time, from the input rows that band reads only (a large copy's rows in floats would take
  // four times the copy itself).
  constexpr int kBand = 32;
  std::vector<float> rows;
  for (int b0 = 0; b0 < h; b0 += kBand) {
    const int b1 = std::min(h, b0 + kBand);
    int i0 = image.height, i1 = -1;
    for (int y = b0; y < b1; ++y)
      for (const Tap& t : ty[size_t(y)]) {
        i0 = std::min(i0, t.index);
        i1 = std::max(i1, t.index);
      }
    if (i1 < i0) continue;
    rows.resize(size_t(w) * size_t(i1 - i0 + 1) * 4);
    for (int y = i0; y <= i1; ++y)
      for (int x = 0; x < w; ++x) {
        float acc[4] = {0, 0, 0, 0};
        for (const Tap& t : tx[size_t(x)]) {
          const Rgba& p = image.at(t.index, y);
          float a = p.a / 255.0f * t.weight;
          acc[0] += p.r * a;
          acc[1] += p.g * a;
          acc[2] += p.b * a;
          acc[3] += a;
        }
        std::copy(acc, acc + 4, &rows[(size_t(y - i0) * w + x) * 4]);
      }
    for (int y = b0; y < b1; ++y)
      for (int x = 0; x < w; ++x) {
        float acc[4] = {0, 0, 0, 0};
        for (const Tap& t : ty[size_t(y)]) {
          const float* p = &rows[(size_t(t.index - i0) * w + x) * 4];
          for (int k = 0; k < 4; ++k) acc[k] += p[k] * t.weight;
        }
        Rgba& o = out.at(x, y);
        if (acc[3] <= 0) continue;
        o = {byte(acc[0] / acc[3]), byte(acc[1] / acc[3]), byte(acc[2] / acc[3]), byte(acc[3] * 255)};
      }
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

SdlTextureCache::~SdlTextureCache() {
  for (auto& [key, e] : entries_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  for (auto& [key, e] : scaled_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
}

bool SdlTextureCache::opaque(const TexturePtr& texture) {
  if (!texture) return true;
  auto it = opacity_.find(texture->id());
  if (it != opacity_.end()) return it->second.opaque;
  const Image& image = texture->image();
  bool all = !image.empty() && std::all_of(image.pixels.begin(), image.pixels.end(),
                                           [](const Rgba& p) { return p.a == 255; });
  opacity_.emplace(texture->id(), Opacity{texture, all});
  return all;
}

bool SdlTextureCache::round(const TexturePtr& texture) const {
  if (!texture) return false;
  auto it = round_.find(texture->id());
  if (it != round_.end()) return it->second.opaque;
  const Image& image = texture->image();
  bool clear = !image.empty();
  const double w = image.width, h = image.height;
  // Two pixels' slack for the ellipse's own soft edge.
  const double k = 1 + kRoundSlack / std::min(w, h);
  for (int y = 0; y < image.height && clear; ++y) {
    double v = (y + 0.5) / h * 2 - 1;
    for (int x = 0; x < image.width; ++x) {
      double u = (x + 0.5) / w * 2 - 1;
      if (u * u + v * v > k * k && image.at(x, y).a != 0) {
        clear = false;
        break;
      }
    }
  }
  round_.emplace(texture->id(), Opacity{texture, clear});
  return clear;
}

SdlTextureCache::Entry* SdlTextureCache::find(const TexturePtr& texture, int degrees, int w,
                                              int h, bool make_entry) {
  // Texture ids are never reused, so an id and a degree name one picture for good.
  uint64_t picture = texture->id() * 360 + uint64_t(degrees);
  Entry* e = nullptr;
  bool added = false;
  if (w == 0) {
    auto it = entries_.find(picture);
    if (it != entries_.end()) {
      e = &it->second;
    } else if (make_entry) {
      e = &entries_[picture];
      added = true;
    }
  } else {
    SizeKey key{picture, w, h};
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
      e = &it->second;
    } else if (make_entry) {
      e = &scaled_[key];
      scaled_pixels_ += size_t(w) * size_t(h);
      added = true;
    }
  }
  if (added) {
    e->owner = texture;
    e->degrees = degrees;
    e->w = w;
    e->h = h;
  }
  if (e) e->used = frame_;
  return e;
}

bool SdlTextureCache::make(const TexturePtr& texture, Entry& e, Form form) {
  bool& tried = form == Form::Texture ? e.tried_texture : e.tried_soft;
  if (!tried) {
    tried = true;
    const Image& source = texture->image();
    Image turned;
    const Image* image = &source;
    if (e.degrees != 0) {
      turned = hue_rotated(source, e.degrees);
      image = &turned;
    }
    Image sized;
    if (e.w > 0) {
      sized = resample(*image, e.w, e.h);
      image = &sized;
    }
    size_t before = e.bytes;
    if (!image->empty()) {
      e.picture.width = image->width;
      e.picture.height = image->height;
      e.picture.opaque = std::all_of(image->pixels.begin(), image->pixels.end(),
                                     [](const Rgba& p) { return p.a == 255; });
      if (form == Form::Texture) {
        std::vector<uint32_t> words;
        to_argb8888(*image, words);
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, image->width, image->height);
        if (t) {
          SDL_UpdateTexture(t, nullptr, words.data(), image->width * 4);
          SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
          e.picture.texture = t;
          e.bytes += words.size() * 4;
          ++uploads_;
        }
      } else {
        e.soft = std::make_unique<SoftImage>(*image);
        e.bytes += e.soft->bytes();
        ++uploads_;
      }
    }
    if (e.degrees != 0) hue_bytes_ += e.bytes - before;
  }
  return form == Form::Texture ? e.picture.texture != nullptr : e.soft != nullptr;
}

const SdlPicture* SdlTextureCache::get(const TexturePtr& texture, float hue_shift) {
  if (!texture) return nullptr;
  Entry* e = find(texture, hue_degrees(hue_shift), 0, 0, true);
  return make(texture, *e, Form::Texture) ? &e->picture : nullptr;
}

const SoftImage* SdlTextureCache::soft(const TexturePtr& texture, float hue_shift) {
  if (!texture) return nullptr;
  Entry* e = find(texture, hue_degrees(hue_shift), 0, 0, true);
  return make(texture, *e, Form::Soft) ? e->soft.get() : nullptr;
}

bool SdlTextureCache::wanted(const SizeKey& key, bool now, bool budgeted) {
  if (now) {
    asked_.erase(key);
    return true;
  }
  auto it = asked_.find(key);
  if (it == asked_.end() || it->second.last + 1 < frame_) {
    asked_[key] = {frame_, frame_};
    return kSteadyFrames <= 1;
  }
  it->second.last = frame_;
  const uint64_t steady = frame_ - it->second.first + 1;
  if (steady < uint64_t(kSteadyFrames)) return false;
  // Making a copy costs some 12 ns a pixel: a frame makes few enough to stay quick (the rest
  // wait for a later frame, drawn scaled meanwhile), and one larger than a frame's share only
  // for a picture that has kept its size a good while (a flash of the hit effect never does).
  const size_t pixels = size_t(key.w) * size_t(key.h);
  if (budgeted) {
    if (pixels > kCopyPixelsPerFrame && steady < uint64_t(kSteadyFramesLarge)) return false;
    if (copied_this_frame_ > 0 && copied_this_frame_ + pixels > kCopyPixelsPerFrame) return false;
    copied_this_frame_ += pixels;
  }
  asked_.erase(it);
  return true;
}

const SdlPicture* SdlTextureCache::scaled(const TexturePtr& texture, float hue_shift, int w,
                                          int h) {
  if (!texture || w <= 0 || h <= 0 || size_t(w) * h > kLargestScaled) return nullptr;
  int deg = hue_degrees(hue_shift);
  Entry* e = find(texture, deg, w, h, false);
  if (!e) {
    if (!wanted({texture->id() * 360 + uint64_t(deg), w, h}, false)) return nullptr;
    e = find(texture, deg, w, h, true);
  }
  return make(texture, *e, Form::Texture) ? &e->picture : nullptr;
}

const SoftImage* SdlTextureCache::soft_scaled(const TexturePtr& texture, float hue_shift, int w,
                                              int h, bool now) {
  if (!texture || w <= 0 || h <= 0 || size_t(w) * h > kLargestScaled) return nullptr;
  int deg = hue_degrees(hue_shift);
  Entry* e = find(texture, deg, w, h, false);
  if (!e) {
    if (!wanted({texture->id() * 360 + uint64_t(deg), w, h}, now, true)) return nullptr;
    e = find(texture, deg, w, h, true);
  }
  return make(texture, *e, Form::Soft) ? e->soft.get() : nullptr;
}

const SoftImage* SdlTextureCache::made_soft_scaled(const TexturePtr& texture, float hue_shift,
                                                   int w, int h) const {
  if (!texture || w <= 0 || h <= 0) return nullptr;
  auto it = scaled_.find({texture->id() * 360 + uint64_t(hue_degrees(hue_shift)), w, h});
  return it == scaled_.end() ? nullptr : it->second.soft.get();
}

void SdlTextureCache::keep_scaled(const TexturePtr& texture, float hue_shift, int w, int h) {
  if (texture && w > 0 && h > 0) find(texture, hue_degrees(hue_shift), w, h, false);
}

void SdlTextureCache::drop(Entry& e) {
  if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  e.picture.texture = nullptr;
  if (e.degrees != 0) hue_bytes_ -= e.bytes;
  if (e.w > 0) scaled_pixels_ -= size_t(e.w) * size_t(e.h);
}

void SdlTextureCache::keep_within_budgets() {
  // Least recently drawn first, never what this frame drew.
  struct Candidate {
    uint64_t used;
    bool scaled;
    uint64_t picture;
    SizeKey size;
  };
  auto evict = [&](auto over, auto counts) {
    if (!over()) return;
    std::vector<Candidate> order;
    for (auto& [key, e] : entries_)
      if (e.used < frame_ && counts(e)) order.push_back({e.used, false, key, {}});
    for (auto& [key, e] : scaled_)
      if (e.used < frame_ && counts(e)) order.push_back({e.used, true, 0, key});
    std::sort(order.begin(), order.end(),
              [](const Candidate& a, const Candidate& b) { return a.used < b.used; });
    for (const Candidate& c : order) {
      if (!over()) break;
      if (c.scaled) {
        auto it = scaled_.find(c.size);
        drop(it->second);
        scaled_.erase(it);
      } else {
        auto it = entries_.find(c.picture);
        drop(it->second);
        entries_.erase(it);
      }
    }
  };
  evict([&] { return hue_bytes_ > kHueBudget; }, [](const Entry& e) { return e.degrees != 0; });
  evict([&] { return scaled_pixels_ > scaled_budget_; }, [](const Entry& e) { return e.w > 0; });
}

void SdlTextureCache::end_frame() {
  for (auto it = asked_.begin(); it != asked_.end();)
    it = it->second.last + 1 < frame_ ? asked_.erase(it) : std::next(it);
  keep_within_budgets();
  copied_this_frame_ = 0;
  ++frame_;
}

void SdlTextureCache::sweep() {
  auto sweep_map = [&](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (it->second.owner.expired()) {
        drop(it->second);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep_map(entries_);
  sweep_map(scaled_);
  // Pictures at their own size not drawn for a while: made again (from the texture's image,
  // without painting it) if they are drawn again. Most pictures are drawn from their copies at
  // the drawn size; the picture itself serves only until that copy is made, and every avatar's
  // faces met in match after match would otherwise stay twice in memory.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.used + kIdleFrames < frame_) {
      drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = opacity_.begin(); it != opacity_.end();)
    it = it->second.owner.expired() ? opacity_.erase(it) : std::next(it);
  for (auto it = round_.begin(); it != round_.end();)
    it = it->second.owner.expired() ? round_.erase(it) : std::next(it);
}

}  // namespace engine
