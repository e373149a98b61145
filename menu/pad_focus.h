// PadFocus: a game controller drives the panels of a scene. The first shown of its scopes (a
// panel) is the one navigated; the d-pad or the left stick moves a highlight from control to
// control in the direction pushed (the nearest one that way), and A presses the highlighted
// control as a tap would. The highlight shows once the controller is used and goes away at the
// next touch or click. Back (B) and Start are the panels' own business (the menu's keys).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

class PadFocus : public engine::ComponentOf<PadFocus> {
 public:
  struct Scope {
    engine::Ref<engine::Object> root;   // the panel
    engine::Ref<engine::Object> first;  // the control highlighted when the panel comes up
  };
  std::vector<Scope> scopes;
  // Shown over the highlighted control, stretched over its rectangle with `ringMargin` canvas
  // units to spare all round; it is moved under that control.
  engine::Ref<engine::Object> ring;
  float ringMargin = 14;
  // How far the stick is pushed to move the highlight one step.
  static constexpr float kStickStep = 0.5f;

  engine::Object* focused() const { return focus_.get(); }
  bool showing() const { return shown_ && focus_; }

  void update() override;

 private:
  std::vector<engine::Object*> controls(engine::Object& root) const;
  void move(const std::vector<engine::Object*>& list, engine::Vec2 dir);
  void place_ring();

  engine::Ref<engine::Object> focus_;
  engine::Ref<engine::Object> scope_;
  bool shown_ = false;
  int stick_x_ = 0, stick_y_ = 0;  // the stick's last step, so one push is one step
};
