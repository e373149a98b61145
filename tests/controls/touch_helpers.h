// What the touch tests on the real Game scene share: where a finger goes and how it is put down.
#pragma once

#include "controls/joystick_controler.h"
#include "player/game_fixture.h"

namespace touch_test {

using engine::PointerPhase;
using engine::Vec2;
using player_test::Game;

inline float x_of(Game& g) { return g.body().transform().position().x; }
inline JoystickControler& area(Game& g) { return g.find<JoystickControler>(); }
// The point of the movement area that stands for world x (at the strip's height, or `up`
// pixels above the area's foot).
inline Vec2 point_for(Game& g, float world_x, float up = 40) {
  engine::Rect r = engine::screen_rect(g.object("JoystickArea"));
  return {area(g).screen_x_of(world_x), r.y_min() + up};
}
inline Vec2 centre(Game& g, const char* name) {
  return engine::screen_rect(g.object(name)).center();
}
inline void finger(Game& g, PointerPhase phase, int64_t id, Vec2 at) {
  g.eng.input().push_pointer(phase, id, at);
}

}  // namespace touch_test
