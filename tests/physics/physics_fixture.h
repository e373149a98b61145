// A running engine whose frames each last exactly one physics step, and small builders for the
// objects the game's physics is made of.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

namespace phys_test {

using engine::Object;
using engine::Scene;
using engine::Vec3;

struct World {
  World() { eng.log().set_echo(false); }
  // Registers the builder under a fixed name and loads it at once, so the objects exist when this
  // returns.
  Scene& load(std::function<void(Scene&)> build) {
    eng.register_scene("T", std::move(build));
    eng.load_scene("T");
    return eng.scene();
  }
  // n frames of one physics step each (0.02 s).
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      // The length is set before each frame. At 1/50 s it equals the physics step, so a frame
      // never runs zero steps or two.
      eng.set_next_frame_ticks(engine::Time::kTicksPerSecond / 50);
      eng.run_frame();
    }
  }
  uint64_t step_count() { return eng.scene().physics().steps(); }
  // Throws on an unknown name, so the failing test reports which object it lacked. To check that
  // an object is gone, use eng.scene().find, which returns null.
  Object& find(const std::string& name) {
    Object* o = eng.scene().find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  // The named object must have a RigidBody of its own; a body on its parent does not count.
  engine::RigidBody& body(const std::string& name) {
    return *find(name).get_component<engine::RigidBody>();
  }
  engine::Engine eng;
};

// Writes "<object>: <event> <other>" lines, with the physics step at which they came.
struct Journal {
  struct Line {
    uint64_t step;
    std::string text;
  };
  std::vector<Line> lines;
  // Compares whole lines, so the text must name both objects and the event exactly.
  int count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines) n += l.text == text;
    return n;
  }
  uint64_t step_of(const std::string& text) const {
    for (auto& l : lines)
      if (l.text == text) return l.step;
    // No such line: the largest value, later than any real step.
    return ~uint64_t(0);
  }
};

struct Listener : engine::ComponentOf<Listener> {
  // Not owned. listen sets it right after adding the component, and the journal must outlive the
  // scene.
  Journal* journal = nullptr;
  // Written from this object's side, so a touch between two listening objects gives two lines.
  void note(const char* what, Object& other) {
    journal->lines.push_back({scene().physics().steps(),
                              object().name() + ": " + what + " " + other.name()});
  }
  void on_collision_enter(Object& other) override { note("hit", other); }
  void on_trigger_enter(Object& other) override { note("in", other); }
  void on_trigger_exit(Object& other) override { note("out", other); }
};

inline Listener& listen(Object& o, Journal& j) {
  auto& l = o.add_component<Listener>();
  l.journal = &j;
  return l;
}

// pos is in world space even with a parent; callers that want an offset set the local position
// afterwards. Having no body of its own, the box is fixed, or becomes part of the body above it.
inline Object& box(Scene& s, const std::string& name, Vec3 pos, Vec3 size,
                   Object* parent = nullptr) {
  Object& o = s.create(name, parent);
  o.transform().set_position(pos);
  o.add_component<engine::BoxCollider>().size = size;
  return o;
}

inline Object& volume(Scene& s, const std::string& name, Vec3 pos, Vec3 size,
                      Object* parent = nullptr) {
  Object& o = box(s, name, pos, size, parent);
  // A trigger lets bodies pass and reports "in" and "out" where a solid box reports "hit".
  o.get_component<engine::BoxCollider>()->is_trigger = true;
  return o;
}

// Returns the body, not the object; object() leads back to it.
inline engine::RigidBody& ball(Scene& s, const std::string& name, Vec3 pos, float radius = 0.3f,
                               float mass = 1) {
  Object& o = s.create(name);
  o.transform().set_position(pos);
  o.add_component<engine::SphereCollider>().radius = radius;
  auto& rb = o.add_component<engine::RigidBody>();
  rb.set_mass(mass);
  return rb;
}

// A floor whose top is at y = 0.
inline Object& floor(Scene& s, float width = 40) {
  // The centre is at -0.5 and the height is 1, so the top is at -0.5 + 0.5 = 0.
  return box(s, "Floor", {0, -0.5f, 0}, {width, 1, 1});
}

}  // namespace phys_test
