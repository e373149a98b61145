// BG_Anim: turns its object slowly and endlessly about its own z axis.
#pragma once

#include "engine/component.h"

class BG_Anim : public engine::ComponentOf<BG_Anim> {
 public:
  float speed = 10;  // degrees a second of game time

  void start() override;

 private:
  engine::Routine rotate();
};
