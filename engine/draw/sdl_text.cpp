/*
 * Renders text into labels, one for each owner pointer, and opens fonts by weight, size and
 * outline. get() tidies the style, compares it with the stored label and calls render() only on a
 * difference; render() lays the glyphs over their outline and makes a texture and a soft image
 * from the same surface. measure() uses the same fonts without rendering. end_frame() advances the
 * counter that get() stamps on labels, which decides when unused ones are dropped.
 */
#include "engine/draw/sdl_text.h"

#include <algorithm>

#include "engine/fonts.h"

namespace engine {

// Fonts are opened per pixel size; past this many the least recent sizes are closed.
static constexpr size_t kMaxFonts = 48;

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) return;
  ttf_started_ = true;
  regular_path_ = font_path(FontStyle::Regular);
  bold_path_ = font_path(FontStyle::Display);
  // Either font stands in for the other, so one path is enough to be ready. The fonts themselves
  // are opened later, size by size, in font().
  if (bold_path_.empty()) bold_path_ = regular_path_;
  if (regular_path_.empty()) regular_path_ = bold_path_;
  ready_ = !regular_path_.empty();
}

// The textures belong to the renderer, so the cache must go before it does. Fonts are closed
// before TTF_Quit(), which is called only after a successful start.
SdlTextCache::~SdlTextCache() {
  for (auto& [key, l] : labels_)
    if (l.out.texture) SDL_DestroyTexture(l.out.texture);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (ttf_started_) TTF_Quit();
}

// The cache owns the font returned, and a later call may close it, so use it before asking for
// another.
TTF_Font* SdlTextCache::font(bool bold, int pixel_size, int outline_px) {
  auto key = std::make_tuple(bold, pixel_size, outline_px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxFonts) {
    // Labels keep their textures, so closing every font only costs re-opening the few in use.
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
  }
  TTF_Font* f = TTF_OpenFont((bold ? bold_path_ : regular_path_).c_str(), pixel_size);
  if (!f) return nullptr;
  // The outline is a setting of the open font, which is why it is part of the key: glyphs and
  // their ring use separate fonts.
  if (outline_px > 0) TTF_SetFontOutline(f, outline_px);
  fonts_[key] = f;
  return f;
}

static SDL_Surface* render_line(TTF_Font* f, const std::string& text, SDL_Color c,
                                TextAlign align) {
  if (text.find('\n') == std::string::npos) return TTF_RenderUTF8_Blended(f, text.c_str(), c);
  int a = align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
          : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_CENTER;
  TTF_SetFontWrappedAlign(f, a);
  // A wrap length of 0 breaks lines only at the text's own newlines.
  return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, 0);
}

bool SdlTextCache::render(Label& l) {
  // The old picture goes first, so a failed render leaves the label empty instead of showing
  // outdated text.
  if (l.out.texture) SDL_DestroyTexture(l.out.texture);
  l.out = {};
  const TextStyle& st = l.style;
  TTF_Font* fill_font = font(st.bold, st.pixel_size, 0);
  if (!fill_font) return false;
  SDL_Color fill{st.color.r, st.color.g, st.color.b, 255};
  SDL_Surface* surface = render_line(fill_font, l.text, fill, st.align);
  if (!surface) return false;
  int outline = 0;
  if (st.outline_px > 0 && st.outline.a > 0) {
    // This may close every open font, fill_font included, so the glyphs are rendered before it. If
    // the ring fails, the text is kept without an outline.
    TTF_Font* ring_font = font(st.bold, st.pixel_size, st.outline_px);
    SDL_Color ring{st.outline.r, st.outline.g, st.outline.b, st.outline.a};
    SDL_Surface* back = ring_font ? render_line(ring_font, l.text, ring, st.align) : nullptr;
    if (back) {
      // The glyphs over their own outline, which is outline_px larger on every side.
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
      // With an outline of 2, glyphs of 100 by 40 land at (2, 2) in a ring picture of 104 by 44.
      SDL_Rect at{st.outline_px, st.outline_px, surface->w, surface->h};
      SDL_BlitSurface(surface, nullptr, back, &at);
      SDL_FreeSurface(surface);
      surface = back;
      outline = st.outline_px;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  int w = surface->w, h = surface->h;
  SoftImage soft;
  // Blended text comes as 32-bit ARGB; anything else is converted first.
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb && SDL_LockSurface(argb) == 0) {
    soft = SoftImage(static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h,
                     argb->pitch / 4);
    SDL_UnlockSurface(argb);
  }
  if (argb && argb != surface) SDL_FreeSurface(argb);
  SDL_FreeSurface(surface);
  if (!t) return false;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  // One counter serves all labels, so a version is never repeated, even when a dropped label is
  // made again.
  ++renders_;
  l.out = {t, std::move(soft), w, h, outline, renders_};
  return true;
}

const SdlLabel* SdlTextCache::get(const void* owner, const std::string& text,
                                  const TextStyle& style) {
  if (!ready_ || text.empty()) return nullptr;
  TextStyle st = style;
  st.pixel_size = std::clamp(st.pixel_size, 1, 1024);
  // Alpha is levelled so that a fading text still compares equal to its stored style.
  st.color.a = 255;
  // An outline that cannot be seen is reset, so that changes to it do not cause a new render.
  if (st.outline_px <= 0 || st.outline.a == 0) {
    st.outline = {};
    st.outline_px = 0;
  }
  auto [it, added] = labels_.try_emplace(owner);
  Label& l = it->second;
  l.used = frame_;
  if (added || l.text != text || !(l.style == st)) {
    l.text = text;
    l.style = st;
    render(l);
  }
  // Points into the map's own entry: it stays valid until end_frame() drops the label, but its
  // contents change when the same owner's text is rendered again.
  return l.out.texture ? &l.out : nullptr;
}

std::pair<int, int> SdlTextCache::measure(const std::string& text, const TextStyle& style) {
  if (!ready_ || text.empty()) return {0, 0};
  TTF_Font* f = font(style.bold, std::clamp(style.pixel_size, 1, 1024), 0);
  if (!f) return {0, 0};
  int width = 0, lines = 0;
  size_t from = 0;
  // The `<=` counts the empty line after a final newline: "a\n" is two lines.
  while (from <= text.size()) {
    size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    int w = 0, h = 0;
    if (to > from) TTF_SizeUTF8(f, text.substr(from, to - from).c_str(), &w, &h);
    width = std::max(width, w);
    ++lines;
    from = to + 1;
  }
  // Every line but the last takes a full line skip: three lines with a skip of 30 and a height of
  // 28 make 88.
  int height = lines > 1 ? TTF_FontLineSkip(f) * (lines - 1) + TTF_FontHeight(f) : TTF_FontHeight(f);
  int ring = style.outline_px > 0 && style.outline.a > 0 ? 2 * style.outline_px : 0;
  return {width + ring, height + ring};
}

void SdlTextCache::end_frame(int frames) {
  ++frame_;
  // Labels are looked over only every 60th call. With the default of 120, one last used at frame
  // 10 survives the check at 120 and goes at 180.
  if (frame_ % 60 != 0) return;
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame_ - it->second.used > uint64_t(frames)) {
      if (it->second.out.texture) SDL_DestroyTexture(it->second.out.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
