#include "engine/input.h"

#include <cctype>

namespace engine {

namespace {
struct KeyNaming {
  Key key;
  const char* name;
};
constexpr KeyNaming kKeyNames[] = {
    {Key::A, "A"},         {Key::D, "D"},         {Key::I, "I"},           {Key::J, "J"},
    {Key::K, "K"},         {Key::L, "L"},         {Key::M, "M"},           {Key::P, "P"},
    {Key::R, "R"},         {Key::S, "S"},
    {Key::W, "W"},         {Key::Left, "Left"},   {Key::Right, "Right"},   {Key::Up, "Up"},
    {Key::Down, "Down"},   {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::Return, "Return"},
    {Key::F11, "F11"},     {Key::Tab, "Tab"},
};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}
}  // namespace

const char* key_name(Key key) {
  for (const KeyNaming& k : kKeyNames)
    if (k.key == key) return k.name;
  return "Unknown";
}

Key key_from_name(std::string_view name) {
  for (const KeyNaming& k : kKeyNames)
    if (same_name(k.name, name)) return k.key;
  return Key::Unknown;
}

void Input::discard_queued() {
  queued_pointers_.clear();
  queued_keys_.clear();
  queued_focus_lost_ = false;
}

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

void Input::drop_presses() {
  std::erase_if(queued_pointers_, [](const PointerInput& e) { return e.phase != PointerPhase::Up; });
  std::erase_if(queued_keys_, [](const KeyEvent& e) { return e.down; });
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
