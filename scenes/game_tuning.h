// Every tuning value of the Game scene, in one place. Each section belongs to the step that
// builds that part of the scene (see game_refs.h); values are chosen for how the game feels.
#pragma once

#include "engine/math.h"

namespace tuning {

// The pitch, the goals, the ball and the camera (game_world.cpp). Other steps read the
// geometry from here.
namespace world {
inline constexpr float kFieldTop = -1.8f;          // where the ball's shadow sits
inline constexpr float kCharacterY = -0.7f;        // characters' kick-off height
inline constexpr engine::Vec3 kCameraPosition{0, 0, -10};
inline constexpr float kCameraSize = 6.4f;         // kept for aspects from 1.5 to 1.6
}  // namespace world

// The HUD, the panels and the match controller (game_ui.cpp).
namespace hud {}

// The player's character (game_player.cpp).
namespace player {}

// The bot (game_bot.cpp).
namespace bot {}

// The touch controls: action area, gauges, joystick (game_controls.cpp).
namespace controls {}

// Announcements, kick-off presentation, effects and decorations (game_show.cpp).
namespace show {}

}  // namespace tuning
