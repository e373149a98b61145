// Placeholder bodies; the real ones replace this file.
#include "scenery/texture_scroller.h"

void TextureScroller::late_update() {}
