// Placeholder: the real step replaces this file.
#include "scenes/game_refs.h"

void build_game_controls_ui(engine::Scene&, GameRefs&) {}
void add_controls(engine::Scene&, GameRefs&) {}
