// Cost of drawing a frame with the SDL backend's software renderer at 1280x720: a frame of the
// Game scene beside a frame that only clears and presents. Target: the Game frame costs at most
// four times the empty one.
//
// Until the Game scene has its pictures and its HUD, a stand-in with what it will hold is drawn:
// switch kGameScene to the real builder to measure that instead.
#if NOGGIN_HAS_SDL

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/sdl/sdl_draw.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui.h"

namespace {

using namespace engine;

// ------------------------------------------------------------------- stand-in pictures

// A soft-edged disc in `c` with a darker rim and a highlight: heads, ball, buttons.
TexturePtr disc(const char* name, int size, Rgba c) {
  return Texture::lazy(name, size, size, [c](Image& img) {
    float r = img.width / 2.0f;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        float dx = x + 0.5f - r, dy = y + 0.5f - r;
        float d = std::sqrt(dx * dx + dy * dy) / r;
        float a = std::clamp((1 - d) * r * 0.5f, 0.0f, 1.0f);
        float shade = d > 0.85f ? 0.6f : (dx + dy < -r * 0.6f ? 1.25f : 1.0f);
        auto ch = [&](uint8_t v) { return uint8_t(std::min(255.0f, v * shade)); };
        img.at(x, y) = {ch(c.r), ch(c.g), ch(c.b), uint8_t(a * c.a)};
      }
  });
}

// A rounded panel with a border: HUD frames, score backs, panels.
TexturePtr panel(const char* name, int w, int h, Rgba fill, Rgba border) {
  return Texture::lazy(name, w, h, [=](Image& img) {
    float rad = std::min(img.width, img.height) * 0.25f;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        float cx = std::clamp(x + 0.5f, rad, img.width - rad);
        float cy = std::clamp(y + 0.5f, rad, img.height - rad);
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d > rad) continue;
        bool edge = d > rad - 6 || x < 4 || y < 4 || x >= img.width - 4 || y >= img.height - 4;
        img.at(x, y) = edge ? border : fill;
      }
  });
}

// Sky over stands: an opaque full-screen backdrop.
TexturePtr backdrop() {
  return Texture::lazy("backdrop", 1024, 576, [](Image& img) {
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        bool stands = y > img.height * 0.45f;
        uint8_t n = uint8_t((x * 7 + y * 13) % 23);
        img.at(x, y) = stands ? Rgba{uint8_t(90 + n), uint8_t(60 + n), uint8_t(70 + n), 255}
                              : Rgba{110, uint8_t(170 + y / 8), 240, 255};
      }
  });
}

// Clouds that scroll sideways without end.
TexturePtr clouds() {
  auto t = Texture::lazy("clouds", 512, 128, [](Image& img) {
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        float v = std::sin(x * 0.03f) * std::sin(y * 0.05f + x * 0.01f);
        if (v > 0.2f) img.at(x, y) = {255, 255, 255, uint8_t(std::min(1.0f, v) * 200)};
      }
  });
  t->wrap = WrapMode::Repeat;
  return t;
}

TexturePtr pitch() {
  return Texture::lazy("pitch", 1024, 256, [](Image& img) {
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        bool stripe = (x / 64) % 2 == 0;
        bool line = y < 6 || (x > 508 && x < 516);
        img.at(x, y) =
            line ? Rgba{240, 240, 240, 255} : Rgba{40, uint8_t(stripe ? 150 : 135), 60, 255};
      }
  });
}

TexturePtr goal_frame() {
  return Texture::lazy("goal", 256, 512, [](Image& img) {
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        bool post = x > img.width - 20 || y < 20;
        bool net = (x + y) % 24 < 2 || (x - y + 512) % 24 < 2;
        if (post)
          img.at(x, y) = {245, 245, 245, 255};
        else if (net)
          img.at(x, y) = {230, 230, 230, 150};
      }
  });
}

TexturePtr fire() { return disc("fire", 64, {255, 140, 30, 255}); }

// ------------------------------------------------------------------- stand-in Game scene

MaterialPtr mat(const char* name, TexturePtr t, BlendMode blend = BlendMode::Alpha) {
  auto m = make_material(name, std::move(t));
  m->blend = blend;
  return m;
}

Renderer& sprite(Scene& s, const char* name, MaterialPtr m, Vec3 pos, Vec2 size, float roll = 0,
                 int order = 0) {
  Object& o = s.create(name);
  o.transform().set_position(pos);
  o.transform().set_euler_angles({0, 0, roll});
  auto& r = o.add_component<Renderer>();
  r.shared_material = std::move(m);
  r.size = size;
  r.sorting_order = order;
  return r;
}

// Moves the ball along an arc so that its trail has points when the frame is drawn.
class Arc : public ComponentOf<Arc> {
 public:
  void update() override {
    float t = float(engine::time().time());
    transform().set_position({std::sin(t * 2) * 3, -1 + std::fabs(std::cos(t * 2)) * 2.5f, 0});
  }
};

Object& ui(Scene& s, const char* name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  Object& o = s.create_ui(name, parent);
  o.transform().set_anchors(anchor, anchor);
  o.transform().set_anchored_position(pos);
  o.transform().set_size_delta(size);
  return o;
}

UIImage& image(Scene& s, const char* name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size,
               TexturePtr t) {
  auto& img = ui(s, name, parent, anchor, pos, size).add_component<UIImage>();
  img.sprite = std::move(t);
  return img;
}

UIText& label(Scene& s, const char* name, Object* parent, Vec2 anchor, Vec2 pos, const char* text,
              float size) {
  auto& t = ui(s, name, parent, anchor, pos, {400, size * 1.4f}).add_component<UIText>();
  t.text = text;
  t.font_size = size;
  return t;
}

UISlider& gauge(Scene& s, const char* name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                FillMethod method, float value, TexturePtr fill) {
  auto& g = ui(s, name, parent, anchor, pos, size).add_component<UISlider>();
  g.fill_method = method;
  g.fill = std::move(fill);
  g.set_value(value);
  return g;
}

void build_stand_in_game(Scene& s) {
  Object& cam_obj = s.create("Main Camera");
  cam_obj.set_tag("MainCamera");
  cam_obj.transform().set_position({0, 0, -10});
  cam_obj.add_component<Camera>().orthographic_size = 5;

  // The world, back to front.
  sprite(s, "Background", mat("bg", backdrop()), {0, 0, 50}, {18, 10.2f});
  auto& strip = sprite(s, "Clouds", mat("clouds", clouds()), {0, 3.2f, 40}, {18, 2.5f});
  strip.material().texture_scale = {2, 1};
  strip.material().texture_offset = {0.37f, 0};
  sprite(s, "Pitch", mat("pitch", pitch()), {0, -3.6f, 10}, {18, 3});
  auto goal = mat("goal", goal_frame());
  sprite(s, "GoalLeft", goal, {-7.6f, -1, 5}, {2, 4});
  sprite(s, "GoalRight", goal, {7.6f, -1, 5}, {-2, 4});
  auto post = mat("post", panel("post", 32, 256, {250, 250, 250, 255}, {180, 180, 180, 255}));
  sprite(s, "BorderL", post, {-8.8f, -1, 6}, {0.3f, 5});
  sprite(s, "BorderR", post, {8.8f, -1, 6}, {0.3f, 5});
  auto flag = mat("flag", disc("flag", 64, {220, 60, 60, 255}));
  for (int i = 0; i < 6; ++i)
    sprite(s, "Flag", flag, {-7.5f + i * 3, 1.6f, 30}, {0.6f, 0.6f}, float(i * 15));

  Object& ball = s.create("Ball");
  ball.add_component<Arc>();
  auto& ball_r = ball.add_component<Renderer>();
  ball_r.shared_material = mat("ball", disc("ball", 128, {250, 250, 250, 255}));
  ball_r.size = {0.7f, 0.7f};
  auto& trail = ball.add_component<TrailRenderer>();
  trail.start_width = 0.5f;
  trail.time = 0.4f;
  sprite(s, "BallShadow", mat("shadow", disc("shadow", 128, {0, 0, 0, 120})), {0, -2.2f, 1},
         {0.8f, 0.25f});

  for (int side : {-1, 1}) {
    Rgba skin = side < 0 ? Rgba{240, 190, 150, 255} : Rgba{150, 110, 80, 255};
    float x = side * 3.5f;
    sprite(s, "Head", mat("head", disc("head", 256, skin)), {x, -0.9f, 0}, {float(-side) * 2, 2},
           side * 6.0f, 10);
    sprite(s, "Shoe", mat("shoe", panel("shoe", 128, 64, {40, 40, 40, 255}, {10, 10, 10, 255})),
           {x - side * 0.3f, -2.1f, 0}, {1.1f, 0.55f}, side * 10.0f, 11);
  }
  sprite(s, "ComboGlow", mat("glow", disc("glow", 128, {255, 230, 120, 160}), BlendMode::Additive),
         {-3.5f, -0.9f, 0}, {3, 3}, 0, -4);

  Object& fx = s.create("Fire");
  fx.transform().set_position({2, 0, 0});
  auto& particles = fx.add_component<ParticleEffect>();
  particles.material = mat("fire", fire(), BlendMode::Additive);
  particles.material->set_float("_HueShift", 40);
  particles.rate = 60;
  particles.lifetime = 0.6f;
  particles.max_particles = 40;

  // The HUD and the controls.
  Object& canvas = s.create_ui("Canvas", nullptr);
  auto& cv = canvas.add_component<Canvas>();
  cv.reference_resolution = {1920, 1080};
  cv.match_width_or_height = 1;
  Object* c = &canvas;
  image(s, "HudBar", c, {0.5f, 1}, {0, -70}, {1400, 140},
        panel("hud", 700, 70, {20, 30, 60, 230}, {250, 200, 60, 255}));
  auto score_back = panel("score", 128, 96, {250, 250, 250, 255}, {30, 30, 30, 255});
  image(s, "ScoreP", c, {0.5f, 1}, {-260, -70}, {160, 110}, score_back);
  image(s, "ScoreE", c, {0.5f, 1}, {260, -70}, {160, 110}, score_back);
  auto frame = panel("frame", 96, 96, {0, 0, 0, 0}, {250, 200, 60, 255});
  for (int side : {-1, 1}) {
    image(s, "Portrait", c, {0.5f, 1}, {side * 600.0f, -70}, {110, 110},
          disc("portrait", 128, side < 0 ? Rgba{240, 190, 150, 255} : Rgba{150, 110, 80, 255}));
    image(s, "Frame", c, {0.5f, 1}, {side * 600.0f, -70}, {120, 120}, frame);
  }
  auto& clock = gauge(s, "Clock", c, {0.5f, 1}, {0, -150}, {500, 30}, FillMethod::Horizontal, 0.7f,
                      panel("clockfill", 256, 16, {250, 200, 60, 255}, {200, 150, 30, 255}));
  clock.background = panel("clockback", 256, 16, {20, 20, 20, 200}, {0, 0, 0, 255});
  label(s, "ScorePlayer", c, {0.5f, 1}, {-260, -70}, "3", 80);
  label(s, "ScoreEnemy", c, {0.5f, 1}, {260, -70}, "2", 80);
  label(s, "NamePlayer", c, {0.5f, 1}, {-420, -50}, "Ava", 40);
  label(s, "NameEnemy", c, {0.5f, 1}, {420, -50}, "Bo", 40);
  label(s, "Clock", c, {0.5f, 1}, {0, -70}, "1:24", 56);
  label(s, "Speed", c, {0, 1}, {160, -200}, "7.4 m/s", 28);
  label(s, "Hint", c, {0.5f, 0}, {0, 300}, "Hold to charge", 36);
  label(s, "Combo", c, {0.5f, 0.5f}, {0, 120}, "SUPER!", 90);
  image(s, "Pause", c, {1, 1}, {-90, -80}, {110, 110}, disc("pause", 128, {250, 250, 250, 255}));

  image(s, "Joystick", c, {0, 0}, {260, 220}, {380, 380}, disc("pad", 256, {255, 255, 255, 90}));
  Rgba colors[5] = {{80, 200, 80, 255},
                    {230, 80, 200, 255},
                    {80, 160, 240, 255},
                    {240, 170, 40, 255},
                    {240, 70, 60, 255}};
  Vec2 spots[5] = {{-150, 140}, {-330, 140}, {-510, 140}, {-330, 330}, {-150, 330}};
  auto ring = disc("ring", 192, {255, 255, 255, 140});
  for (int i = 0; i < 5; ++i) {
    Object& b = ui(s, "Button", c, {1, 0}, spots[i], {170, 170});
    b.add_component<UIImage>().sprite = disc("button", 192, colors[i]);
    b.add_component<UIButton>();
    if (i < 4) {
      auto& g = gauge(s, "Cooldown", &b, {0.5f, 0.5f}, {0, 0}, {170, 170}, FillMethod::Radial360,
                      0.25f * (i + 1), ring);
      g.background_color = {0, 0, 0, 0};
    }
  }
  image(s, "BallIcon", c, {1, 0}, {-150, 140}, {90, 90}, disc("icon", 96, {250, 250, 250, 255}));
}

// An empty scene: only the camera, so a frame is a clear and a present.
void build_empty(Scene& s) {
  Object& cam_obj = s.create("Main Camera");
  cam_obj.set_tag("MainCamera");
  cam_obj.add_component<Camera>();
}

// The scene drawn as "the Game frame". One line to change for the real one.
constexpr void (*kGameScene)(Scene&) = build_stand_in_game;

struct Rig {
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<Engine> engine;
  Rig(void (*build)(Scene&), int frames) {
    SdlOptions o;
    o.headless = true;
    std::string error;
    platform = SdlPlatform::create(o, &error);
    if (!platform) return;
    engine = std::make_unique<Engine>(EngineConfig{}, platform.get());
    engine->log().set_echo(false);
    engine->register_scene("Bench", build);
    engine->load_scene("Bench");
    engine->set_drawing(false);  // advance the scene without drawing: trails, particles
    engine->run_frames(frames);
    engine->set_drawing(true);
  }
};

void BM_DrawEmptyFrame(benchmark::State& state) {
  Rig rig(build_empty, 1);
  if (!rig.platform) return state.SkipWithError("no SDL renderer");
  for (auto _ : state) rig.platform->present(rig.engine->scene());
}
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawGameFrame(benchmark::State& state) {
  Rig rig(kGameScene, 30);
  if (!rig.platform) return state.SkipWithError("no SDL renderer");
  rig.platform->present(rig.engine->scene());  // uploads pictures and renders labels once
  for (auto _ : state) rig.platform->present(rig.engine->scene());
  const SdlDrawer::Stats& st = rig.platform->drawer().stats();
  state.counters["world"] = st.world_items;
  state.counters["ui"] = st.ui_items;
  state.counters["copies"] = st.copies;
  state.counters["batches"] = st.geometry_calls;
  // NOGGIN_BENCH_SHOT=file.png keeps a picture of the measured frame.
  if (const char* shot = std::getenv("NOGGIN_BENCH_SHOT")) rig.platform->save_screenshot(shot);
}
BENCHMARK(BM_DrawGameFrame)->Unit(benchmark::kMicrosecond);

// A real window: each iteration draws the Game frame and waits for the next one, so the time
// per iteration is the frame period (16.7 ms at 60 a second). Needs a display.
void BM_WindowFrame(benchmark::State& state) {
  SdlOptions o;
  o.audio = false;
  std::string error;
  auto platform = SdlPlatform::create(o, &error);
  if (!platform) return state.SkipWithError(("no window: " + error).c_str());
  Engine eng(EngineConfig{}, platform.get());
  eng.log().set_echo(false);
  eng.register_scene("Bench", kGameScene);
  eng.load_scene("Bench");
  eng.run_frames(10);
  for (auto _ : state) eng.run_frame();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(platform->renderer_name() + (platform->vsync() ? ", vsync" : ", paced by sleep"));
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace

#endif
