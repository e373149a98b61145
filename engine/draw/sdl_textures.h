// Pictures made ready for drawing: for each engine texture (and each whole degree of hue shift
// asked for) an SDL texture, or a picture in the frame's own format for the drawer's own
// compositing (soft_raster.h), or both; plus copies made at the exact size they are drawn.
// Each is made on first use and dropped once its engine texture is gone.
//
// Hue-turned pictures are kept within a budget of their own, least recently drawn first out: a
// hue that sweeps across the wheel would otherwise leave a copy of the picture behind for
// every degree it passes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/draw/soft_raster.h"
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
  // Hue-turned pictures kept at most, in bytes.
  static constexpr size_t kHueBudget = size_t(6) << 20;
  // Copies made at a drawn size kept at most, in pixels (unless set otherwise), and the largest
  // one copy may be.
  static constexpr size_t kScaledBudget = size_t(16) << 20;
  static constexpr size_t kLargestScaled = kScaledBudget / 4;
  // A platform short of memory (a phone's browser) keeps fewer copies.
  void set_scaled_budget(size_t pixels) { scaled_budget_ = pixels; }

  explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;
  ~SdlTextureCache();

  // The uploaded picture (painting it first if it is lazy), turned by the hue shift; null if
  // the texture is empty or the upload failed.
  const SdlPicture* get(const TexturePtr& texture, float hue_shift = 0);
  // The same picture in the frame's format, for drawing it without SDL.
  const SoftImage* soft(const TexturePtr& texture, float hue_shift = 0);
  // Whether every pixel of the picture is opaque (turning its hue changes none of that).
  bool opaque(const TexturePtr& texture);
  // Whether every pixel of the picture outside the ellipse that fits inside it (grown by
  // two pixels each way for its soft edge, kRoundSlack / size in its -1..1 units) is clear (a
  // disc of light): turned, it touches no more than that ellipse's box.
  static constexpr double kRoundSlack = 4;
  bool round(const TexturePtr& texture) const;

  // Frames running on which the same size must be asked for before a copy is made at it; and
  // the pixels of copies made in one frame at most (a larger copy waits kSteadyFramesLarge).
  static constexpr int kSteadyFrames = 3;
  static constexpr size_t kCopyPixelsPerFrame = size_t(400) << 10;
  static constexpr int kSteadyFramesLarge = 30;

  // A copy made at exactly w x h pixels, for the software renderer, which copies a picture
  // fastest when it needs no scaling. Made only once the same size has been asked for on
  // kSteadyFrames frames running, or at once when `now` says so; null until then, and the
  // caller draws the picture scaled. A picture that grows and shrinks (a beating heart) holds
  // a size for a frame or two at the turns: copies at those sizes would cost far more than
  // they save.
  const SdlPicture* scaled(const TexturePtr& texture, float hue_shift, int w, int h);
  const SoftImage* soft_scaled(const TexturePtr& texture, float hue_shift, int w, int h,
                               bool now = false);
  // The copy at w x h for the drawer's own drawing if it has been made, else null; asks for
  // nothing and counts nothing as drawn.
  const SoftImage* made_soft_scaled(const TexturePtr& texture, float hue_shift, int w,
                                    int h) const;
  // Counts a copy at w x h, if there is one, as drawn on this frame (a picture kept in the
  // backdrop layer is not drawn, but its copy is kept as if it were).
  void keep_scaled(const TexturePtr& texture, float hue_shift, int w, int h);
  // Ends a frame: forgets sizes not asked for again and keeps the copies within their budgets.
  void end_frame();
  // Pictures at their own size not drawn for this many frames are dropped by sweep().
  static constexpr uint64_t kIdleFrames = 600;
  // Drops pictures whose engine texture no longer exists, and those at their own size that
  // have not been drawn for kIdleFrames.
  void sweep();

  size_t scaled_count() const { return scaled_.size(); }
  size_t size() const { return entries_.size(); }
  // Bytes held by hue-turned pictures, at their full size or scaled.
  size_t hue_bytes() const { return hue_bytes_; }
  // Pictures made so far, of either kind (tests read it to see that the cache holds).
  uint64_t uploads() const { return uploads_; }

 private:
  struct SizeKey {
    uint64_t picture;  // texture id * 360 + degrees
    int w, h;
    bool operator==(const SizeKey&) const = default;
  };
  struct SizeHash {
    size_t operator()(const SizeKey& k) const {
      return std::hash<uint64_t>()(k.picture * 1000003u ^ (uint64_t(k.w) << 20) ^ uint64_t(k.h));
    }
  };
  struct Entry {
    std::weak_ptr<Texture> owner;
    int degrees = 0;
    int w = 0, h = 0;  // 0 for the picture at its own size
    SdlPicture picture;
    std::unique_ptr<SoftImage> soft;
    bool tried_texture = false, tried_soft = false;  // a failed attempt is not repeated
    size_t bytes = 0;
    uint64_t used = 0;
  };
  struct Opacity {
    std::weak_ptr<Texture> owner;
    bool opaque;
  };
  enum class Form { Texture, Soft };

  Entry* find(const TexturePtr& texture, int degrees, int w, int h, bool make);
  // Makes the entry's picture in the form asked for; false if it cannot be made.
  bool make(const TexturePtr& texture, Entry& e, Form form);
  // `budgeted`: the drawer's own copies, made within a share of each frame (the copies SDL
  // draws from serve only the tests' reference drawing).
  bool wanted(const SizeKey& key, bool now, bool budgeted = false);
  void drop(Entry& e);
  void keep_within_budgets();

  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> entries_;
  std::unordered_map<SizeKey, Entry, SizeHash> scaled_;
  struct Asked {
    uint64_t first, last;  // frames of a run of frames asking for the size
  };
  std::unordered_map<SizeKey, Asked, SizeHash> asked_;  // sizes without a copy
  std::unordered_map<uint64_t, Opacity> opacity_;
  mutable std::unordered_map<uint64_t, Opacity> round_;  // `opaque` standing for round
  uint64_t frame_ = 0;
  size_t scaled_pixels_ = 0;
  size_t scaled_budget_ = kScaledBudget;
  size_t hue_bytes_ = 0;
  uint64_t uploads_ = 0;
  size_t copied_this_frame_ = 0;  // pixels of the copies made at a drawn size this frame
};

// Converts straight-alpha RGBA pixels to SDL's ARGB8888 words (the software frame's format).
void to_argb8888(const Image& image, std::vector<uint32_t>& out);

}  // namespace engine
