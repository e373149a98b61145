// Cost of drawing a frame with the SDL backend's software renderer at 1280x720, headless: frames
// of the Game scene beside a frame that only clears and presents. Target: a Game frame in play
// costs at most four times the empty one.
//
// The Game frames are the real scene. "In play" is after the tutorial card has been tapped away
// and the kick-off is over; the scene then goes on playing between the measured frames (those
// steps are not timed), so that what a frame may keep from the one before is what a real match
// lets it keep. NOGGIN_BENCH_SHOT=folder keeps a picture of each benchmark's last frame there.
#if NOGGIN_HAS_SDL

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/draw/sdl_draw.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui.h"
#include "scenes/scenes.h"

namespace {

using namespace engine;

// An empty scene: only the camera, whose colour the frame is cleared to.
void build_empty(Scene& s) {
  Object& cam_obj = s.create("Main Camera");
  cam_obj.set_tag("MainCamera");
  cam_obj.add_component<Camera>();
}

// What is on the screen when the measuring starts.
enum class Moment { TutorialCard, InPlay, Paused };

// Frames from the tap on the tutorial card to the measured ones: the countdown and the kick-off
// are over, the HUD has grown into place and the ball is in play.
constexpr int kFramesIntoPlay = 300;

// Frames drawn before measuring: the first ones prepare the pictures (painted, uploaded and made
// at the size they are drawn, a one-time cost of some tens of milliseconds at a scene's start)
// and let the backdrop settle.
constexpr int kWarmUpFrames = 30;

// A Game frame's iterations: each is a frame of play, so this is 20 s of the match (it lasts a
// minute): the measured frames never reach the final whistle.
constexpr int kPlayFrames = 1200;

void tap(Engine& e, const char* name) {
  Object* o = e.scene().find(name);
  if (!o) return;
  Vec2 c = screen_rect(*o).center();
  e.input().push_pointer(PointerPhase::Down, 7, c);
  e.input().push_pointer(PointerPhase::Up, 7, c);
}

struct Rig {
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<Engine> engine;

  // The drawer as the game has it on this platform: its own compositing, from the backdrop.
  explicit Rig(int width = 1280, int height = 720) {
    SdlOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    std::string error;
    platform = SdlPlatform::create(o, &error);
    if (!platform) return;
    engine = std::make_unique<Engine>(EngineConfig{}, platform.get());
    engine->log().set_echo(false);
    engine->set_drawing(false);  // the scene advances undrawn; the benchmark draws
  }
  explicit operator bool() const { return platform != nullptr; }

  void empty() {
    engine->register_scene("Empty", build_empty);
    engine->load_scene("Empty");
    engine->run_frames(1);
  }

  void game(Moment m) {
    scenes::register_all(*engine);
    engine->load_scene(scenes::kGame);
    engine->run_frames(2);
    if (m == Moment::TutorialCard) return;
    tap(*engine, "TutorialDismiss");
    engine->run_frames(kFramesIntoPlay);
    if (m == Moment::Paused) {
      tap(*engine, "PauseButton");
      engine->run_frames(2);
    }
  }

  // One frame of the scene, undrawn, outside the measured time.
  void step(benchmark::State& state) {
    state.PauseTiming();
    engine->run_frame();
    state.ResumeTiming();
  }

  void present() { engine->present_now(); }

  // Frames of the scene, each drawn, before the measured ones.
  void warm_up() {
    for (int i = 0; i < kWarmUpFrames; ++i) {
      engine->run_frame();
      present();
    }
  }

  void report(benchmark::State& state, const char* shot_name) {
    const SdlDrawer::Stats& st = platform->drawer().stats();
    state.counters["world"] = st.world_items;
    state.counters["ui"] = st.ui_items;
    state.counters["copies"] = st.copies;
    state.counters["batches"] = st.geometry_calls;
    state.counters["layered"] = st.layered;
    if (const char* folder = std::getenv("NOGGIN_BENCH_SHOT"))
      platform->save_screenshot(std::string(folder) + "/" + shot_name + ".png");
  }
};

// A frame that is only cleared (by SDL) and presented.
void BM_DrawEmptyFrame(benchmark::State& state) {
  Rig rig;
  if (!rig) return state.SkipWithError("no SDL renderer");
  rig.empty();
  for (auto _ : state) rig.platform->present_empty(&rig.engine->scene());
}
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMicrosecond);

// Frames of a match in play, each after one more frame of play.
void BM_DrawGameFrame(benchmark::State& state) {
  Rig rig(int(state.range(0)), int(state.range(1)));
  if (!rig) return state.SkipWithError("no SDL renderer");
  rig.game(Moment::InPlay);
  rig.warm_up();
  int64_t restored = 0, layer = 0, rebuilt = 0;
  uint64_t made = rig.platform->drawer().textures().uploads();
  std::vector<double> times;
  times.reserve(size_t(kPlayFrames));
  for (auto _ : state) {
    rig.step(state);
    auto start = std::chrono::steady_clock::now();
    rig.present();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() -
                                                              start)
                        .count());
    const SdlDrawer::Stats& st = rig.platform->drawer().stats();
    restored += st.restored_pixels;
    layer += st.layer_pixels;
    rebuilt += st.layer_rebuilt;
  }
  rig.report(state, "game");
  // Per frame: pixels restored from the backdrop layer and composed into it again, and how
  // often the layer was composed anew in full.
  double n = double(state.iterations());
  state.counters["restored"] = double(restored) / n;
  state.counters["relayered"] = double(layer) / n;
  state.counters["rebuilds"] = double(rebuilt);
  // Pictures made (turned to a new hue, or at a new size) in a hundred frames.
  state.counters["made"] = double(rig.platform->drawer().textures().uploads() - made) * 100 / n;
  // How the frames spread: the median, the slowest one in a hundred, and the slowest (us).
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["p50"] = times[times.size() / 2];
    state.counters["p99"] = times[times.size() * 99 / 100];
    state.counters["max"] = times.back();
  }
}
// At 1280x720, and at 3840x2160 (target: no frame over 16.7 ms, pictures made anew in play too).
BENCHMARK(BM_DrawGameFrame)
    ->Args({1280, 720})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kPlayFrames);

// One frame of the match in play drawn again and again: the best case, nothing changes.
void BM_DrawGameFrameStill(benchmark::State& state) {
  Rig rig;
  if (!rig) return state.SkipWithError("no SDL renderer");
  rig.game(Moment::InPlay);
  rig.warm_up();
  for (auto _ : state) rig.present();
  rig.report(state, "still");
}
BENCHMARK(BM_DrawGameFrameStill)->Unit(benchmark::kMicrosecond);

// The first frames of the scene: the tutorial card over the waiting match.
void BM_DrawTutorialFrame(benchmark::State& state) {
  Rig rig;
  if (!rig) return state.SkipWithError("no SDL renderer");
  rig.game(Moment::TutorialCard);
  // The very first frame paints and prepares every picture shown; the next ones draw all anew
  // until the backdrop settles (ms, not part of the measured time).
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  auto t0 = std::chrono::steady_clock::now();
  rig.present();
  auto t1 = std::chrono::steady_clock::now();
  for (int i = 0; i < kWarmUpFrames; ++i) {
    rig.engine->run_frame();
    rig.present();
  }
  auto t2 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    rig.step(state);
    rig.present();
  }
  rig.report(state, "tutorial");
  state.counters["first_ms"] = ms(t0, t1);
  state.counters["next30_ms"] = ms(t1, t2);
}
BENCHMARK(BM_DrawTutorialFrame)->Unit(benchmark::kMicrosecond);

// The pause plane over a match stopped in play.
void BM_DrawPausedFrame(benchmark::State& state) {
  Rig rig;
  if (!rig) return state.SkipWithError("no SDL renderer");
  rig.game(Moment::Paused);
  rig.warm_up();
  for (auto _ : state) {
    rig.step(state);
    rig.present();
  }
  rig.report(state, "paused");
}
BENCHMARK(BM_DrawPausedFrame)->Unit(benchmark::kMicrosecond);

// Frames of the menu at a phone's landscape size (the first thing a phone player sees): the
// rays turn behind the title and the clouds drift, so every frame has something to draw anew.
void BM_DrawMenuFrame(benchmark::State& state) {
  Rig rig(int(state.range(0)), int(state.range(1)));
  if (!rig) return state.SkipWithError("no SDL renderer");
  scenes::register_all(*rig.engine);
  rig.engine->load_scene(scenes::kMenu);
  rig.engine->run_frames(2);
  rig.warm_up();
  int64_t restored = 0;
  for (auto _ : state) {
    rig.step(state);
    rig.present();
    restored += rig.platform->drawer().stats().restored_pixels;
  }
  rig.report(state, "menu");
  state.counters["restored"] = double(restored) / double(state.iterations());
}
BENCHMARK(BM_DrawMenuFrame)->Args({2340, 1080})->Unit(benchmark::kMicrosecond)->Iterations(600);

// A real window in real time: each iteration is a drawn frame, which runs as many ticks of the
// match as real time asks and waits for the display's next refresh. The drawn-frame rate is the
// display's (or what drawing at that size allows); the tick rate stays 60 a second either way.
// Arguments: the window's width and height. Needs a display as large (xvfb-run -s "-screen 0
// 3840x2160x24").
void BM_WindowFrame(benchmark::State& state) {
  SdlOptions o;
  o.audio = false;
  o.width = int(state.range(0));
  o.height = int(state.range(1));
  std::string error;
  auto platform = SdlPlatform::create(o, &error);
  if (!platform) return state.SkipWithError(("no window: " + error).c_str());
  Engine eng(EngineConfig{}, platform.get());
  eng.log().set_echo(false);
  scenes::register_all(eng);
  eng.load_scene(scenes::kGame);
  eng.run_frames(2);
  tap(eng, "TutorialDismiss");
  eng.run_frames(10);
  int64_t ticks_before = eng.time().frame();
  std::vector<double> draw_ms, present_ms;
  int64_t repeated = 0;  // frames drawn without a tick: the last picture again
  for (auto _ : state) {
    int64_t drawn = eng.drawn_frames();
    if (eng.run_drawn_frame(platform->now_ns()) == 0) ++repeated;
    if (eng.drawn_frames() > drawn) {
      draw_ms.push_back(double(platform->draw_cost_ns()) / 1e6);
      present_ms.push_back(double(platform->present_cost_ns()) / 1e6);
    }
  }
  // Drawing a frame (composing it), and drawing it and sending it to the display (the display
  // server's copy included), without the wait for the display's refresh.
  auto spread = [&](std::vector<double>& v, const std::string& name) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return;
    state.counters[name + "_p50"] = v[v.size() / 2];
    state.counters[name + "_max"] = v.back();
  };
  spread(draw_ms, "draw_ms");
  state.counters["repeated"] = double(repeated);
  spread(present_ms, "present_ms");
  state.counters["drawn_fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ticks_per_s"] =
      benchmark::Counter(double(eng.time().frame() - ticks_before), benchmark::Counter::kIsRate);
  state.SetLabel(platform->renderer_name() +
                 (platform->composes_window() ? " (our compositor)" : "") +
                 (platform->vsync() ? ", vsync" : ", paced by sleep"));
}
BENCHMARK(BM_WindowFrame)
    ->Args({1280, 720})
    ->Args({2340, 1080})  // a phone's landscape screen, as the browser version is measured
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

}  // namespace

#endif
