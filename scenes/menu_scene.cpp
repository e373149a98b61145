// Placeholder: the real menu replaces this file.
#include "engine/scene.h"
#include "scenes/scenes.h"

namespace scenes {
void build_menu(engine::Scene&) {}
}
