// What the player last used: a touch (or the mouse), the keyboard or a game controller. Kept
// across scenes, so that the how-to-play card of a match started with Enter shows the keys.
#pragma once

#include "engine/component.h"

enum class InputKind { Touch, Keyboard, Pad };

InputKind last_input_kind();
void set_last_input_kind(InputKind kind);

// Notes each frame's input (one of these in each scene).
class InputKindWatch : public engine::ComponentOf<InputKindWatch> {
 public:
  int execution_order() const override { return -100; }
  void update() override;
};
