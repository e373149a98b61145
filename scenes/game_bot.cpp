// Placeholder: the real step replaces this file.
#include "scenes/game_refs.h"

void build_bot(engine::Scene&, GameRefs&) {}
