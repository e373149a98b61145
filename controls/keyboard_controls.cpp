#include "controls/keyboard_controls.h"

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
  // Walking is not scaled by time: a direction left held would walk the character through the
  // pause. The keys let go instead, and count again only once the game runs.
  if (pause && pause->paused()) {
    let_go();
    return;
  }

  const engine::Input& in = engine::input();
  using engine::Key;
  // Held, or tapped within this frame (down and up before the frame began). Key state comes
  // from down and up events only, so key repeat never counts as a new press.
  auto down = [&in](Key k) { return in.key_held(k) || in.key_pressed(k); };

  bool left = down(Key::A) || down(Key::Left);
  bool right = down(Key::D) || down(Key::Right);
  Walk walk = left == right ? Walk::None : (left ? Walk::Left : Walk::Right);
  // A held key is applied every frame, so that walking resumes by itself once a stun or a
  // combo (which refuse a direction) is over. Letting go stops the character once, and only
  // then, so that the joystick keeps its say while no key is held.
  if (walk == Walk::Left) player->SetDirectionLeft();
  else if (walk == Walk::Right) player->SetDirectionRight();
  else if (walk_ != Walk::None) player->UnsetDirection();
  walk_ = walk;

  bool jump = down(Key::W) || down(Key::Up) || down(Key::Space);
  if (jump) player->JumpPressed();
  else if (jump_held_) player->JumpRealised();
  jump_held_ = jump;

  if (down(Key::J)) player->shoot();
  if (down(Key::K)) player->HeadKick();
  if (down(Key::L)) player->kickInAir();
  if (down(Key::I)) player->DoCombo();
}
