// Text drawn with SDL_ttf in the game's fonts (bold labels in the display lettering): each label
// keeps its rendered texture and renders again only when its text, pixel size, colours or
// outline change. The label's own alpha is applied when it is drawn, so a fading label is never
// re-rendered.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <unordered_map>

#include "engine/math.h"
#include "engine/draw/soft_raster.h"
#include "engine/texture.h"
#include "engine/ui.h"

namespace engine {

struct TextStyle {
  int pixel_size = 32;
  bool bold = true;
  TextAlign align = TextAlign::Center;
  Rgba color{255, 255, 255, 255};  // alpha is ignored: it is applied at drawing time
  Rgba outline{0, 0, 0, 0};
  int outline_px = 0;
  bool operator==(const TextStyle&) const = default;
};

struct SdlLabel {
  SDL_Texture* texture = nullptr;
  // The same pixels for drawing without SDL (see soft_raster.h).
  SoftImage soft;
  int width = 0;
  int height = 0;
  // Pixels of outline around the glyphs on each side (already inside width and height).
  int outline_px = 0;
  // Changes whenever the label is rendered again, so that a drawing can tell it is new.
  uint64_t version = 0;
};

class SdlTextCache {
 public:
  explicit SdlTextCache(SDL_Renderer* renderer);
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;
  ~SdlTextCache();

  // Whether the fonts could be found and opened; without them no text is drawn.
  bool ready() const { return ready_; }
  // The texture of `owner`'s text in this style; null for empty text or with no font.
  const SdlLabel* get(const void* owner, const std::string& text, const TextStyle& style);
  // Pixel width and height the text would take in this style (outline included), without
  // rendering it; (0, 0) for empty text or with no font.
  std::pair<int, int> measure(const std::string& text, const TextStyle& style);
  // Forgets labels that were not asked for during the last `frames` calls of end_frame().
  void end_frame(int frames = 120);
  // Times any text was rendered (tests read it to see that the cache holds).
  uint64_t renders() const { return renders_; }
  size_t size() const { return labels_.size(); }

 private:
  struct Label {
    std::string text;
    TextStyle style;
    SdlLabel out;
    uint64_t used = 0;
  };
  TTF_Font* font(bool bold, int pixel_size, int outline_px);
  bool render(Label& label);

  SDL_Renderer* renderer_;
  bool ready_ = false;
  bool ttf_started_ = false;
  std::string regular_path_, bold_path_;
  std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
  std::unordered_map<const void*, Label> labels_;
  uint64_t frame_ = 0;
  uint64_t renders_ = 0;
};

}  // namespace engine
