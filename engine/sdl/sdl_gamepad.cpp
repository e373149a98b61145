/*
 * Keeps a record of buttons and stick for each open controller and queues on Input just what
 * changed in the pads built from them. An event first updates the one controller's record, then
 * publish() works out every pad afresh and compares it with what was last sent. Controllers are
 * opened only after start() has succeeded, and the destructor closes them before it quits the
 * subsystem.
 */
#include "engine/sdl/sdl_gamepad.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool SdlGamepads::start(std::string* error) {
  // SDL counts subsystem starts, and the destructor quits once, so a second call must not start it
  // again.
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("no game controllers: ") + SDL_GetError();
    return false;
  }
  // Controllers already plugged in arrive as "added" events, like the ones plugged in later.
  started_ = true;
  return true;
}

SdlGamepads::~SdlGamepads() {
  for (Pad& p : pads_)
    if (p.controller) SDL_GameControllerClose(p.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::rumble(float strength, int ms) {
  const float s = std::clamp(strength, 0.0f, 1.0f);
  // The clamp above keeps this conversion within 16 bits; a strength of 0.5 gives 32767.
  const auto level = Uint16(s * 0xffff);
  // A controller without motors says so with an error: nothing to do about it.
  for (Pad& p : pads_) SDL_GameControllerRumble(p.controller, level, level, Uint32(std::max(ms, 0)));
}

PadButton SdlGamepads::button_from_sdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    // Count is also the size of the held arrays, so it must be tested for before indexing, as
    // handle() does.
    default: return PadButton::Count;
  }
}

// The pointer goes stale once pads_ grows or shrinks, so it is for use within one event.
SdlGamepads::Pad* SdlGamepads::find(SDL_JoystickID id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

bool SdlGamepads::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (!started_) return true;
      // In an "added" event `which` is a device index, while the removal, button and axis events
      // carry the instance id. That id is therefore asked for and stored.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) return true;
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (find(id)) {
        SDL_GameControllerClose(c);  // already open (SDL reports one added twice at times)
        return true;
      }
      Pad p;
      p.controller = c;
      p.id = id;
      // Stops at the first free slot. If the controller in slot 1 is pulled out, the one in slot 2
      // stays there and the next arrival gets 1; with both taken the slot stays 0 and the
      // controller feeds pad 0 alone.
      for (int slot = 1; slot < kPadSlots && p.slot == 0; ++slot)
        if (std::none_of(pads_.begin(), pads_.end(), [&](const Pad& q) { return q.slot == slot; }))
          p.slot = slot;
      pads_.push_back(p);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      for (size_t i = 0; i < pads_.size(); ++i)
        if (pads_[i].id == e.cdevice.which) {
          SDL_GameControllerClose(pads_[i].controller);
          pads_.erase(pads_.begin() + long(i));
          break;
        }
      // With the record gone, whatever this controller alone was holding now differs from what was
      // last sent, and goes out as releases and a centred stick.
      publish(input);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* p = find(e.cbutton.which);
      PadButton b = button_from_sdl(e.cbutton.button);
      if (p && b != PadButton::Count) {
        p->held[size_t(b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
        publish(input);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = find(e.caxis.which);
      int axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? int(PadAxis::LeftX)
                 : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? int(PadAxis::LeftY)
                                                             : -1;
      if (p && axis >= 0) {
        // SDL's range is -32768 to 32767, so the lowest value would land slightly below -1.
        float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
        // Values past the dead zone are not rescaled: 6000 is about 0.18 and reads as 0, 7000
        // passes as about 0.21.
        p->axis[size_t(axis)] = std::fabs(v) < kDeadZone ? 0 : v;
        publish(input);
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
}

void SdlGamepads::publish(Input& input) {
  // Pad 0 merges every controller; pads 1 and 2 each the one controller in that slot.
  for (int slot = 0; slot < kPadSlots; ++slot) {
    auto counts = [slot](const Pad& p) { return slot == 0 || p.slot == slot; };
    for (size_t b = 0; b < size_t(PadButton::Count); ++b) {
      bool held = false;
      for (const Pad& p : pads_) held = held || (counts(p) && p.held[b]);
      // If two controllers hold the same button and one lets go, pad 0 stays held and queues
      // nothing, while that controller's own pad queues a release.
      if (held != held_[slot][b]) {
        held_[slot][b] = held;
        input.push_pad_button(PadButton(b), held, slot);
      }
    }
    // Each axis is chosen separately, so X and Y of pad 0 may come from different controllers; on
    // a tie the one earlier in the list wins.
    for (size_t a = 0; a < size_t(PadAxis::Count); ++a) {
      float v = 0;
      for (const Pad& p : pads_)
        if (counts(p) && std::fabs(p.axis[a]) > std::fabs(v)) v = p.axis[a];
      if (v != axis_[slot][a]) {
        axis_[slot][a] = v;
        input.push_pad_axis(PadAxis(a), v, slot);
      }
    }
  }
}

}  // namespace engine
