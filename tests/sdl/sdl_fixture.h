// A headless SDL platform under a real engine, with its settings file in a temporary folder,
// and helpers to make small pictures and to read the drawn frame.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/draw/sdl_draw.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui.h"

inline std::filesystem::path temp_folder(const std::string& tag) {
  static int n = 0;
  auto d = std::filesystem::temp_directory_path() /
           ("noggin-sdl-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  std::filesystem::create_directories(d);
  return d;
}

struct SdlRig {
  explicit SdlRig(engine::Vec2 frame = {320, 180}) : dir(temp_folder("rig")) {
    engine::SdlOptions o;
    o.headless = true;
    o.width = int(frame.x);
    o.height = int(frame.y);
    std::string error;
    platform = engine::SdlPlatform::create(o, &error);
    EXPECT_NE(platform, nullptr) << error;
    engine::EngineConfig c;
    c.settings_path = dir / "settings.ini";
    eng = std::make_unique<engine::Engine>(c, platform.get());
    eng->log().set_echo(false);
  }
  ~SdlRig() {
    eng.reset();
    platform.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  engine::Scene& load(std::function<void(engine::Scene&)> build) {
    eng->register_scene("T", std::move(build));
    eng->load_scene("T");
    return eng->scene();
  }
  void frames(int n) { eng->run_frames(n); }
  // Draws the scene as it is now and reads the frame back.
  engine::Image draw() {
    platform->present(eng->scene());
    return platform->last_frame();
  }
  engine::SdlDrawer& drawer() { return platform->drawer(); }
  // Draws the scene as it is now on as many frames as pictures need to be drawn as copies.
  engine::Image draw_steady() {
    for (int i = 1; i < engine::SdlTextureCache::kSteadyFrames; ++i) draw();
    return draw();
  }

  std::filesystem::path dir;
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<engine::Engine> eng;
};

// The ways the drawer can put pictures down headless: SDL's triangles, SDL's plain copies of
// pictures made at their drawn size, and its own compositing of those copies (the default,
// drawn from the backdrop layer once things have settled). Copies come once a size has been
// drawn on a few frames running (draw_steady below).
struct DrawWay {
  const char* name;
  bool copies;
  bool own;
};
inline constexpr DrawWay kDrawWays[] = {
    {"triangles", false, false}, {"SDL copies", true, false}, {"own compositing", true, true}};
inline void use_way(engine::SdlDrawer& d, const DrawWay& w) {
  d.set_copy_path(w.copies);
  d.set_own_drawing(w.own);
}

// The pixel at (x, y) counted from the bottom-left corner, y upward, as the game's screen
// coordinates are.
inline engine::Rgba pixel(const engine::Image& img, int x, int y) {
  return img.at(x, img.height - 1 - y);
}

inline int difference(engine::Rgba a, engine::Rgba b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline ::testing::AssertionResult looks(engine::Rgba got, engine::Rgba want, int tol = 8) {
  if (difference(got, want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ") want ("
         << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

inline constexpr engine::Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

inline engine::TexturePtr solid(engine::Rgba c, int w = 8, int h = 8) {
  return engine::Texture::from_image("solid", engine::Image(w, h, c));
}

// Four colours, one a quarter: red top-left, green top-right, blue bottom-left, yellow
// bottom-right (rows run from the top of the picture down).
inline engine::TexturePtr quadrants(int n = 16) {
  engine::Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool right = x >= n / 2, bottom = y >= n / 2;
      img.at(x, y) = bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
    }
  return engine::Texture::from_image("quadrants", img);
}

// A camera of orthographic size 5 at the origin: on a 320 x 180 frame, 18 pixels a unit.
inline engine::Camera& add_camera(engine::Scene& s, engine::Color background = {0, 0, 0, 1}) {
  engine::Object& o = s.create("Main Camera");
  o.set_tag("MainCamera");
  o.transform().set_position({0, 0, -10});
  auto& c = o.add_component<engine::Camera>();
  c.orthographic_size = 5;
  c.background = background;
  return c;
}

inline engine::Renderer& add_quad(engine::Scene& s, engine::TexturePtr t, engine::Vec3 at,
                                  engine::Vec2 size, int order = 0) {
  engine::Object& o = s.create("Quad");
  o.transform().set_position(at);
  auto& r = o.add_component<engine::Renderer>();
  r.shared_material = engine::make_material("m", std::move(t));
  r.size = size;
  r.sorting_order = order;
  return r;
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};
