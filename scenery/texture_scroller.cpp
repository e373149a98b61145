#include "scenery/texture_scroller.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render.h"

// The offset is never wrapped: the texture repeats if its wrap mode says so.
void TextureScroller::late_update() {
  offset = offset + damper * engine::time().delta_time() * coef;
  object().get_component<engine::Renderer>()->material().texture_offset = {offset, 0};
}
