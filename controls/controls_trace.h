// ControlsTrace: tells the trace where the Game scene's on-screen controls are, so that a script
// can aim at them at any window size. Once when the scene starts, again whenever the frame
// changes size and when the controls move to the other hand's sides: {"event":"controls","items":[{"name":..,"x":..,"y":..,"w":..,"h":..},...]},
// each rectangle in frame pixels from the top-left corner (x, y its top-left corner).
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/platform.h"

class ControlsTrace : public engine::ComponentOf<ControlsTrace> {
 public:
  struct Item {
    std::string name;
    engine::Ref<engine::Object> object;
    // The panel it is on, when that pops in from a smaller size: measured at the size it comes
    // to, where a tap finds the control once it shows.
    engine::Ref<engine::Object> popping = {};
  };
  std::vector<Item> items;

  void start() override;
  void update() override;
  // Says where the controls are again (they have moved).
  void refresh() { emit(); }

  // The items as a JSON array, for a frame `screen` pixels in size.
  std::string items_json(engine::Vec2 screen) const;

 private:
  void emit();
  engine::Vec2 size_;
  engine::SafeArea safe_;  // the safe area last traced: a change moves the controls
};
