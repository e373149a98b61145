// Drivers of the human side: they act only through synthetic input (pointer events on the
// on-screen controls, keys), the same path a finger or a keyboard takes.
#pragma once

#include <memory>

#include "app/options.h"
#include "engine/random.h"

namespace engine {
class Engine;
}

namespace app {

class Driver {
 public:
  virtual ~Driver() = default;
  // Called at the start of every frame, before input is taken up.
  virtual void frame(engine::Engine& engine) = 0;
  // Called once when the run ends.
  virtual void finish(engine::Engine&) {}
  // Whether the driver has done what it was asked (all its matches played).
  virtual bool done() const { return false; }

 protected:
  // The driver's own random numbers, seeded from the run's seed. The game's generator is left
  // to the game: a replay, which feeds recorded events and runs no driver, then draws the same
  // numbers as the recorded run did.
  engine::Random& random(engine::Engine& engine);

 private:
  engine::Random rng_;
  bool seeded_ = false;
};

// The driver the options ask for, or null for none.
std::unique_ptr<Driver> make_driver(const Options& options);

// Queues a tap (down and up in the same frame) at the centre of a UI object's rectangle.
// Returns false when no active object of that name exists.
bool tap_object(engine::Engine& engine, const char* name, int64_t pointer_id);

}  // namespace app
