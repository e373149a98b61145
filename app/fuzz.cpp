#include <cmath>

#include "app/autopilot.h"
#include "engine/engine.h"

namespace app {

void Fuzzer::frame(engine::Engine& e) {
  if (!e.has_active_scene()) return;
  tally_.observe(e);
  engine::Random& rng = random(e);
  engine::Vec2 screen = e.screen_size();
  auto anywhere = [&] { return engine::Vec2{rng.value() * screen.x, rng.value() * screen.y}; };

  // Up to three fingers; each frame each may go down, move or come up.
  for (int f = 0; f < 3; ++f) {
    float roll = rng.value();
    if (held_[f] == 0) {
      if (roll < 0.08f) {
        held_[f] = next_id_++;
        at_[f] = anywhere();
        e.input().push_pointer(engine::PointerPhase::Down, held_[f], at_[f]);
      }
    } else if (roll < 0.10f) {
      e.input().push_pointer(engine::PointerPhase::Up, held_[f], at_[f]);
      held_[f] = 0;
    } else if (roll < 0.6f) {
      at_[f] += engine::Vec2{(rng.value() - 0.5f) * 80, (rng.value() - 0.5f) * 80};
      at_[f].x = std::fmin(std::fmax(at_[f].x, 0.0f), screen.x - 1);
      at_[f].y = std::fmin(std::fmax(at_[f].y, 0.0f), screen.y - 1);
      e.input().push_pointer(engine::PointerPhase::Move, held_[f], at_[f]);
    }
  }
  // Keys, now and then, each held for a short while.
  static const engine::Key keys[] = {engine::Key::A,     engine::Key::D,     engine::Key::W,
                                     engine::Key::J,     engine::Key::K,     engine::Key::L,
                                     engine::Key::I,     engine::Key::P,     engine::Key::Escape,
                                     engine::Key::Left,  engine::Key::Right, engine::Key::Space,
                                     engine::Key::Return, engine::Key::Up};
  if (rng.value() < 0.05f) {
    engine::Key k = keys[rng.range(0, int(std::size(keys)))];
    e.input().push_key(k, !e.input().key_held(k));
  }
}

void Fuzzer::finish(engine::Engine& e) { tally_.emit_summary(e); }

}  // namespace app
