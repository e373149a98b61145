// Input: pointer (finger or mouse) events, keys and window events, queued by the platform or
// by a synthetic driver (tests, autopilot) and taken up at the start of a frame.
//
// Screen positions are pixels of the frame with the origin at the bottom-left corner and y
// upward. The mouse is pointer id -1; fingers have ids of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class Object;

enum class Key : uint8_t {
  Unknown,
  A, D, I, J, K, L, M, P, R, S, W,
  Left, Right, Up, Down,
  Space, Escape, Return, F11, Tab,
  Comma, Period, Slash, Semicolon, Apostrophe,  // the second player's strikes
  Count
};

// Key names as SDL names the scancodes ("A", "Left", "Space", "Return", ...): what input scripts
// and recordings write. key_from_name ignores case; it gives Key::Unknown for a name the game
// has no key for.
const char* key_name(Key key);
Key key_from_name(std::string_view name);

// Game controllers, seen as one pad of the usual layout whatever is plugged in (pad 0): the four face
// buttons by place (A the lowest, B the right, X the left, Y the top), the shoulders, Back and
// Start, the d-pad, and the left stick (x to the right, y downward, each -1 to 1). Names as
// SDL names them ("a", "leftshoulder", "dpup", "leftx"): what input scripts write.
enum class PadButton : uint8_t {
  A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};
enum class PadAxis : uint8_t { LeftX, LeftY, Count };
const char* pad_button_name(PadButton b);
// PadButton::Count for a name the game has no button for (case ignored).
PadButton pad_button_from_name(std::string_view name);
const char* pad_axis_name(PadAxis a);
PadAxis pad_axis_from_name(std::string_view name);

// Beside that one pad of all controllers, each of the first two controllers plugged in is a pad
// of its own, for two players: pad 1 the first, pad 2 the second.
inline constexpr int kPadSlots = 3;

struct PadEvent {
  uint8_t pad = 0;  // 0 all controllers as one; 1 and 2 the first and the second
  bool is_axis = false;
  PadButton button = PadButton::Count;
  bool down = false;
  PadAxis axis = PadAxis::Count;
  float value = 0;
};

struct KeyEvent {
  Key key = Key::Unknown;
  bool down = false;
  bool repeat = false;
  bool alt = false;
};

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerInput {
  PointerPhase phase;
  int64_t id;
  Vec2 position;
};

// The record of one held pointer, kept current by the event system while the pointer is down.
// A handler may keep it (shared_from_this()) and read the position on later frames.
struct PointerEvent : std::enable_shared_from_this<PointerEvent> {
  int64_t pointer_id = 0;
  Vec2 position;        // where the pointer is now
  Vec2 press_position;  // where it went down
  Vec2 delta;           // movement since the last event
  bool held = true;     // false once the pointer has gone up
  // On an up event: whether the pointer was released over the object that got the down.
  bool released_over_target = false;
};
using PointerEventPtr = std::shared_ptr<PointerEvent>;

// Everything one tick took up, as it took it up (what a scene run again is fed).
struct InputFrame {
  std::vector<PointerInput> pointers;
  std::vector<KeyEvent> keys;
  std::vector<PadEvent> pads;
  bool focus_lost = false;
  bool empty() const { return pointers.empty() && keys.empty() && pads.empty() && !focus_lost; }
};

class Input {
 public:
  // Queueing, by the platform or by a driver. Safe to call at any time; taken up next frame.
  void push_pointer(PointerPhase phase, int64_t id, Vec2 position);
  void push_key(Key key, bool down, bool repeat = false, bool alt = false);
  void push_focus_lost() { queued_focus_lost_ = true; }
  // A pad's button went down or up; its stick moved (value held to -1..1).
  void push_pad_button(PadButton button, bool down, int pad = 0);
  void push_pad_axis(PadAxis axis, float value, int pad = 0);
  // Drops what is queued for the next frame (pointers, keys, a lost focus), keeping a quit: a
  // replay puts its recorded events in place of the machine's.
  void discard_queued();
  void push_quit() { quit_ = true; }

  // This frame's view.
  bool key_held(Key k) const { return held_[size_t(k)]; }
  // Went down this frame (key repeats do not count).
  bool key_pressed(Key k) const {
    for (auto& e : frame_keys_)
      if (e.key == k && e.down && !e.repeat) return true;
    return false;
  }
  bool key_released(Key k) const {
    for (auto& e : frame_keys_)
      if (e.key == k && !e.down) return true;
    return false;
  }
  const std::vector<KeyEvent>& key_events() const { return frame_keys_; }
  bool focus_lost() const { return focus_lost_; }
  bool quit_requested() const { return quit_; }
  // Pointer events of this frame, in order.
  const std::vector<PointerInput>& pointer_events() const { return frame_pointers_; }
  // The pad: held, went down this frame, and where the stick is.
  // `pad` 0 is every controller as one, 1 and 2 the first and the second controller alone.
  bool pad_held(PadButton b, int pad = 0) const {
    return b < PadButton::Count && pad >= 0 && pad < kPadSlots && pad_held_[pad][size_t(b)];
  }
  bool pad_pressed(PadButton b, int pad = 0) const;
  float pad_axis(PadAxis a, int pad = 0) const {
    return a < PadAxis::Count && pad >= 0 && pad < kPadSlots ? pad_axis_[pad][size_t(a)] : 0;
  }
  const std::vector<PadEvent>& pad_events() const { return frame_pads_; }
  // Whether anything of the pad was used this frame.
  bool pad_used() const { return !frame_pads_.empty(); }

  // Engine side: moves the queue into this frame's view.
  void begin_frame();
  // This frame's events; and queues a frame's events for the next frame, as they were.
  InputFrame taken() const;
  void queue(const InputFrame& frame);
  // What is held (keys, pad buttons, the stick), to put back as it was.
  struct Held {
    bool keys[size_t(Key::Count)]{};
    bool pad[kPadSlots][size_t(PadButton::Count)]{};
    float axis[kPadSlots][size_t(PadAxis::Count)]{};
  };
  Held held() const;
  void set_held(const Held& h);
  // Takes the queue away (and gives it back): a scene run again for a replay gets only its own
  // events, and the machine's wait for it.
  InputFrame take_queued();
  void restore_queued(InputFrame frame);
  // Engine side, while the scene is held: forgets the queued presses, drags and key downs (a
  // touch on the card over a held scene is no touch on the game), keeping releases, so that
  // what was held before is let go.
  void drop_presses();

 private:
  std::vector<PointerInput> queued_pointers_, frame_pointers_;
  std::vector<KeyEvent> queued_keys_, frame_keys_;
  std::vector<PadEvent> queued_pads_, frame_pads_;
  bool held_[size_t(Key::Count)]{};
  bool pad_held_[kPadSlots][size_t(PadButton::Count)]{};
  float pad_axis_[kPadSlots][size_t(PadAxis::Count)]{};
  bool queued_focus_lost_ = false;
  bool focus_lost_ = false;
  bool quit_ = false;
};

}  // namespace engine
