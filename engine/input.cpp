/*
 * Holds input in two stages: pushes append events to queues, and begin_frame() swaps the queues
 * into the frame's view and folds them, in order, into the tables of held keys, buttons and stick
 * positions. Queries read that view, so what is pushed during a frame stays out of sight until the
 * next begin_frame(). Frame events, the waiting queue and the held tables can each be copied or
 * taken out and put back. Fixed tables turn keys, buttons and axes into names and back.
 */
#include "engine/input.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace engine {

namespace {
struct KeyNaming {
  Key key;
  const char* name;
};
// Searched by key or by name, so the order is free; a key without a row here is written as
// "Unknown" and cannot be read back.
constexpr KeyNaming kKeyNames[] = {
    {Key::A, "A"},         {Key::D, "D"},         {Key::I, "I"},           {Key::J, "J"},
    {Key::K, "K"},         {Key::L, "L"},         {Key::M, "M"},           {Key::P, "P"},
    {Key::R, "R"},         {Key::S, "S"},
    {Key::W, "W"},         {Key::Left, "Left"},   {Key::Right, "Right"},   {Key::Up, "Up"},
    {Key::Down, "Down"},   {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::Return, "Return"},
    {Key::F11, "F11"},     {Key::Tab, "Tab"},
    {Key::Comma, ","},     {Key::Period, "."},    {Key::Slash, "/"},       {Key::Semicolon, ";"},
    {Key::Apostrophe, "'"},
};

// Indexed by the enum's value, so the order must be that of PadButton; the assert below checks the
// count alone.
constexpr const char* kPadButtonNames[] = {"a",        "b",      "x",        "y",
                                           "leftshoulder", "rightshoulder", "back", "start",
                                           "dpup",     "dpdown", "dpleft",   "dpright"};
static_assert(std::size(kPadButtonNames) == size_t(PadButton::Count));
constexpr const char* kPadAxisNames[] = {"leftx", "lefty"};
static_assert(std::size(kPadAxisNames) == size_t(PadAxis::Count));

// Comparing sizes first keeps b[i] in range. The casts matter because tolower is undefined for
// negative values other than EOF, which a plain char can hold.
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

const char* pad_button_name(PadButton b) {
  return b < PadButton::Count ? kPadButtonNames[size_t(b)] : "unknown";
}

PadButton pad_button_from_name(std::string_view name) {
  for (size_t i = 0; i < size_t(PadButton::Count); ++i)
    if (same_name(kPadButtonNames[i], name)) return PadButton(i);
  return PadButton::Count;
}

const char* pad_axis_name(PadAxis a) {
  return a < PadAxis::Count ? kPadAxisNames[size_t(a)] : "unknown";
}

PadAxis pad_axis_from_name(std::string_view name) {
  for (size_t i = 0; i < size_t(PadAxis::Count); ++i)
    if (same_name(kPadAxisNames[i], name)) return PadAxis(i);
  return PadAxis::Count;
}

void Input::push_pad_button(PadButton button, bool down, int pad) {
  if (button >= PadButton::Count || pad < 0 || pad >= kPadSlots) return;
  PadEvent e;
  e.pad = uint8_t(pad);
  e.button = button;
  e.down = down;
  queued_pads_.push_back(e);
}

void Input::push_pad_axis(PadAxis axis, float value, int pad) {
  // A NaN differs from itself and is dropped here; it would pass both comparisons of the clamp
  // below unchanged.
  if (axis >= PadAxis::Count || !(value == value) || pad < 0 || pad >= kPadSlots) return;
  PadEvent e;
  e.pad = uint8_t(pad);
  e.is_axis = true;
  e.axis = axis;
  e.value = value < -1 ? -1 : (value > 1 ? 1 : value);
  queued_pads_.push_back(e);
}

InputFrame Input::taken() const {
  InputFrame f;
  f.pointers = frame_pointers_;
  f.keys = frame_keys_;
  f.pads = frame_pads_;
  f.focus_lost = focus_lost_;
  return f;
}

// Appends behind what already waits. Nothing is checked here, and begin_frame() uses the values as
// table indices, so keys, pads, buttons and axes must already be in range.
void Input::queue(const InputFrame& f) {
  queued_pointers_.insert(queued_pointers_.end(), f.pointers.begin(), f.pointers.end());
  queued_keys_.insert(queued_keys_.end(), f.keys.begin(), f.keys.end());
  queued_pads_.insert(queued_pads_.end(), f.pads.begin(), f.pads.end());
  queued_focus_lost_ = queued_focus_lost_ || f.focus_lost;
}

Input::Held Input::held() const {
  Held h;
  std::copy(std::begin(held_), std::end(held_), h.keys);
  std::copy(&pad_held_[0][0], &pad_held_[0][0] + sizeof pad_held_ / sizeof(bool), &h.pad[0][0]);
  std::copy(&pad_axis_[0][0], &pad_axis_[0][0] + sizeof pad_axis_ / sizeof(float), &h.axis[0][0]);
  return h;
}

// The two-dimensional tables are copied as one flat run of elements, which relies on Held having
// the same dimensions as the members.
void Input::set_held(const Held& h) {
  std::copy(std::begin(h.keys), std::end(h.keys), held_);
  std::copy(&h.pad[0][0], &h.pad[0][0] + sizeof h.pad / sizeof(bool), &pad_held_[0][0]);
  std::copy(&h.axis[0][0], &h.axis[0][0] + sizeof h.axis / sizeof(float), &pad_axis_[0][0]);
}

InputFrame Input::take_queued() {
  InputFrame f;
  // The new frame's vectors are empty, so swapping hands the events over and leaves the queues
  // empty without a copy.
  f.pointers.swap(queued_pointers_);
  f.keys.swap(queued_keys_);
  f.pads.swap(queued_pads_);
  f.focus_lost = queued_focus_lost_;
  queued_focus_lost_ = false;
  return f;
}

void Input::restore_queued(InputFrame f) {
  // Events queued since the take are set aside and appended after the restored ones, so the order
  // of arrival holds; a lost focus from either side survives.
  InputFrame later = take_queued();
  queued_pointers_ = std::move(f.pointers);
  queued_keys_ = std::move(f.keys);
  queued_pads_ = std::move(f.pads);
  queued_focus_lost_ = f.focus_lost;
  queue(later);
}

// Looks at the frame's events rather than the held table, so a button pressed and released within
// one frame still counts.
bool Input::pad_pressed(PadButton b, int pad) const {
  for (auto& e : frame_pads_)
    if (!e.is_axis && e.pad == pad && e.button == b && e.down) return true;
  return false;
}

void Input::discard_queued() {
  queued_pointers_.clear();
  queued_keys_.clear();
  queued_pads_.clear();
  queued_focus_lost_ = false;
}

void Input::push_pointer(PointerPhase phase, int64_t id, Vec2 position) {
  queued_pointers_.push_back({phase, id, position});
}

void Input::push_key(Key key, bool down, bool repeat, bool alt) {
  // begin_frame() indexes held_ with the key, so values from Count on must not reach the queue.
  if (key == Key::Unknown || key >= Key::Count) return;
  queued_keys_.push_back({key, down, repeat, alt});
}

void Input::drop_presses() {
  // Moves go along with downs; among the keys, repeats go too, since they carry down as well.
  std::erase_if(queued_pointers_, [](const PointerInput& e) { return e.phase != PointerPhase::Up; });
  std::erase_if(queued_keys_, [](const KeyEvent& e) { return e.down; });
  // A stick let go comes back to the middle: kept, like a release.
  std::erase_if(queued_pads_,
                [](const PadEvent& e) { return e.is_axis ? e.value != 0 : e.down; });
}

void Input::begin_frame() {
  // The swap gives last frame's vector to the queue, where it is cleared and its storage used
  // again.
  frame_pointers_.swap(queued_pointers_);
  queued_pointers_.clear();
  frame_keys_.swap(queued_keys_);
  queued_keys_.clear();
  // The last event of a key wins: down then up in one frame leaves it not held, though
  // key_pressed() still reports the press.
  for (auto& e : frame_keys_) held_[size_t(e.key)] = e.down;
  frame_pads_.swap(queued_pads_);
  queued_pads_.clear();
  for (auto& e : frame_pads_) {
    if (e.is_axis)
      pad_axis_[e.pad][size_t(e.axis)] = e.value;
    else
      pad_held_[e.pad][size_t(e.button)] = e.down;
  }
  focus_lost_ = queued_focus_lost_;
  queued_focus_lost_ = false;
}

}  // namespace engine
