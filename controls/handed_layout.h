// HandedLayout: which hand plays the buttons. Right-handed (as made) the movement area is along
// the lower left and the action buttons in the lower-right corner; left-handed the two change
// sides, mirrored (the main button, Shoot, in the lower-left corner), and the tutorial card shows
// it so. The choice is stored ("LeftHanded", 1 left) and kept; a switch on the tutorial card and
// on the pause panel changes it at once.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui.h"

class ControlsTrace;

namespace keys {
inline constexpr const char* LeftHanded = "LeftHanded";  // non-zero left-handed; absent or 0 right
}

class HandedLayout : public engine::ComponentOf<HandedLayout> {
 public:
  // The two areas, each anchored at its lower corner with this gap to the screen's side.
  engine::Ref<engine::Object> moveArea, actionArea;
  float moveAreaSide = 0;
  engine::Vec2 actionAreaMargin;
  // The action area's children placed from its outer corner (the buttons, the drag ball).
  std::vector<engine::Ref<engine::Object>> fromCorner;
  engine::Ref<engine::UIImage> tutorialCard;
  engine::TexturePtr cardRight, cardLeft;
  // The switches' pictures, which show the layout in force.
  std::vector<engine::Ref<engine::UIImage>> switches;
  engine::TexturePtr switchRight, switchLeft;
  engine::ClipPtr tapSfx;
  engine::Ref<ControlsTrace> controlsTrace;  // told when the controls move (optional)

  static bool stored();
  bool leftHanded() const { return left_; }
  // Stores the other hand and lays the controls out for it.
  void toggle();

  void awake() override;

 private:
  void apply(bool left);
  std::vector<engine::Vec2> made_at_;  // the children's places as made (right-handed)
  bool left_ = false;
};
