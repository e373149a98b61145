// The narrow boundary between the engine and the machine it runs on. The SDL backend
// implements it for a window or an off-screen surface; NullPlatform runs with no window, no
// drawing and no sound, for tests and benchmarks. Both run the same game code.
//
// The frame loop is the engine's (engine.h); a platform only says what time it is (now_ns) and
// shows frames (present). A platform with a loop of its own (a browser's frame callback) calls
// Engine::run_drawn_frame once per display refresh instead of Engine::run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math.h"

namespace engine {

class Input;
class Scene;
class AudioSink;

// Bands at the frame's edges that a notch, rounded corners or a system bar may cover, in pixels
// of the frame. Controls and the HUD keep inside them; the world and full-screen backdrops do not.
struct SafeArea {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeArea&) const = default;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Queues the machine's pending events (pointer, keys, focus, quit).
  virtual void poll(Input& input) = 0;
  // Size of the frame in pixels.
  virtual Vec2 frame_size() const = 0;
  // A monotonic real clock in nanoseconds, from any origin.
  virtual int64_t now_ns() const = 0;
  // Draws the scene as a frame and shows it. In a window it returns at the display's next
  // refresh (waiting for vsync, or sleeping where presenting does not wait), so that a loop of
  // drawn frames runs once per refresh; headless it returns at once.
  virtual void present(Scene& scene) = 0;
  virtual AudioSink* audio_sink() = 0;
  // Whether sound was asked for and no device could play it.
  virtual bool sound_failed() const { return false; }
  // A one-line warning for the start when the window could not open as asked (larger than the
  // display, say); empty when it did.
  virtual std::string window_warning() const { return {}; }
  // Whether present() draws anything; a run that does not draw skips it.
  virtual bool draws() const = 0;
  // Writes the last drawn frame as a PNG; false when there is none or writing failed.
  virtual bool save_screenshot(const std::string& path) = 0;
  // The last drawn frame as the bytes of a PNG file; false when there is none.
  virtual bool screenshot_png(std::string* png) {
    png->clear();
    return false;
  }

  // A window's size in the desktop's units (what a next start opens at) and whether it fills
  // the screen; the size is the one it has when not full screen.
  struct WindowState {
    int width = 0, height = 0;
    bool fullscreen = false;
  };
  // Where there is a window the player can size; none headless or where the platform sizes it.
  virtual std::optional<WindowState> window_state() const { return std::nullopt; }

  // Whether the game may end itself (a browser page cannot close: it offers no Quit).
  virtual bool can_quit() const { return true; }
  // A short buzz of the device (a phone's vibration, a game controller's rumble) of `ms`
  // milliseconds at `strength` 0..1; nothing where there is none.
  virtual void rumble(float /*strength*/, int /*ms*/) {}

  // A goal shared as a link. The address a link starts with where the game is served (the
  // page's own, without its fragment), empty elsewhere; and handing a link on (the page copies
  // it, a window puts it on the clipboard): false where nothing takes it.
  virtual std::string link_base() const { return {}; }
  virtual bool share_link(const std::string& /*link*/) { return false; }
  // Says in one line why a goal cannot be shared; false where nothing shows it.
  virtual bool share_refused(const std::string& /*why*/) { return false; }

  // The frame's safe area. A platform that learns its screen's cutouts (the page, from the
  // browser's safe-area insets) sets it, and so does --safe-area; the layout follows at the next
  // tick. Negative or unreadable sides read as 0, and no side takes more than a third of the
  // frame.
  SafeArea safe_area() const;
  void set_safe_area(SafeArea insets) { safe_area_ = insets; }

 private:
  SafeArea safe_area_;
};

class NullPlatform final : public Platform {
 public:
  explicit NullPlatform(Vec2 size = {1280, 720}) : size_(size) {}
  void poll(Input&) override {}
  Vec2 frame_size() const override { return size_; }
  void set_frame_size(Vec2 s) { size_ = s; }
  int64_t now_ns() const override;
  void present(Scene&) override {}
  AudioSink* audio_sink() override { return nullptr; }
  bool draws() const override { return false; }
  bool save_screenshot(const std::string&) override { return false; }

 private:
  Vec2 size_;
};

// The machine's steady clock in nanoseconds (what a platform without a clock of its own uses).
int64_t steady_now_ns();

}  // namespace engine
