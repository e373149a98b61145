/*
 * Compares the frame's height with its width and passes only changes on to the engine's hold.
 */
#include "match/turn_device_card.h"

#include "engine/engine.h"

void TurnDeviceCard::start() { follow(); }

void TurnDeviceCard::on_frame_resized() { follow(); }

void TurnDeviceCard::on_destroy() {
  // A card destroyed while upright releases its hold, if an engine still exists.
  if (holding_ && engine::Engine::current()) engine::engine().set_held(false);
  holding_ = false;
}

void TurnDeviceCard::follow() {
  engine::Vec2 frame = engine::engine().screen_size();
  bool upright = frame.y > frame.x;
  if (card) card->set_active(upright);
  if (upright == holding_) return;
  holding_ = upright;
  engine::engine().set_held(upright);
}
