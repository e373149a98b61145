// A running engine with a scene built by the test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

struct EngineFixture {
  explicit EngineFixture(engine::EngineConfig config = {}) : eng(config) {
    eng.log().set_echo(false);
    eng.log().set_capture(true);
  }
  // Builds and loads a scene named "T" (or `name`) at once.
  engine::Scene& load(std::function<void(engine::Scene&)> build, const std::string& name = "T") {
    eng.register_scene(name, std::move(build));
    eng.load_scene(name);
    return eng.scene();
  }
  void frames(int n) { eng.run_frames(n); }
  engine::Engine eng;
};

// Writes what happens to a shared journal.
struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  bool has(const std::string& s) const {
    for (auto& l : lines)
      if (l == s) return true;
    return false;
  }
};
