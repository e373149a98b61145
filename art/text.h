// Lettering for the pictures: lines of text in the heavy display font (engine/fonts.h), turned
// into paths so they can be filled with gradients and outlined like any other shape.
#pragma once

#include <string_view>

#include "art/painter.h"

namespace art {

enum class Align : uint8_t { Left, Center, Right };

// Whether the font was found and loaded; without it text paths are empty.
bool font_available();

// The outline of one line of ASCII text, `size` pixels to the em, the baseline at pos.y and
// pos.x at the line's left edge, centre or right edge. `tracking` adds space between letters
// (in ems).
Path text_path(std::string_view text, float size, Vec2 pos, Align align = Align::Center,
               float tracking = 0);
float text_width(std::string_view text, float size, float tracking = 0);
// Height of capitals over the baseline, for centring a line on a point.
float cap_height(float size);

// Notes a line of lettering painted with capitals `cap_px` pixels tall into the picture being
// painted, for smallest_lettering() (catalog.h).
void note_lettering(float cap_px);

// Text centred on `centre` (capitals centred vertically), at the size that fits `max_width`
// but no larger than `size`.
Path text_fit(std::string_view text, float size, Vec2 centre, float max_width,
              float tracking = 0);

}  // namespace art
