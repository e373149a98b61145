// How tall the game's lettering stands: a capital's height as a share of a font's pixel size.
#pragma once

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/fonts.h"

namespace sdl_layout {

// The smaller of the two lettering fonts' shares (measured once, in the real font files).
inline float cap_share() {
  static float share = [] {
    TTF_Init();
    float s = 1;
    for (engine::FontStyle style : {engine::FontStyle::Display, engine::FontStyle::Regular}) {
      TTF_Font* f = TTF_OpenFont(engine::font_path(style).c_str(), 200);
      if (!f) continue;
      int minx, maxx, miny, maxy, adv;
      if (TTF_GlyphMetrics(f, 'H', &minx, &maxx, &miny, &maxy, &adv) == 0)
        s = std::min(s, float(maxy) / 200);
      TTF_CloseFont(f);
    }
    return s;
  }();
  return share;
}

}  // namespace sdl_layout
