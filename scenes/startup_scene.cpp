// Placeholder: the real start-up scene replaces this file.
#include "engine/scene.h"
#include "scenes/scenes.h"

namespace scenes {
void build_startup(engine::Scene&) {}
}
