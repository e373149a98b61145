// The "turn your device" card that every scene carries (match/turn_device_card.h).
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// Adds the card on a canvas of its own above every other, hidden until the frame is upright.
void add_turn_device_card(engine::Scene& s);

}  // namespace scenes
