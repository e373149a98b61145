// The platform in a browser page (emscripten's html5 API): the canvas sized to the device's
// pixels, touches (several fingers at once), the mouse and keys, the page's visibility, the Web
// Audio API for sound, and frames drawn by the drawer into memory and put on the canvas. The
// page's own script (web/shell) unlocks sound and asks for fullscreen on the first touch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/platform.h"

namespace engine {

class SdlFrame;
class WebAudioSink;

class WebPlatform final : public Platform {
 public:
  // `canvas`: the canvas element's selector ("#canvas"). Null with a reason on failure.
  static std::unique_ptr<WebPlatform> create(const std::string& canvas, std::string* error);
  ~WebPlatform() override;

  void poll(Input& input) override;
  Vec2 frame_size() const override;
  int64_t now_ns() const override;
  void present(Scene& scene) override;
  AudioSink* audio_sink() override;
  bool draws() const override { return true; }
  bool save_screenshot(const std::string& path) override;
  bool can_quit() const override { return false; }
  // navigator.vibrate, where the device has it.
  void rumble(float strength, int ms) override;
  // The page's own address without its fragment; a shared goal's link handed to the page, which
  // copies it (or shows it to be copied) and says so.
  std::string link_base() const override;
  bool share_link(const std::string& link) override;
  bool share_refused(const std::string& why) override;
  // Frames of one size whatever the canvas's (a shared goal plays at the size it was recorded
  // at: its touches were placed in that frame), shown whole on the canvas, letterboxed; the
  // page's safe area is not taken up (the recording's is kept).
  void set_fixed_frame(int width, int height);

  // Holds the screen awake (the Screen Wake Lock API) while on.
  void set_keep_awake(bool on);
  // Called when the page is hidden, after the lost focus is queued: the page runs a frame at
  // once, so that the match pauses then and not at the next drawn frame (a hidden page draws
  // none until it is shown again).
  void set_on_hidden(std::function<void()> f) { on_hidden_ = std::move(f); }
  void page_hidden();
  // The canvas's size in device pixels, as last measured.
  int pixel_width() const { return width_; }
  int pixel_height() const { return height_; }
  double pixel_ratio() const { return ratio_; }

  // Events as the page's handlers turn them into the game's (public for the handlers).
  struct Pending {
    std::vector<PointerInput> pointers;
    std::vector<KeyEvent> keys;
    bool focus_lost = false;
  };
  Pending& pending() { return pending_; }
  // The window was resized (or turned, or went full screen): the canvas is measured again.
  void page_resized() { resized_ = true; }
  // CSS pixels of the canvas to the frame's pixels (origin bottom-left, y upward).
  Vec2 to_frame(double css_x, double css_y) const;

 private:
  WebPlatform() = default;
  // A frame of the canvas's size to draw into.
  std::unique_ptr<SdlFrame> make_frame(std::string* error) const;
  // Measures the canvas and matches its pixels to it; true when the size changed.
  bool fit_canvas();

  std::string canvas_;
  int width_ = 0, height_ = 0;
  double ratio_ = 1;
  std::unique_ptr<SdlFrame> frame_;
  std::vector<uint32_t> rgba_;  // the frame as the canvas takes it
  std::vector<int32_t> boxes_;  // the parts of it put on the canvas
  bool put_whole_ = true;
  // Measuring the canvas costs the page a layout query: done when the window says it was
  // resized, and once a second in case a change came without a resize.
  bool resized_ = false;
  int polls_unmeasured_ = 0;
  bool gl_ = false;  // frames put on the canvas through WebGL (see noggin_gl_start)
  std::unique_ptr<WebAudioSink> audio_;
  Pending pending_;
  bool keep_awake_ = false;
  std::function<void()> on_hidden_;
  std::string scene_shown_;  // the scene of the last frame put on the canvas
  int fixed_width_ = 0, fixed_height_ = 0;  // set_fixed_frame
};

// The goal's link the page was opened at (its fragment, "#r=..."), or empty.
std::string page_shared_link();

}  // namespace engine
