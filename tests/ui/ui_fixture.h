// A running engine on a null platform of a chosen frame size, with its settings file in a
// temporary folder, and helpers to build canvases and UI rectangles.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "support/temp_dir.h"

struct UiRig {
  explicit UiRig(engine::Vec2 frame = {1920, 1080})
      : dir(temp.path()), platform(frame), eng(config(dir), &platform) {
    eng.log().set_echo(false);
  }

  engine::Scene& load(std::function<void(engine::Scene&)> build) {
    eng.register_scene("T", std::move(build));
    eng.load_scene("T");
    return eng.scene();
  }
  void frames(int n) { eng.run_frames(n); }
  void pointer(engine::PointerPhase phase, int64_t id, engine::Vec2 at) {
    eng.input().push_pointer(phase, id, at);
  }

  static engine::EngineConfig config(const std::filesystem::path& dir) {
    engine::EngineConfig c;
    c.settings_path = dir / "settings.ini";
    return c;
  }

  test_support::TempDir temp;
  std::filesystem::path dir;
  engine::NullPlatform platform;
  engine::Engine eng;
};

// A root canvas with the usual phone reference resolution, matched on height.
inline engine::Object& make_canvas(engine::Scene& s, engine::Vec2 reference = {1920, 1080},
                                   float match = 1) {
  engine::Object& o = s.create_ui("Canvas", nullptr);
  auto& c = o.add_component<engine::Canvas>();
  c.reference_resolution = reference;
  c.match_width_or_height = match;
  return o;
}

// A UI rectangle: anchors, pivot, size and position, with a plain image so that it is hit.
inline engine::Object& make_rect(engine::Scene& s, engine::Object& parent, const char* name,
                                 engine::Vec2 anchor_min, engine::Vec2 anchor_max,
                                 engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
  engine::Object& o = s.create_ui(name, &parent);
  o.transform().set_anchors(anchor_min, anchor_max);
  o.transform().set_pivot(pivot);
  o.transform().set_anchored_position(position);
  o.transform().set_size_delta(size);
  o.add_component<engine::UIImage>();
  return o;
}

inline ::testing::AssertionResult near(engine::Vec2 a, engine::Vec2 b, float tol = 1e-3f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}
