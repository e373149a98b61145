// Finding the game's fonts on this machine: League Spartan (Debian's fonts-league-spartan), the
// heavy lettering of the logo, the pictures and the labels, and DejaVu Sans (fonts-dejavu-core)
// where it is missing and for plain text.
#pragma once

#include <string>

namespace engine {

// Display: the heavy lettering (League Spartan Black, else DejaVu Sans Bold). Bold and Regular:
// DejaVu Sans Bold and DejaVu Sans.
enum class FontStyle { Regular, Bold, Display };

// Path of the style's font: $NOGGIN_FONT_DIR if set, then the package's standard folder, then
// whatever fontconfig's fc-match answers; Display falls back to Bold. Empty when none is found.
std::string font_path(FontStyle style);

}  // namespace engine
