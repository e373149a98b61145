// Placeholder: the real step replaces this file.
#include "scenes/game_refs.h"

void build_game_ui(engine::Scene&, GameRefs&) {}
void add_pause_manager(engine::Scene&, GameRefs&) {}
void add_game_controller(engine::Scene&, GameRefs&) {}
