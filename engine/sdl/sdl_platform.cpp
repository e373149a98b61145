#include "engine/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/output_file.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/draw/sdl_draw.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/sdl_gamepad.h"

namespace engine {

std::unique_ptr<SdlPlatform> SdlPlatform::create(const SdlOptions& options, std::string* error) {
  std::string why;
  if (options.width <= 0 || options.height <= 0) {
    if (error) *error = "the frame must be at least one pixel wide and high";
    return nullptr;
  }
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  p->headless_ = options.headless;
  p->events_ = std::make_unique<SdlEventTranslator>();
  bool ok = options.headless ? p->start_headless(options, &why) : p->start_window(options, &why);
  if (!ok) {
    if (error) *error = one_line(why);
    return nullptr;
  }
  // Headless, or in a window without a GPU, the drawer may draw into the frame itself.
  p->drawer_ = std::make_unique<SdlDrawer>(p->renderer_,
                                           p->soft_window_ ? p->window_surface_ : p->surface_);
  if (!options.headless && options.audio) p->audio_ = SdlAudioSink::open(&p->audio_error_);
  if (options.gamepads) {
    // Without controllers the game plays on with touch and keys.
    auto pads = std::make_unique<SdlGamepads>();
    if (pads->start(nullptr)) p->pads_ = std::move(pads);
  }
  return p;
}

bool SdlPlatform::start_headless(const SdlOptions& o, std::string* error) {
  // No video subsystem at all: the software renderer draws straight into a surface.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    *error = std::string("cannot make an off-screen frame: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    *error = std::string("cannot draw off-screen: ") + SDL_GetError();
    return false;
  }
  return true;
}

// Said when no window can be opened, in a player's words (the library's own reason means
// nothing to one).
static const char* const kNoDisplay = "no display found: run it on a desktop, or use --headless";

// A window larger than the display's usable area (a size remembered from another display, or a
// mistyped one) would cost memory for pixels nobody sees and slow every frame: it is made as
// large as fits, with its shape kept.
void SdlPlatform::fit_to_display(int* width, int* height, bool given) {
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return;
  if (*width <= area.w && *height <= area.h) return;
  double scale = std::min(double(area.w) / *width, double(area.h) / *height);
  int w = std::max(1, int(*width * scale)), h = std::max(1, int(*height * scale));
  if (given) {
    window_warning_ = "--window " + std::to_string(*width) + "x" + std::to_string(*height) +
                      " is larger than the display (" + std::to_string(area.w) + "x" +
                      std::to_string(area.h) + " usable): opening " + std::to_string(w) + "x" +
                      std::to_string(h);
  }
  *width = w;
  *height = h;
}

bool SdlPlatform::start_window(const SdlOptions& o, std::string* error) {
  // A real touch arrives as a finger only, and the mouse stays a mouse (one pointer, id -1).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without X or Wayland only a console's own display can show a window; asking the others
  // would just print their complaints. SDL would then settle for a window nobody sees
  // (its "offscreen" and "dummy" drivers), which is not a window unless asked for by name.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool named = asked && *asked;
  if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = kNoDisplay;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  video_started_ = true;
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!named && (driver == "offscreen" || driver == "dummy")) {
    *error = kNoDisplay;
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = o.width, height = o.height;
  if (o.fit_to_display) fit_to_display(&width, &height, o.size_given);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, flags);
  if (!window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  if (o.min_width > 0 && o.min_height > 0)
    SDL_SetWindowMinimumSize(window_, o.min_width, o.min_height);
  windowed_w_ = width;
  windowed_h_ = height;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  SDL_RendererInfo made{};
  bool software = !renderer_ || (SDL_GetRendererInfo(renderer_, &made) == 0 &&
                                 (made.flags & SDL_RENDERER_SOFTWARE));
  if (software) {
    // No GPU (or the software renderer asked for by name): the drawer composes the frame in the
    // window's own surface, as headless, and only what changed is sent to the display.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    window_surface_ = SDL_GetWindowSurface(window_);
    if (window_surface_) renderer_ = SDL_CreateSoftwareRenderer(window_surface_);
    soft_window_ = renderer_ != nullptr;
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    *error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  // A window's surface is sent to the display at once, whatever the renderer on it says.
  if (!soft_window_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

SdlPlatform::~SdlPlatform() {
  pads_.reset();
  drawer_.reset();
  audio_.reset();
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlPlatform::frame_size() const {
  if (surface_) return {float(surface_->w), float(surface_->h)};
  int w = 0, h = 0;
  if (soft_window_) {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {float(w), float(h)};
  }
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {float(w), float(h)};
}

AudioSink* SdlPlatform::audio_sink() { return audio_.get(); }

void SdlPlatform::poll(Input& input) {
  if (headless_ && !pads_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_event(e, input);
}

void SdlPlatform::handle_event(const SDL_Event& e, Input& input) {
  if (pads_ && pads_->handle(e, input)) return;
  // The display keeps nothing of a window drawn by hand that was covered: all of it again.
  if (window_ && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
    whole_update_ = true;
  if (window_ && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
      !fullscreen() && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
    windowed_w_ = e.window.data1;
    windowed_h_ = e.window.data2;
  }
  Vec2 frame = frame_size();
  Vec2 window = frame;
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    window = {float(w), float(h)};
  }
  if (events_->translate(e, input, window, frame) ==
          SdlEventTranslator::WindowRequest::ToggleFullscreen &&
      window_)
    set_fullscreen(!fullscreen());
}

bool SdlPlatform::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::set_fullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlPlatform::resize_window(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(window_, width, height);
  // X answers a resize in its own time: wait (briefly) until the window has its new size, so
  // that the next frame is drawn at it.
  for (int i = 0; i < 100; ++i) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == width && h == height) break;
    SDL_Delay(2);
  }
}

std::optional<Platform::WindowState> SdlPlatform::window_state() const {
  if (!window_) return std::nullopt;
  WindowState w;
  w.width = windowed_w_;
  w.height = windowed_h_;
  w.fullscreen = fullscreen();
  return w;
}

void SdlPlatform::rumble(float strength, int ms) {
  if (pads_) pads_->rumble(strength, ms);
}

std::string SdlPlatform::renderer_name() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
  return info.name;
}

bool SdlPlatform::ensure_target() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (target_ && w == target_w_ && h == target_h_) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  target_w_ = w;
  target_h_ = h;
  if (target_) SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  return target_ != nullptr;
}

void SdlPlatform::finish_frame() {
  if (window_ && target_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  drawn_ = true;
}

bool SdlPlatform::follow_window_surface() {
  SDL_Surface* now = SDL_GetWindowSurface(window_);
  if (!now) return false;
  if (now == window_surface_) return true;
  // A new size (or a surface made anew): a renderer and a drawer for it, whose pictures are
  // made again as they are drawn.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  window_surface_ = now;
  renderer_ = SDL_CreateSoftwareRenderer(window_surface_);
  if (!renderer_) return false;
  drawer_ = std::make_unique<SdlDrawer>(renderer_, window_surface_);
  whole_update_ = true;
  return true;
}

void SdlPlatform::update_window(bool whole) {
  if (!whole && !whole_update_) {
    const std::vector<PixelRect>& changed = drawer_->changed();
    // Nothing changed: the display shows this frame already.
    if (changed.empty()) return;
    rects_.clear();
    int64_t area = 0;
    for (const PixelRect& r : changed) {
      rects_.push_back({r.x0, r.y0, r.width(), r.height()});
      area += r.area();
    }
    if (area < int64_t(window_surface_->w) * window_surface_->h / 2) {
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
      return;
    }
  }
  whole_update_ = false;
  SDL_UpdateWindowSurface(window_);
}

void SdlPlatform::present(Scene& scene) {
  const int64_t start = now_ns();
  if (soft_window_) {
    if (follow_window_surface()) {
      drawer_->draw(scene, frame_size());
      SDL_RenderFlush(renderer_);
      draw_cost_ns_ = now_ns() - start;
      update_window(false);
      drawn_ = true;
    }
  } else {
    if (window_ && ensure_target()) SDL_SetRenderTarget(renderer_, target_);
    drawer_->draw(scene, frame_size());
    draw_cost_ns_ = now_ns() - start;
    finish_frame();
  }
  present_cost_ns_ = now_ns() - start;
  wait_for_refresh();
}

void SdlPlatform::present_empty(Scene* scene) {
  if (soft_window_) {
    if (!follow_window_surface()) return;
    drawer_->clear(scene);
    SDL_RenderFlush(renderer_);
    update_window(true);
    drawn_ = true;
    return;
  }
  if (window_ && ensure_target()) SDL_SetRenderTarget(renderer_, target_);
  drawer_->clear(scene);
  finish_frame();
}

int64_t SdlPlatform::now_ns() const { return steady_now_ns(); }

int64_t SdlPlatform::refresh_period_ns() const {
  SDL_DisplayMode mode{};
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
  // A display that does not say (a virtual one) is taken for 60 Hz; a stated rate outside
  // 24..360 is not believed either.
  if (hz < 24 || hz > 360) hz = 60;
  return 1000000000LL / hz;
}

void SdlPlatform::wait_for_refresh() {
  if (headless_ || !window_) return;
  int64_t period = refresh_period_ns();
  int64_t now = now_ns();
  if (vsync()) {
    // Presenting has waited for the display already. The only wait here is for a present that
    // came back far too early (a hidden window): no two frames closer than 3/4 of a refresh, so
    // a display a little faster than it says is never held back. A renderer whose vsync never
    // waits (a virtual display) would so draw four frames in three refreshes, one of them the
    // last one again: once presents keep coming back early it is paced as one without vsync.
    int64_t earliest = last_present_ns_ + period * 3 / 4;
    if (last_present_ns_ != 0 && now < earliest) {
      if (++early_presents_ >= kEarlyPresentsForNoVsync) vsync_waits_ = false;
      std::this_thread::sleep_until(
          std::chrono::steady_clock::time_point(std::chrono::nanoseconds(earliest)));
      now = now_ns();
    } else {
      early_presents_ = 0;
    }
    last_present_ns_ = now;
    return;
  }
  // No vsync: deadlines one refresh apart, each from the last rather than from now, so that
  // sleeping late never slows the average.
  if (next_frame_ns_ == 0 || now - next_frame_ns_ > period) {
    // The first frame, or a whole refresh late: count from here rather than rush to catch up.
    next_frame_ns_ = now + period;
    return;
  }
  if (now < next_frame_ns_)
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(next_frame_ns_)));
  next_frame_ns_ += period;
}

Image SdlPlatform::last_frame() const {
  if (!drawn_ || !renderer_) return {};
  Vec2 size = frame_size();
  int w = int(size.x), h = int(size.y);
  if (window_ && target_) {
    w = target_w_;
    h = target_h_;
    SDL_SetRenderTarget(renderer_, target_);
  }
  Image img(w, h);
  int rc =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), w * 4);
  if (window_ && target_) SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return {};
  // The frame is opaque whatever blending did to its alpha.
  for (Rgba& p : img.pixels) p.a = 255;
  return img;
}

bool SdlPlatform::screenshot_png(std::string* png) {
  Image img = last_frame();
  return !img.empty() && encode_png(img, png);
}

bool SdlPlatform::save_screenshot(const std::string& path) {
  Image img = last_frame();
  return !img.empty() && save_png(img, path);
}

std::string sdl_pref_path() {
  char* p = SDL_GetPrefPath("Noggin", "Noggin");
  if (!p) return {};
  std::string s = p;
  SDL_free(p);
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

namespace {

// An SDL stream that appends what is written to a string.
struct StringSink {
  static Sint64 size(SDL_RWops* rw) { return Sint64(out(rw).size()); }
  static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sint64 at = whence == RW_SEEK_SET ? offset
                : whence == RW_SEEK_CUR ? Sint64(pos(rw)) + offset
                                        : Sint64(out(rw).size()) + offset;
    if (at < 0) return -1;
    pos(rw) = size_t(at);
    return at;
  }
  static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t n) {
    std::string& s = out(rw);
    size_t bytes = size * n;
    if (s.size() < pos(rw) + bytes) s.resize(pos(rw) + bytes);
    std::memcpy(s.data() + pos(rw), data, bytes);
    pos(rw) += bytes;
    return n;
  }
  static int close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
  static std::string& out(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
  static size_t& pos(SDL_RWops* rw) { return *static_cast<size_t*>(rw->hidden.unknown.data2); }
};

}  // namespace

bool encode_png(const Image& image, std::string* png) {
  png->clear();
  if (image.empty() || image.pixels.size() != size_t(image.width) * image.height) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(image.pixels.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    return false;
  }
  size_t pos = 0;
  rw->size = StringSink::size;
  rw->seek = StringSink::seek;
  rw->read = StringSink::read;
  rw->write = StringSink::write;
  rw->close = StringSink::close;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = png;
  rw->hidden.unknown.data2 = &pos;
  int rc = IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  return rc == 0 && !png->empty();
}

bool save_png(const Image& image, const std::string& path, std::string* error) {
  std::string png;
  if (!encode_png(image, &png)) {
    if (error) *error = "cannot make a PNG of the picture for " + quote(path);
    return false;
  }
  return write_whole_file(path, png, error);
}

bool SdlPlatform::share_link(const std::string& link) {
  return window_ != nullptr && SDL_SetClipboardText(link.c_str()) == 0;
}

}  // namespace engine
