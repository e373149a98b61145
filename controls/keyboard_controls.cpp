#include "controls/keyboard_controls.h"

#include <iterator>

#include "controls/buttons_controler.h"
#include "controls/pressed_look.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "match/pause_manager.h"
#include "player/player_controller.h"

void KeyboardControls::let_go() {
  if (walk_ != Walk::None) player->UnsetDirection();
  if (jump_held_) player->JumpRealised();
  walk_ = Walk::None;
  jump_held_ = false;
}

void KeyboardControls::update() {
  const engine::Input& in = engine::input();
  using engine::Key;
  // Walking is not scaled by time: a direction left held would walk the character through the
  // pause. The keys let go instead, and a key held through the pause counts again only once
  // pressed anew (the Space that dismissed the tutorial card does not also jump).
  using engine::PadAxis;
  using engine::PadButton;
  // Which controller: every one as one, or with two players the first or the second.
  const int pad_no = hands == Hands::One ? 0 : hands == Hands::Left ? 1 : 2;
  const float stick = in.pad_axis(PadAxis::LeftX, pad_no);
  const bool stick_pushed = stick <= -kStickWalk || stick >= kStickWalk;
  if ((pause && pause->paused()) || engine::time().time_scale() == 0) {
    let_go();
    for (size_t k = 0; k < size_t(Key::Count); ++k) {
      stale_[k] = stale_[k] || in.key_held(Key(k));
      any_stale_ = any_stale_ || stale_[k];
    }
    for (size_t b = 0; b < size_t(PadButton::Count); ++b) {
      pad_stale_[b] = pad_stale_[b] || in.pad_held(PadButton(b), pad_no);
      any_stale_ = any_stale_ || pad_stale_[b];
    }
    stick_stale_ = stick_stale_ || stick_pushed;
    return;
  }
  // Nothing held across a pause (nearly always): nothing to let count again.
  if (any_stale_) {
    any_stale_ = false;
    for (size_t k = 0; k < size_t(Key::Count); ++k) {
      if (!in.key_held(Key(k)) || in.key_pressed(Key(k))) stale_[k] = false;
      any_stale_ = any_stale_ || stale_[k];
    }
    for (size_t b = 0; b < size_t(PadButton::Count); ++b) {
      if (!in.pad_held(PadButton(b), pad_no) || in.pad_pressed(PadButton(b), pad_no))
        pad_stale_[b] = false;
      any_stale_ = any_stale_ || pad_stale_[b];
    }
  }
  if (!stick_pushed) stick_stale_ = false;

  // Held, or tapped within this frame (down and up before the frame began). Key state comes
  // from down and up events only, so key repeat never counts as a new press.
  auto down = [&](Key k) { return in.key_pressed(k) || (in.key_held(k) && !stale_[size_t(k)]); };
  auto pad = [&](PadButton b) {
    return in.pad_pressed(b, pad_no) || (in.pad_held(b, pad_no) && !pad_stale_[size_t(b)]);
  };
  const bool stick_counts = stick_pushed && !stick_stale_;

  // Keys that are not this player's: never down.
  const bool left_keys = hands != Hands::Right, right_keys = hands != Hands::Left;
  auto mine = [&](Key k, bool ours) { return ours && down(k); };
  bool left = mine(Key::A, left_keys) || mine(Key::Left, right_keys) ||
              pad(PadButton::DpadLeft) || (stick_counts && stick < 0);
  bool right = mine(Key::D, left_keys) || mine(Key::Right, right_keys) ||
               pad(PadButton::DpadRight) || (stick_counts && stick > 0);
  Walk walk = left == right ? Walk::None : (left ? Walk::Left : Walk::Right);
  // A held key is applied every frame, so that walking resumes by itself once a stun or a
  // combo (which refuse a direction) is over. Letting go stops the character once, and only
  // then, so that the movement area keeps its say while no key is held.
  if (walk == Walk::Left) player->SetDirectionLeft();
  else if (walk == Walk::Right) player->SetDirectionRight();
  else if (walk_ != Walk::None) player->UnsetDirection();
  walk_ = walk;

  bool jump = mine(Key::W, left_keys) || mine(Key::Up, right_keys) ||
              mine(Key::Space, left_keys) || mine(Key::Apostrophe, hands == Hands::Right) ||
              pad(PadButton::A);
  if (jump) player->JumpPressed();
  else if (jump_held_) player->JumpRealised();
  jump_held_ = jump;
  if (jump && looks[0]) looks[0]->hold();

  // The strikes, each shown on its button; a fresh press that does nothing shakes it.
  struct Strike {
    Key key;
    PadButton pad, pad2;
    ButtonsPressed button;
    void (PlayerController::*act)();
  };
  static constexpr Strike strikes[] = {
      {Key::J, PadButton::B, PadButton::B, ButtonsPressed::ShootBtn, &PlayerController::shoot},
      {Key::K, PadButton::X, PadButton::X, ButtonsPressed::HeadKickBtn,
       &PlayerController::HeadKick},
      {Key::L, PadButton::Y, PadButton::Y, ButtonsPressed::AirKickBtn,
       &PlayerController::kickInAir},
      {Key::I, PadButton::LeftShoulder, PadButton::RightShoulder, ButtonsPressed::ComboBtn,
       &PlayerController::DoCombo},
  };
  // The right player's strike keys, in the same order.
  static constexpr Key right_hand[] = {Key::Comma, Key::Period, Key::Slash, Key::Semicolon};
  for (size_t i = 0; i < std::size(strikes); ++i) {
    Strike s = strikes[i];
    if (hands == Hands::Right) s.key = right_hand[i];
    if (!down(s.key) && !pad(s.pad) && !pad(s.pad2)) continue;
    StrikeReadiness before = StrikeReadiness::of(*player);
    ((*player).*s.act)();
    PressedLook* look = looks[int(s.button)].get();
    if (!look) continue;
    look->hold();
    const bool fresh = in.key_pressed(s.key) || in.pad_pressed(s.pad, pad_no) ||
                       in.pad_pressed(s.pad2, pad_no);
    if (fresh && !StrikeReadiness::made(s.button, before, *player))
      look->refuse();
  }
}
