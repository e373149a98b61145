// The arenas and the things on the pitch (world.cpp).
#pragma once

#include "art/painter.h"

namespace art {

int arena_count();
const char* arena_name(int arena);
Color arena_sky(int arena);

// A band of ground seen from the side, with its lines; tiles sideways.
void paint_pitch(Canvas& c, int arena);
// Stands and sky behind the pitch: a 2:1 picture holding a scene painted at the 26 x 9.5 the
// Game scene draws it at.
void paint_background(Canvas& c, int arena);
// A transparent strip that tiles sideways (clouds, flags, snowfall).
void paint_scroller(Canvas& c, int arena);

void paint_ball(Canvas& c);
void paint_ball_shadow(Canvas& c);
// A goal seen from the side: the front post on the right, the net behind it to the left, and
// the high net above it.
void paint_goal_frame(Canvas& c);
void paint_border(Canvas& c);
// Boots from the side, toe to the right: the human player's in the HUD's blue of its side, the
// bot's in the red of its side, so the two never look alike.
void paint_player_shoe(Canvas& c);
void paint_bot_shoe(Canvas& c);

}  // namespace art
