// SDL's events turned into the engine's input: fingers and the mouse as pointers in frame pixels
// (origin bottom-left, y up), keys, focus and quit.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace engine {

// The engine key for a scancode; Key::Unknown for keys the game does not use.
Key key_from_scancode(SDL_Scancode code);

class SdlEventTranslator {
 public:
  // What an event asks of the window itself.
  enum class WindowRequest { None, ToggleFullscreen };

  // Queues what the event means for the game. `window_size` is the window in SDL's window
  // coordinates (mouse events come in those), `frame_size` the drawn frame in pixels; they
  // differ on high-density screens.
  WindowRequest translate(const SDL_Event& e, Input& input, Vec2 window_size, Vec2 frame_size);

  // Lifts every pointer that is still down, where it was last seen (focus went elsewhere: the
  // ups would never come).
  void release_all(Input& input);

  // Pointers currently down (the mouse counts while its left button is held).
  size_t held_count() const { return fingers_.size() + (mouse_down_ ? 1 : 0); }

  // The mouse's pointer id; fingers get small ids of their own from 0 up.
  static constexpr int64_t kMouseId = -1;

 private:
  struct Finger {
    int64_t id;
    Vec2 last;
  };
  Finger* find(SDL_TouchID touch, SDL_FingerID finger);
  // The smallest id no finger holds, taken; and given back.
  int64_t take_id();
  void give_back(int64_t id);

  // By SDL's touch and finger: each event costs the same however many fingers are down.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, Finger> fingers_;
  std::set<int64_t> free_ids_;  // given back, below next_id_
  int64_t next_id_ = 0;
  bool mouse_down_ = false;
  Vec2 mouse_last_;
};

}  // namespace engine
