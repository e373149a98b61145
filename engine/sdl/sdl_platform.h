// The platform on SDL2: a resizable window with a GPU renderer where there is a display (or, with
// no GPU, the drawer composing the frame in the window's own surface), or SDL's software
// renderer drawing onto an off-screen surface when headless; pointer, key and window events;
// sound through our mixer on an SDL audio device. Nothing outside engine/sdl sees SDL itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;

namespace engine {

class SdlDrawer;
class SdlAudioSink;
class SdlEventTranslator;
class SdlGamepads;

struct SdlOptions {
  bool headless = false;  // no window, no display, no audio device
  int width = 1280, height = 720;
  bool audio = true;  // try to open an audio device (window mode)
  // The window can be made no smaller than this (the game's layout stays legible down to it;
  // it holds as a width and a height alike, so a tall window is still allowed).
  int min_width = 640, min_height = 360;
  bool fullscreen = false;  // open the window full screen
  // The size was asked for on the command line (a warning says so when it does not fit); else
  // it is the one remembered, and fitted to the display without a word.
  bool size_given = false;
  // Fitted to the display at all (a replay keeps the size it was recorded at: its touches are
  // placed in that frame).
  bool fit_to_display = true;
  bool gamepads = false;    // take game controllers (headless too: tests plug in virtual ones)
  std::string title = "Noggin";
};

class SdlPlatform : public Platform {
 public:
  // Null, with a one-line reason in *error, when it cannot start (no display without headless).
  static std::unique_ptr<SdlPlatform> create(const SdlOptions& options, std::string* error);
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
  ~SdlPlatform() override;

  void poll(Input& input) override;
  Vec2 frame_size() const override;
  int64_t now_ns() const override;
  // Draws the frame; in a window, returns at the display's next refresh.
  void present(Scene& scene) override;
  AudioSink* audio_sink() override;
  bool sound_failed() const override { return !audio_error_.empty(); }
  std::string window_warning() const override { return window_warning_; }
  bool draws() const override { return true; }
  bool save_screenshot(const std::string& path) override;
  bool screenshot_png(std::string* png) override;
  std::optional<WindowState> window_state() const override;
  void rumble(float strength, int ms) override;
  // A window puts a shared goal's link on the desktop's clipboard.
  bool share_link(const std::string& link) override;

  // The last drawn frame (empty before the first).
  Image last_frame() const;
  // Queues what one SDL event means for the game, as poll() does for each pending event.
  void handle_event(const SDL_Event& event, Input& input);
  // A frame that is only cleared and presented (to compare the cost of drawing against).
  void present_empty(Scene* scene);

  bool headless() const { return headless_; }
  bool has_window() const { return window_ != nullptr; }
  // Whether presenting waits for the display's refresh; present() sleeps when it does not (or
  // when a renderer that claims to wait turns out not to).
  bool vsync() const { return vsync_ && vsync_waits_; }
  // One refresh of the window's display (60 Hz where the display does not say).
  int64_t refresh_period_ns() const;
  bool fullscreen() const;
  void set_fullscreen(bool on);
  // Resizes the window as a user dragging its edge would (tests and tools); the game sees the
  // new size at the next poll. Never below the window's minimum size.
  void resize_window(int width, int height);
  // The renderer's name ("software", "opengl", ...).
  std::string renderer_name() const;
  // Whether the drawer composes the window's frame in the window's own surface (no GPU).
  bool composes_window() const { return soft_window_; }
  // What the last present() took before it waited for the display: drawing and sending.
  int64_t present_cost_ns() const { return present_cost_ns_; }
  // Of that, the drawing alone (the frame composed; for a GPU, the drawing handed to it).
  int64_t draw_cost_ns() const { return draw_cost_ns_; }
  // Why there is no sound, when there is none although it was asked for.
  const std::string& audio_error() const { return audio_error_; }
  SdlDrawer& drawer() { return *drawer_; }
  SdlAudioSink* sdl_audio() { return audio_.get(); }
  // The game controllers, when asked for (null otherwise).
  SdlGamepads* gamepads() { return pads_.get(); }

 private:
  SdlPlatform() = default;
  bool start_headless(const SdlOptions& o, std::string* error);
  bool start_window(const SdlOptions& o, std::string* error);
  void fit_to_display(int* width, int* height, bool given);
  // The window's frame, drawn into a texture so that the last frame can still be read back.
  bool ensure_target();
  // A window drawn in software: its surface (and the renderer and drawer on it) up to date with
  // the window's size; then what the frame changed sent to the display.
  bool follow_window_surface();
  void update_window(bool whole);
  void finish_frame();
  void wait_for_refresh();

  bool headless_ = false;
  bool video_started_ = false;
  bool vsync_ = false;
  bool drawn_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* target_ = nullptr;
  int target_w_ = 0, target_h_ = 0;
  bool soft_window_ = false;
  SDL_Surface* window_surface_ = nullptr;  // the window's, when soft_window_
  bool whole_update_ = true;               // send the whole frame with the next present
  std::vector<SDL_Rect> rects_;
  std::unique_ptr<SdlDrawer> drawer_;
  std::unique_ptr<SdlAudioSink> audio_;
  std::unique_ptr<SdlEventTranslator> events_;
  std::unique_ptr<SdlGamepads> pads_;
  std::string audio_error_;
  std::string window_warning_;
  int64_t next_frame_ns_ = 0;
  bool vsync_waits_ = true;
  int early_presents_ = 0;  // presents in a row that came back well before a refresh
  static constexpr int kEarlyPresentsForNoVsync = 30;
  int64_t present_cost_ns_ = 0, draw_cost_ns_ = 0;
  int64_t last_present_ns_ = 0;
  // The window's size when last seen not full screen.
  int windowed_w_ = 0, windowed_h_ = 0;
};

// SDL's per-user preference folder for the game (SDL_GetPrefPath with org "Noggin", app
// "Noggin"), ending in '/'; empty if SDL cannot tell.
std::string sdl_pref_path();
// An image as the bytes of a PNG file; false when it cannot be made.
bool encode_png(const Image& image, std::string* png);
// Writes an image as a PNG file, whole or not at all (output_file.h); false with a reason.
bool save_png(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace engine
