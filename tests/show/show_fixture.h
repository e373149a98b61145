// A running engine with a scene built by the test, frames of exactly 1/60 s.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"

// Owns the engine a test runs on, with its log captured and not echoed. load() registers a builder
// as scene "T" and loads it at once, so pointers the builder sets are ready on return; frames()
// then advances the clock.
struct ShowFixture {
  explicit ShowFixture(engine::EngineConfig config = {}, engine::Platform* platform = nullptr)
      : eng(config, platform) {
    eng.log().set_echo(false);
    eng.log().set_capture(true);
  }
  engine::Scene& load(std::function<void(engine::Scene&)> build) {
    eng.register_scene("T", std::move(build));
    eng.load_scene("T");
    return eng.scene();
  }
  void frames(int n) { eng.run_frames(n); }
  int64_t frame() const { return const_cast<engine::Engine&>(eng).time().frame(); }
  engine::Engine eng;
};

// Compares each axis separately; an eps of 0 asks for exact equality.
inline bool near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
         std::fabs(a.z - b.z) <= eps;
}
