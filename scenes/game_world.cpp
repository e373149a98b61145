// Placeholder: the real step replaces this file.
#include "scenes/game_refs.h"

void build_game_world(engine::Scene&, GameRefs&) {}
void add_ball_controller(engine::Scene&, GameRefs&) {}
