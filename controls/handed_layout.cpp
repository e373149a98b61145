/*
 * Places the movement and action areas on opposite sides of the screen for the stored hand, and
 * swaps the pictures to match. Waking records the children's original places before the first
 * layout; each later layout starts from those records, so repeated switching never adds up.
 */
#include "controls/handed_layout.h"

#include "controls/controls_trace.h"
#include "engine/audio.h"
#include "engine/engine.h"

bool HandedLayout::stored() { return engine::settings().get_bool(keys::LeftHanded); }

void HandedLayout::awake() {
  made_at_.clear();
  // An empty reference still gets an entry, which keeps the two lists in step by index.
  for (auto& o : fromCorner)
    made_at_.push_back(o ? o->transform().anchored_position() : engine::Vec2{0, 0});
  apply(stored());
}

void HandedLayout::toggle() {
  engine::settings().set_int(keys::LeftHanded, left_ ? 0 : 1);
  apply(!left_);
  if (auto* source = object().get_component<engine::SoundSource>(); source && tapSfx) {
    source->set_clip(tapSfx);
    if (!source->is_playing()) source->play();
  }
  // Comes last, so that the trace measures the controls at their new places.
  if (controlsTrace) controlsTrace->refresh();
}

void HandedLayout::apply(bool left) {
  left_ = left;
  // x of an anchor or a pivot at the screen's left (0) or right (1) side.
  const float move_side = left ? 1.0f : 0.0f, action_side = left ? 0.0f : 1.0f;
  if (moveArea) {
    engine::Transform& t = moveArea->transform();
    t.set_anchors({move_side, 0}, {move_side, 0});
    t.set_pivot({move_side, 0});
    t.set_anchored_position({left ? -moveAreaSide : moveAreaSide, 0});
  }
  if (actionArea) {
    engine::Transform& t = actionArea->transform();
    t.set_anchors({action_side, 0}, {action_side, 0});
    t.set_pivot({action_side, 0});
    t.set_anchored_position({left ? actionAreaMargin.x : -actionAreaMargin.x, actionAreaMargin.y});
  }
  for (size_t i = 0; i < fromCorner.size() && i < made_at_.size(); ++i) {
    if (!fromCorner[i]) continue;
    engine::Transform& t = fromCorner[i]->transform();
    t.set_anchors({action_side, 0}, {action_side, 0});
    // Mirrored about the corner: a child made at x -120 from the right edge goes to +120 from the
    // left.
    t.set_anchored_position({left ? -made_at_[i].x : made_at_[i].x, made_at_[i].y});
  }
  if (tutorialCard) tutorialCard->sprite = left ? cardLeft : cardRight;
  for (auto& s : switches)
    if (s) s->sprite = left ? switchLeft : switchRight;
}
