// TurnDeviceCard: the "turn your device" card of every scene. A frame taller than it is wide
// (a phone held upright, a window dragged tall) cannot show the side-on game: the card covers
// it and the engine holds the scene exactly where it is (no tick runs, so nothing moves and no
// clock counts) until the frame is wide again. Then the card goes and the scene carries on from
// the same tick; a pause the player had made, or the tutorial card, is still there as it was.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

class TurnDeviceCard : public engine::ComponentOf<TurnDeviceCard> {
 public:
  // The card (a sheet over the whole screen that takes every touch); shown only while the
  // frame is upright.
  engine::Ref<engine::Object> card;

  void start() override;
  void on_frame_resized() override;
  void on_destroy() override;
  bool shown() const { return holding_; }

 private:
  void follow();
  bool holding_ = false;
};
