// Placeholder bodies; the real ones replace this file.
#include "player/change_material_hue.h"

void ChangeMaterialHue::awake() {}
void ChangeMaterialHue::NextColor() {}
engine::Routine ChangeMaterialHue::ColChgTimeout() { co_return; }
engine::Routine ChangeMaterialHue::changeShader() { co_return; }
void ChangeMaterialHue::setIndex() {}
