// The game's own scenes on a headless SDL platform of a phone's or a tablet's size, drawn as a
// player sees them, with the stored settings in a temporary folder. NOGGIN_SHOTS=folder keeps
// a PNG of every frame a test names.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/draw/sdl_draw.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

struct ScreenSize {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The sizes the layout is made for: a tall phone (2340 x 1080, 19.5:9), 16:9, 16:10 and 4:3.
inline const std::vector<ScreenSize> kScreens{{2340, 1080}, {1920, 1080}, {1280, 800}, {1024, 768}};

struct Screen {
  explicit Screen(ScreenSize size, std::vector<std::pair<std::string, int>> stored = {},
                  uint64_t seed = 7)
      : size(size) {
    engine::SdlOptions o;
    o.headless = true;
    o.width = size.width;
    o.height = size.height;
    std::string error;
    platform = engine::SdlPlatform::create(o, &error);
    EXPECT_NE(platform, nullptr) << error;
    engine::EngineConfig c;
    c.settings_path = dir.file("settings.ini");
    c.seed = seed;
    eng = std::make_unique<engine::Engine>(c, platform.get());
    eng->log().set_echo(false);
    eng->trace().set_capture(true);
    for (auto& [k, v] : stored) eng->settings().set_int(k, v);
    scenes::register_all(*eng);
  }
  ~Screen() {
    eng.reset();
    platform.reset();
  }

  void load(const char* scene) { eng->load_scene(scene); }
  void frames(int n) { eng->run_frames(n); }
  engine::Scene& scene() { return eng->scene(); }
  engine::SdlDrawer& drawer() { return platform->drawer(); }
  // Draws the scene as it is now and reads it back; `times` > 1 lets pictures settle into the
  // copies a steady frame is drawn from.
  engine::Image draw(int times = 1) {
    for (int i = 0; i < times; ++i) platform->present(eng->scene());
    return platform->last_frame();
  }
  void shot(const std::string& name) {
    const char* folder = std::getenv("NOGGIN_SHOTS");
    engine::Image image = draw(3);
    if (folder && *folder)
      engine::save_png(image, std::string(folder) + "/" + name + "_" + size.name() + ".png");
  }
  // By name, shown or hidden; null when there is none.
  engine::Object* find(const std::string& name) {
    for (engine::Object* r : eng->scene().roots()) {
      if (r->name() == name) return r;
      if (engine::Object* o = r->find_descendant(name)) return o;
    }
    return nullptr;
  }
  engine::Object& get(const std::string& name) {
    engine::Object* o = find(name);
    if (!o) {
      ADD_FAILURE() << "no " << name;
      std::abort();
    }
    return *o;
  }
  // A tap as a finger makes it, taken up at the next frame.
  void tap(engine::Object& o) {
    engine::Vec2 c = engine::screen_rect(o).center();
    eng->input().push_pointer(engine::PointerPhase::Down, 7, c);
    frames(1);
    eng->input().push_pointer(engine::PointerPhase::Up, 7, c);
    frames(1);
  }

  // The Game scene loaded and its tutorial card tapped away: the match counts down to its kick-off.
  void start_match() {
    load(scenes::kGame);
    frames(1);
    tap(get("TutorialDismiss"));
  }

  ScreenSize size;
  test_support::TempDir dir;
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<engine::Engine> eng;
};
