#include "engine/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio.h"
#include "engine/scene.h"
#include "engine/draw/sdl_draw.h"
#include "engine/draw/sdl_frame.h"
#include "engine/draw/sdl_textures.h"

namespace engine {

// ---- the page's side

// Puts straight RGBA pixels on the canvas: a view on the module's memory, copied by the browser,
// only in the boxes given (`count` of them, x, y, width, height each, from the top left): the
// canvas holds the frame before everywhere else. `draw_ms`: what drawing the frame into memory
// took, for the page's figures.
EM_JS(void, noggin_put_frame, (const uint8_t* rgba, int w, int h, const int32_t* boxes, int count,
                               double draw_ms), {
  var start = performance.now();
  var canvas = Module['canvas'];
  if (!Module.nogginContext) {
    Module.nogginContext = canvas.getContext('2d', {alpha: false, desynchronized: true});
    // A context the browser gave back after losing it starts blank.
    canvas.addEventListener('contextrestored', function() { Module.nogginBlank = true; });
  }
  Module.nogginFrame = {rgba: rgba, width: w, height: h};  // for the page's tests
  // Nothing changed: nothing to put (not even an image made over the frame).
  if (count === 0 && !Module.nogginBlank) {
    if (Module['onFrame']) Module['onFrame'](w, h, draw_ms, performance.now() - start);
    return;
  }
  var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
  if (Module.nogginBlank) {
    Module.nogginBlank = false;
    Module.nogginContext.putImageData(image, 0, 0);
    count = 0;
  }
  var b = boxes >> 2;
  for (var i = 0; i < count; ++i, b += 4)
    Module.nogginContext.putImageData(image, 0, 0, HEAP32[b], HEAP32[b + 1], HEAP32[b + 2],
                                      HEAP32[b + 3]);
  if (Module['onFrame']) Module['onFrame'](w, h, draw_ms, performance.now() - start);
});

// Tells the page which scene the frames now show (its figures time the first menu frame).
EM_JS(void, noggin_scene_shown, (const char* name), {
  if (Module['onScene']) Module['onScene'](UTF8ToString(name));
});

// Texts of the page: 0 its address without the fragment, 1 a shared goal's link it was opened
// at (its fragment, "#r=..."; empty when none). The length in bytes, then the text.
EM_JS(int, noggin_page_text_length, (int which), {
  var s = which === 0 ? location.href.split('#')[0] : (Module['sharedLink'] || '');
  return lengthBytesUTF8(s);
});
EM_JS(void, noggin_page_text, (int which, char* out, int size), {
  var s = which === 0 ? location.href.split('#')[0] : (Module['sharedLink'] || '');
  stringToUTF8(s, out, size);
});

EM_JS(void, noggin_share, (const char* link), {
  if (Module['shareLink']) Module['shareLink'](UTF8ToString(link));
});
EM_JS(void, noggin_share_refused, (const char* why), {
  if (Module['shareRefused']) Module['shareRefused'](UTF8ToString(why));
});

EM_JS(void, noggin_canvas_contain, (), {
  Module['canvas'].style.objectFit = 'contain';
});

EM_JS(void, noggin_vibrate, (int ms), {
  if (Module['vibrate']) Module['vibrate'](ms);
});

// The other way to put frames on the canvas: WebGL 2, the frame's own pixels (0xAARRGGBB words,
// so bytes B, G, R, A) uploaded as a texture where they changed, and one triangle drawn over the
// canvas that turns them back to R, G, B. No copy of the frame in memory; nothing is drawn
// when nothing changed. True when the page asked for it (?draw=webgl) and has WebGL 2.
EM_JS(int, noggin_gl_start, (), {
  if (Module['nogginDraw'] !== 'webgl') return 0;
  var canvas = Module['canvas'];
  var gl = canvas.getContext('webgl2', {alpha: false, antialias: false, depth: false,
                                        stencil: false, premultipliedAlpha: false,
                                        preserveDrawingBuffer: false});
  if (!gl) return 0;
  function shader(type, text) {
    var s = gl.createShader(type);
    gl.shaderSource(s, text);
    gl.compileShader(s);
    return s;
  }
  var program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\n' +
    'out vec2 uv; void main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));' +
    ' uv = vec2(p.x, 1.0 - p.y);' +
    ' gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }'));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\nprecision mediump float;' +
    'uniform sampler2D frame; in vec2 uv; out vec4 color;' +
    'void main() { color = vec4(texture(frame, uv).bgr, 1.0); }'));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return 0;
  gl.useProgram(program);
  var texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  Module.nogginGl = {gl: gl, width: 0, height: 0};
  return 1;
});

EM_JS(void, noggin_gl_put, (const uint8_t* pixels, int stride, int w, int h, const int32_t* boxes,
                            int count, double draw_ms), {
  var start = performance.now();
  var g = Module.nogginGl, gl = g.gl;
  var whole = g.width !== w || g.height !== h || gl.isContextLost();
  if (whole) {
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    g.width = w;
    g.height = h;
    count = 1;
  }
  gl.pixelStorei(gl.UNPACK_ROW_LENGTH, stride);
  var b = boxes >> 2;
  for (var i = 0; i < count; ++i, b += 4) {
    var x = whole ? 0 : HEAP32[b], y = whole ? 0 : HEAP32[b + 1];
    var bw = whole ? w : HEAP32[b + 2], bh = whole ? h : HEAP32[b + 3];
    gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, bw, bh, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8,
                     pixels + 4 * (y * stride + x));
  }
  if (count > 0) {
    gl.viewport(0, 0, w, h);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
  }
  Module.nogginFrame = {gl: true, width: w, height: h};
  if (Module['onFrame']) Module['onFrame'](w, h, draw_ms, performance.now() - start);
});

// The page's safe-area insets (env(safe-area-inset-*)) in CSS pixels: left, top, right, bottom.
EM_JS(void, noggin_safe_insets, (double* out), {
  var s = Module['safeInsets'] ? Module['safeInsets']() : [0, 0, 0, 0];  // top, right, bottom, left
  HEAPF64[(out >> 3) + 0] = s[3];
  HEAPF64[(out >> 3) + 1] = s[0];
  HEAPF64[(out >> 3) + 2] = s[1];
  HEAPF64[(out >> 3) + 3] = s[2];
});

EM_JS(void, noggin_keep_awake, (int on), {
  if (Module['keepAwake']) Module['keepAwake'](!!on);
});

// Sound: one AudioContext (made by the page, resumed on the first touch's end), one buffer per
// clip, one source per playing voice; stops and level changes glide (the page's audio.fadeOut
// and audio.glide), as the desktop's mixer ramps them.
EM_JS(void, noggin_audio_clip, (double id, const int16_t* samples, int count, int rate), {
  var audio = Module['audio'];
  if (!audio) return;
  var buffer = audio.context.createBuffer(1, Math.max(count, 1), rate);
  var data = buffer.getChannelData(0);
  for (var i = 0; i < count; ++i) data[i] = HEAP16[(samples >> 1) + i] / 32768;
  audio.clips.set(id, buffer);
});

EM_JS(void, noggin_audio_play, (double voice, double clip, float volume, int loop), {
  var audio = Module['audio'];
  if (!audio) return;
  var old = audio.voices.get(voice);
  if (old) audio.fadeOut(old);
  var source = audio.context.createBufferSource();
  source.buffer = audio.clips.get(clip);
  source.loop = !!loop;
  var gain = audio.context.createGain();
  gain.gain.value = volume;
  source.connect(gain).connect(audio.master);
  var entry = {source: source, gain: gain};
  source.onended = function() { if (audio.voices.get(voice) === entry) audio.voices.delete(voice); };
  audio.voices.set(voice, entry);
  source.start();
  audio.plays++;
});

EM_JS(void, noggin_audio_stop, (double voice), {
  var audio = Module['audio'];
  if (!audio) return;
  var v = audio.voices.get(voice);
  if (v) { audio.fadeOut(v); audio.voices.delete(voice); }
});

EM_JS(void, noggin_audio_voice_volume, (double voice, float volume), {
  var audio = Module['audio'];
  var v = audio && audio.voices.get(voice);
  if (v) audio.glide(v.gain.gain, volume);
});

EM_JS(void, noggin_audio_volume, (float volume), {
  var audio = Module['audio'];
  if (audio) audio.glide(audio.master.gain, volume);
});

class WebAudioSink final : public AudioSink {
 public:
  void play(uint64_t voice, const ClipPtr& clip, float volume, bool loop) override {
    if (!clip) return;
    later_.erase(voice);
    // A clip made in pieces that is not whole yet starts when it is (made a piece at a time
    // after each frame), rather than being made all at once in this frame.
    if (clip->in_pieces() && !clip->ready()) {
      noggin_audio_stop(double(voice));
      later_[voice] = {clip, volume, loop};
      waiting_.push_front(clip);
      return;
    }
    start(voice, clip, volume, loop);
  }
  void stop(uint64_t voice) override {
    later_.erase(voice);
    noggin_audio_stop(double(voice));
  }
  void set_voice_volume(uint64_t voice, float volume) override {
    if (auto it = later_.find(voice); it != later_.end()) it->second.volume = volume;
    noggin_audio_voice_volume(double(voice), volume);
  }
  void set_master_volume(float volume) override { noggin_audio_volume(volume); }
  // The page has no helper thread: clips asked for ahead are made after each frame put on the
  // canvas (the menu's tune first), so that none is made in the middle of play: a clip made in
  // pieces a few milliseconds' worth at a time, any other whole.
  void prepare(const ClipPtr& clip) override {
    if (clip && !clip->ready()) waiting_.push_back(clip);
  }
  void make_one() {
    const double until = emscripten_get_now() + 4.0;
    while (!waiting_.empty()) {
      const ClipPtr& c = waiting_.front();
      if (c->ready()) {
        waiting_.pop_front();
        continue;
      }
      if (!c->in_pieces()) {
        c->samples();
        waiting_.pop_front();
        break;
      }
      while (!c->make_piece() && emscripten_get_now() < until) {
      }
      if (!c->ready()) break;
      waiting_.pop_front();
      break;
    }
    for (auto it = later_.begin(); it != later_.end();) {
      if (it->second.clip->ready()) {
        Later l = std::move(it->second);
        uint64_t voice = it->first;
        it = later_.erase(it);
        start(voice, l.clip, l.volume, l.loop);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Later {
    ClipPtr clip;
    float volume = 1;
    bool loop = false;
  };
  void start(uint64_t voice, const ClipPtr& clip, float volume, bool loop) {
    if (uploaded_.insert(clip->id).second)
      noggin_audio_clip(double(clip->id), clip->samples().data(), int(clip->samples().size()),
                        clip->sample_rate);
    noggin_audio_play(double(voice), double(clip->id), volume, loop ? 1 : 0);
  }

  std::unordered_set<uint64_t> uploaded_;
  std::unordered_map<uint64_t, Later> later_;
  std::deque<ClipPtr> waiting_;
};

// ---- events

namespace {

Key key_of(const char* code) {
  struct Name {
    const char* code;
    Key key;
  };
  static const Name names[] = {
      {"KeyA", Key::A},         {"KeyD", Key::D},         {"KeyI", Key::I},
      {"KeyJ", Key::J},         {"KeyK", Key::K},         {"KeyL", Key::L},
      {"KeyM", Key::M},         {"KeyP", Key::P},         {"KeyR", Key::R},
      {"KeyS", Key::S},         {"KeyW", Key::W},
      {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down}, {"Space", Key::Space},    {"Escape", Key::Escape},
      {"Enter", Key::Return},   {"F11", Key::F11},        {"Tab", Key::Tab},
      {"Comma", Key::Comma},    {"Period", Key::Period},  {"Slash", Key::Slash},
      {"Semicolon", Key::Semicolon}, {"Quote", Key::Apostrophe},
  };
  for (const Name& n : names)
    if (std::strcmp(n.code, code) == 0) return n.key;
  return Key::Unknown;
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* p = static_cast<WebPlatform*>(user);
  PointerPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerPhase::Down
                       : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerPhase::Move
                                                            : PointerPhase::Up;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    p->pending().pointers.push_back(
        {phase, int64_t(t.identifier), p->to_frame(double(t.targetX), double(t.targetY))});
  }
  // No mouse events made up from the touches, no scrolling or zooming of the page.
  return EM_TRUE;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* p = static_cast<WebPlatform*>(user);
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && !(e->buttons & 1)) return EM_FALSE;
  PointerPhase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerPhase::Down
                       : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
  p->pending().pointers.push_back(
      {phase, -1, p->to_frame(double(e->targetX), double(e->targetY))});
  return EM_TRUE;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* p = static_cast<WebPlatform*>(user);
  Key k = key_of(e->code);
  if (k == Key::Unknown) return EM_FALSE;
  p->pending().keys.push_back({k, type == EMSCRIPTEN_EVENT_KEYDOWN, bool(e->repeat), bool(e->altKey)});
  return EM_TRUE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  // A hidden page is as a window that lost the focus: the match pauses, at once.
  if (e->hidden) static_cast<WebPlatform*>(user)->page_hidden();
  return EM_FALSE;
}

EM_BOOL on_resize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<WebPlatform*>(user)->page_resized();
  return EM_FALSE;
}

// Hands the canvas's touches and mouse and the window's keys, size and visibility to `p`, or
// with null takes them back.
void listen_to_page(const char* c, WebPlatform* p) {
  void* u = p;
  const bool on = p != nullptr;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_touchstart_callback(c, u, EM_FALSE, on ? on_touch : nullptr);
  emscripten_set_touchmove_callback(c, u, EM_FALSE, on ? on_touch : nullptr);
  emscripten_set_touchend_callback(c, u, EM_FALSE, on ? on_touch : nullptr);
  emscripten_set_touchcancel_callback(c, u, EM_FALSE, on ? on_touch : nullptr);
  emscripten_set_mousedown_callback(c, u, EM_FALSE, on ? on_mouse : nullptr);
  emscripten_set_mousemove_callback(c, u, EM_FALSE, on ? on_mouse : nullptr);
  emscripten_set_mouseup_callback(c, u, EM_FALSE, on ? on_mouse : nullptr);
  emscripten_set_keydown_callback(window, u, EM_FALSE, on ? on_key : nullptr);
  emscripten_set_keyup_callback(window, u, EM_FALSE, on ? on_key : nullptr);
  emscripten_set_visibilitychange_callback(u, EM_FALSE, on ? on_visibility : nullptr);
  emscripten_set_resize_callback(window, u, EM_FALSE, on ? on_resize : nullptr);
}

}  // namespace

// ---- the platform


std::unique_ptr<WebPlatform> WebPlatform::create(const std::string& canvas, std::string* error) {
  std::unique_ptr<WebPlatform> p(new WebPlatform());
  p->canvas_ = canvas;
  p->fit_canvas();
  if (p->width_ <= 0 || p->height_ <= 0) {
    if (error) *error = "no canvas " + canvas + " with a size to draw on";
    return nullptr;
  }
  p->frame_ = p->make_frame(error);
  if (!p->frame_) return nullptr;
  p->audio_ = std::make_unique<WebAudioSink>();
  p->gl_ = noggin_gl_start() != 0;
  listen_to_page(p->canvas_.c_str(), p.get());
  return p;
}

WebPlatform::~WebPlatform() {
  listen_to_page(canvas_.c_str(), nullptr);
}

bool WebPlatform::fit_canvas() {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &css_w, &css_h);
  ratio_ = emscripten_get_device_pixel_ratio();
  if (!(ratio_ > 0)) ratio_ = 1;
  int w = int(std::lround(css_w * ratio_)), h = int(std::lround(css_h * ratio_));
  if (fixed_width_ > 0) {
    w = fixed_width_;
    h = fixed_height_;
  }
  if (w == width_ && h == height_) return false;
  width_ = w;
  height_ = h;
  // A canvas given a size is cleared: the next frame is put on it whole.
  put_whole_ = true;
  if (w > 0 && h > 0) emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
  return true;
}

std::unique_ptr<SdlFrame> WebPlatform::make_frame(std::string* error) const {
  std::unique_ptr<SdlFrame> f = SdlFrame::create(width_, height_, error);
  // A phone's browser gives a page far less memory than a desktop has: pictures copied at the
  // size they are drawn are kept up to two frames' worth of pixels (the whole of what one
  // screen shows, with room for a scene's change), not the desktop's fixed allowance.
  if (f) {
    size_t frame_pixels = size_t(width_) * size_t(height_);
    f->drawer().textures().set_scaled_budget(
        std::max(SdlTextureCache::kLargestScaled, std::min(2 * frame_pixels, SdlTextureCache::kScaledBudget)));
  }
  return f;
}

Vec2 WebPlatform::to_frame(double css_x, double css_y) const {
  return {float(css_x * ratio_), float(double(height_) - css_y * ratio_)};
}

void WebPlatform::poll(Input& input) {
  for (const PointerInput& p : pending_.pointers) input.push_pointer(p.phase, p.id, p.position);
  for (const KeyEvent& k : pending_.keys) input.push_key(k.key, k.down, k.repeat, k.alt);
  if (pending_.focus_lost) input.push_focus_lost();
  pending_ = {};
  if (fixed_width_ == 0) {
    double insets[4] = {0, 0, 0, 0};
    noggin_safe_insets(insets);
    // The layout keeps the controls and the HUD inside them (device pixels, as the frame's).
    const float k = float(ratio_);
    set_safe_area({float(insets[0]) * k, float(insets[1]) * k, float(insets[2]) * k,
                   float(insets[3]) * k});
  }
  // A turned phone or a resized window: the next frame is drawn at the new size.
  constexpr int kPollsBetweenMeasures = 60;
  if (!resized_ && ++polls_unmeasured_ < kPollsBetweenMeasures) return;
  resized_ = false;
  polls_unmeasured_ = 0;
  if (fit_canvas() && width_ > 0 && height_ > 0) {
    std::string error;
    std::unique_ptr<SdlFrame> f = make_frame(&error);
    if (f) frame_ = std::move(f);
  }
}

Vec2 WebPlatform::frame_size() const {
  if (!frame_) return {float(width_), float(height_)};
  return {float(frame_->width()), float(frame_->height())};
}

int64_t WebPlatform::now_ns() const { return int64_t(emscripten_get_now() * 1e6); }

void WebPlatform::present(Scene& scene) {
  if (!frame_) return;
  double start = emscripten_get_now();
  frame_->draw(scene);
  int w = frame_->width(), h = frame_->height();
  if (scene.name() != scene_shown_) {
    scene_shown_ = scene.name();
    noggin_scene_shown(scene_shown_.c_str());
  }
  if (gl_) {
    boxes_.clear();
    for (const PixelRect& c : frame_->changed()) {
      PixelRect r = c.intersect({0, 0, w, h});
      if (!r.empty()) boxes_.insert(boxes_.end(), {r.x0, r.y0, r.width(), r.height()});
    }
    noggin_gl_put(reinterpret_cast<const uint8_t*>(frame_->pixels()), frame_->stride(), w, h,
                  boxes_.data(), int(boxes_.size() / 4), emscripten_get_now() - start);
    if (audio_) audio_->make_one();
    return;
  }
  // The canvas and the copy in memory are brought up to date only where the frame changed,
  // unless the canvas was cleared (a new size) or there is no copy of the frame before.
  size_t n = size_t(w) * size_t(h);
  bool whole = put_whole_ || rgba_.size() != n;
  rgba_.resize(n);
  frame_->copy_rgba(rgba_.data(), !whole);
  boxes_.clear();
  if (whole) {
    boxes_.insert(boxes_.end(), {0, 0, w, h});
  } else {
    for (const PixelRect& c : frame_->changed()) {
      PixelRect r = c.intersect({0, 0, w, h});
      if (!r.empty()) boxes_.insert(boxes_.end(), {r.x0, r.y0, r.width(), r.height()});
    }
  }
  put_whole_ = false;
  noggin_put_frame(reinterpret_cast<const uint8_t*>(rgba_.data()), w, h, boxes_.data(),
                   int(boxes_.size() / 4), emscripten_get_now() - start);
  if (audio_) audio_->make_one();
}

AudioSink* WebPlatform::audio_sink() { return audio_.get(); }

void WebPlatform::page_hidden() {
  pending_.focus_lost = true;
  if (on_hidden_) on_hidden_();
}

void WebPlatform::rumble(float, int ms) { noggin_vibrate(ms); }

std::string WebPlatform::link_base() const {
  std::string out(size_t(noggin_page_text_length(0)), '\0');
  noggin_page_text(0, out.data(), int(out.size()) + 1);
  return out;
}

bool WebPlatform::share_link(const std::string& link) {
  noggin_share(link.c_str());
  return true;
}

bool WebPlatform::share_refused(const std::string& why) {
  noggin_share_refused(why.c_str());
  return true;
}

void WebPlatform::set_fixed_frame(int width, int height) {
  if (width <= 0 || height <= 0) return;
  fixed_width_ = width;
  fixed_height_ = height;
  noggin_canvas_contain();
  if (fit_canvas()) {
    std::string error;
    if (std::unique_ptr<SdlFrame> f = make_frame(&error)) frame_ = std::move(f);
  }
}

// The goal's link the page was opened at ("#r=..."), or empty.
std::string page_shared_link() {
  std::string out(size_t(noggin_page_text_length(1)), '\0');
  if (!out.empty()) noggin_page_text(1, out.data(), int(out.size()) + 1);
  return out;
}

bool WebPlatform::save_screenshot(const std::string&) { return false; }

void WebPlatform::set_keep_awake(bool on) {
  if (on == keep_awake_) return;
  keep_awake_ = on;
  noggin_keep_awake(on ? 1 : 0);
}

}  // namespace engine
