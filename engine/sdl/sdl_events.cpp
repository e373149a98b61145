/*
 * Takes one SDL event at a time and queues its meaning on Input, answering with a window request
 * when the fullscreen shortcut is pressed. Fingers are tracked from down to up by SDL's touch and
 * finger pair, each with a small id drawn from a pool and its last position; the mouse has a held
 * flag and a last position. These records decide what gets through: a move or an up without a
 * recorded down is dropped, so ups pair with downs. Losing focus empties the records first, then
 * reports the loss.
 */
#include "engine/sdl/sdl_events.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace engine {

// Scancodes stand for positions on a US keyboard, not for the printed letter: on a French AZERTY
// layout the key labelled Q arrives as SDL_SCANCODE_A and gives Key::A. Controls therefore keep
// their shape under the hand on other layouts.
Key key_from_scancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_I:
      return Key::I;
    case SDL_SCANCODE_J:
      return Key::J;
    case SDL_SCANCODE_K:
      return Key::K;
    case SDL_SCANCODE_L:
      return Key::L;
    case SDL_SCANCODE_M:
      return Key::M;
    case SDL_SCANCODE_P:
      return Key::P;
    case SDL_SCANCODE_R:
      return Key::R;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_F11:
      return Key::F11;
    case SDL_SCANCODE_COMMA:
      return Key::Comma;
    case SDL_SCANCODE_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_SLASH:
      return Key::Slash;
    case SDL_SCANCODE_SEMICOLON:
      return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return Key::Apostrophe;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    default:
      return Key::Unknown;
  }
}

// Just inside [0, limit): a point on the frame's far edge belongs to the last pixel.
static float inside(float v, float limit) {
  // A negative limit would hand std::clamp an upper bound below its lower one, which is undefined.
  if (limit <= 0) return 0;
  // The upper bound is the largest float below the limit: with a limit of 1280, a point at 1280
  // comes back just under it and truncates to pixel 1279.
  return std::clamp(v, 0.0f, std::nextafter(limit, 0.0f));
}

// The pointer leads into the map's own node, so it stays good while other fingers come and go,
// until this finger's entry is erased.
SdlEventTranslator::Finger* SdlEventTranslator::find(SDL_TouchID touch, SDL_FingerID finger) {
  auto it = fingers_.find({touch, finger});
  return it == fingers_.end() ? nullptr : &it->second;
}

// Holes are used before the range grows. The set is sorted and its ids all lie below next_id_, so
// its first element is the smallest free id. With 0, 1 and 2 taken and 1 given back, the next two
// calls return 1 and then 3.
int64_t SdlEventTranslator::take_id() {
  if (free_ids_.empty()) return next_id_++;
  int64_t id = *free_ids_.begin();
  free_ids_.erase(free_ids_.begin());
  return id;
}

// Expects an id that is currently taken. With 0, 1 and 2 out, giving back 1 leaves it as a hole
// below next_id_ 3; giving back 2 then removes both from the set and brings next_id_ down to 1,
// since 0 is still held.
void SdlEventTranslator::give_back(int64_t id) {
  free_ids_.insert(id);
  // The top of the range shrinks back, so that the set holds only holes.
  while (next_id_ > 0 && !free_ids_.empty() && *free_ids_.rbegin() == next_id_ - 1) {
    free_ids_.erase(std::prev(free_ids_.end()));
    --next_id_;
  }
}

void SdlEventTranslator::release_all(Input& input) {
  std::vector<Finger> down;
  down.reserve(fingers_.size());
  for (auto& [key, f] : fingers_) down.push_back(f);
  // The map is ordered by SDL's ids, so the copies are sorted to send the ups in order of the
  // engine's ids.
  std::sort(down.begin(), down.end(), [](const Finger& a, const Finger& b) { return a.id < b.id; });
  for (const Finger& f : down) input.push_pointer(PointerPhase::Up, f.id, f.last);
  // The finger records go together with the id pool, so numbering starts again at 0. If SDL still
  // sends a motion or an up for one of these fingers, the lookup fails and no second up is queued.
  fingers_.clear();
  free_ids_.clear();
  next_id_ = 0;
  if (mouse_down_) input.push_pointer(PointerPhase::Up, kMouseId, mouse_last_);
  mouse_down_ = false;
}

SdlEventTranslator::WindowRequest SdlEventTranslator::translate(const SDL_Event& e, Input& input,
                                                                Vec2 window, Vec2 frame) {
  // Mouse positions are whole window units: take the middle of the unit, then scale to pixels
  // and turn y upward.
  auto mouse_point = [&](int x, int y) {
    // A window side of 0 would divide by zero, so the scale falls back to 1.
    float sx = window.x > 0 ? frame.x / window.x : 1;
    float sy = window.y > 0 ? frame.y / window.y : 1;
    // For a 100x50 window and a 200x100 frame the scale is 2, and a click on unit (0, 0), the top
    // left, becomes (1, 99).
    return Vec2{inside((x + 0.5f) * sx, frame.x), inside(frame.y - (y + 0.5f) * sy, frame.y)};
  };
  // Fingers come normalised to 0..1 across the window.
  auto finger_point = [&](float x, float y) {
    // A touch at the very top has y 0, which turns into the full frame height; inside() brings it
    // back into the top row.
    return Vec2{inside(x * frame.x, frame.x), inside((1 - y) * frame.y, frame.y)};
  };

  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      input.push_quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // The ups go into the queue ahead of the focus loss, while the records still say which
      // pointers are down.
      release_all(input);
      input.push_focus_lost();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // Not "hidden": X11 sends one while it first maps the window.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          release_all(input);
          input.push_focus_lost();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          input.push_quit();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      bool repeat = e.key.repeat != 0;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      SDL_Scancode sc = e.key.keysym.scancode;
      // F11 and Alt+Enter belong to the window alone: the game never sees them (Enter would
      // start a match from the menu).
      if (sc == SDL_SCANCODE_F11 || (alt && sc == SDL_SCANCODE_RETURN)) {
        // Holding the key sends repeats that would flip the window back and forth, so the first
        // press alone counts. Repeats and the release are swallowed as well.
        if (down && !repeat) return WindowRequest::ToggleFullscreen;
        break;
      }
      input.push_key(key_from_scancode(sc), down, repeat, alt);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Touches reach the game as fingers only.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // A second down before the up would break the pairing, so it is ignored.
      if (mouse_down_) break;
      mouse_down_ = true;
      mouse_last_ = mouse_point(e.button.x, e.button.y);
      input.push_pointer(PointerPhase::Down, kMouseId, mouse_last_);
      break;
    case SDL_MOUSEMOTION:
      // Motion without the left button held is dropped: a hovering mouse is not a pointer to the
      // game.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
      mouse_last_ = mouse_point(e.motion.x, e.motion.y);
      input.push_pointer(PointerPhase::Move, kMouseId, mouse_last_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mouse_down_) break;
      mouse_down_ = false;
      mouse_last_ = mouse_point(e.button.x, e.button.y);
      input.push_pointer(PointerPhase::Up, kMouseId, mouse_last_);
      break;
    case SDL_FINGERDOWN: {
      // A repeated down must stop here: emplace would keep the old entry, and the newly taken id
      // would never be given back.
      if (find(e.tfinger.touchId, e.tfinger.fingerId)) break;
      Vec2 p = finger_point(e.tfinger.x, e.tfinger.y);
      int64_t id = take_id();
      fingers_.emplace(std::make_pair(e.tfinger.touchId, e.tfinger.fingerId), Finger{id, p});
      input.push_pointer(PointerPhase::Down, id, p);
      break;
    }
    case SDL_FINGERMOTION: {
      Finger* f = find(e.tfinger.touchId, e.tfinger.fingerId);
      if (!f) break;
      f->last = finger_point(e.tfinger.x, e.tfinger.y);
      input.push_pointer(PointerPhase::Move, f->id, f->last);
      break;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
      if (it == fingers_.end()) break;
      Vec2 p = finger_point(e.tfinger.x, e.tfinger.y);
      // The id is copied out first, because erasing the entry invalidates the iterator.
      int64_t id = it->second.id;
      fingers_.erase(it);
      // The id is free again before its up is queued, but a new finger can take it only in a later
      // call, so its down still follows this up.
      give_back(id);
      input.push_pointer(PointerPhase::Up, id, p);
      break;
    }
    default:
      break;
  }
  return WindowRequest::None;
}

}  // namespace engine
