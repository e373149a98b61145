// Finding the DejaVu fonts (Debian's fonts-dejavu-core) on this machine.
#pragma once

#include <string>

namespace engine {

enum class FontStyle { Regular, Bold };

// Path of DejaVu Sans (or Sans Bold): $NOGGIN_FONT_DIR if set, then the package's standard
// folder, then whatever fontconfig's fc-match answers. Empty when none is found.
std::string font_path(FontStyle style);

}  // namespace engine
