#include "engine/input.h"

namespace engine {

void Input::push_pointer(PointerPhase phase, int64_t id, Vec2 position) {
  queued_pointers_.push_back({phase, id, position});
}

void Input::push_key(Key key, bool down, bool repeat, bool alt) {
  if (key == Key::Unknown || key >= Key::Count) return;
  queued_keys_.push_back({key, down, repeat, alt});
}

bool Input::key_pressed(Key k) const {
  for (auto& e : frame_keys_)
    if (e.key == k && e.down && !e.repeat) return true;
  return false;
}

bool Input::key_released(Key k) const {
  for (auto& e : frame_keys_)
    if (e.key == k && !e.down) return true;
  return false;
}

void Input::begin_frame() {
  frame_pointers_.swap(queued_pointers_);
  queued_pointers_.clear();
  frame_keys_.swap(queued_keys_);
  queued_keys_.clear();
  for (auto& e : frame_keys_) held_[size_t(e.key)] = e.down;
  focus_lost_ = queued_focus_lost_;
  queued_focus_lost_ = false;
}

}  // namespace engine
