// Game controllers through SDL's game-controller interface: controllers are opened as they are
// plugged in and closed as they are pulled out, and all of them together drive the engine's one
// pad (engine/input.h). A button counts as held while any controller holds it; the stick is the
// one pushed furthest. A controller pulled out lets go of everything it held. Beside that, the
// first two controllers each drive a pad of their own (pads 1 and 2, for two players): a
// controller takes the lowest of the two that is free when it is plugged in and keeps it.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {

class SdlGamepads {
 public:
  // Starts SDL's game-controller subsystem; false with a one-line reason when it cannot.
  bool start(std::string* error);
  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  ~SdlGamepads();

  // Takes a controller event (plugged in, pulled out, a button, an axis) and queues what it
  // means; false for any other event.
  bool handle(const SDL_Event& e, Input& input);
  size_t connected() const { return pads_.size(); }
  // Rumbles every controller that can for `ms` milliseconds at `strength` 0..1.
  void rumble(float strength, int ms);

  // The stick's dead zone: nearer the middle than this it reads as 0.
  static constexpr float kDeadZone = 0.2f;
  // The engine's button for SDL's, or PadButton::Count for one the game does not use.
  static PadButton button_from_sdl(int sdl_button);

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int slot = 0;  // 1 or 2, its own pad; 0 none (a third controller)
    bool held[size_t(PadButton::Count)]{};
    float axis[size_t(PadAxis::Count)]{};
  };
  Pad* find(SDL_JoystickID id);
  // Queues the changes of the merged view.
  void publish(Input& input);

  bool started_ = false;
  std::vector<Pad> pads_;
  bool held_[kPadSlots][size_t(PadButton::Count)]{};
  float axis_[kPadSlots][size_t(PadAxis::Count)]{};
};

}  // namespace engine
