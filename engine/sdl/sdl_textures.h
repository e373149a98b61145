// Pictures uploaded to the renderer: one SDL texture per engine texture, plus hue-turned copies
// for materials with "_HueShift" (one per texture and whole degree), made on first use and
// dropped once the engine texture is gone.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/texture.h"

namespace engine {

struct SdlPicture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  // Every pixel fully opaque: it may be copied without blending.
  bool opaque = false;
};

// The picture with its hue turned by `degrees` (colour wheel, saturation and value kept).
Image hue_rotated(const Image& image, int degrees);

// Whole degrees in 0..359 for a hue shift in any range.
int hue_degrees(float shift);

// The picture resized to w x h: averaged over each new pixel's footprint when shrinking,
// interpolated when growing, with alpha weighted so that clear pixels leave no dark fringe.
Image resample(const Image& image, int w, int h);

class SdlTextureCache {
 public:
  explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;
  ~SdlTextureCache();

  // The uploaded picture (painting it first if it is lazy), turned by the hue shift; null if
  // the texture is empty or the upload failed.
  const SdlPicture* get(const TexturePtr& texture, float hue_shift = 0);
  // A copy made at exactly w x h pixels, for the software renderer, which copies a picture
  // fastest when it needs no scaling. Made only once the same size has been asked for on two
  // frames running (a size that changes every frame would make a copy every frame); null
  // until then, and the caller draws the picture scaled.
  const SdlPicture* scaled(const TexturePtr& texture, float hue_shift, int w, int h);
  // Ends a frame: forgets sizes not asked for again and keeps the copies within their budget.
  void end_frame();
  // Drops uploads whose engine texture no longer exists.
  void sweep();
  size_t scaled_count() const { return scaled_.size(); }
  size_t size() const { return entries_.size(); }
  // Uploads made so far (tests read it to see that the cache holds).
  uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    SdlPicture picture;
  };
  SDL_Texture* upload(const Image& image, bool& opaque);

  struct SizeKey {
    uint64_t picture;
    int w, h;
    bool operator==(const SizeKey&) const = default;
  };
  struct SizeHash {
    size_t operator()(const SizeKey& k) const {
      return std::hash<uint64_t>()(k.picture * 1000003u ^ (uint64_t(k.w) << 20) ^ uint64_t(k.h));
    }
  };
  struct Scaled {
    std::weak_ptr<Texture> owner;
    SdlPicture picture;
    uint64_t used = 0;
  };

  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> entries_;
  std::unordered_map<SizeKey, Scaled, SizeHash> scaled_;
  std::unordered_map<SizeKey, uint64_t, SizeHash> asked_;  // sizes without a copy, by frame
  uint64_t frame_ = 0;
  size_t scaled_pixels_ = 0;
  uint64_t uploads_ = 0;
};

// Converts straight-alpha RGBA pixels to SDL's ARGB8888 words (the software frame's format).
void to_argb8888(const Image& image, std::vector<uint32_t>& out);

}  // namespace engine
