// InitManager: the start-up scene waits half a second of game time, then loads "Menu".
#pragma once

#include "engine/component.h"

class InitManager : public engine::ComponentOf<InitManager> {
 public:
  void start() override;

 private:
  engine::Routine loadMenu();
};
