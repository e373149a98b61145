#include "app/drivers.h"

#include "app/autopilot.h"

#include "engine/engine.h"
#include "engine/ui.h"

namespace app {

// Name of the control that dismisses the tutorial card in the Game scene.
static constexpr const char* kTutorialDismiss = "TutorialDismiss";

engine::Random& Driver::random(engine::Engine& engine) {
  if (!seeded_) {
    rng_.reseed(engine.random().seed() ^ 0x9e3779b97f4a7c15ull);
    seeded_ = true;
  }
  return rng_;
}

bool tap_object(engine::Engine& engine, const char* name, int64_t pointer_id) {
  engine::Object* o = engine.scene().find(name);
  if (!o || !o->transform().is_rect()) return false;
  engine::Vec2 c = engine::screen_rect(*o).center();
  engine.input().push_pointer(engine::PointerPhase::Down, pointer_id, c);
  engine.input().push_pointer(engine::PointerPhase::Up, pointer_id, c);
  return true;
}

namespace {

// One tap on the tutorial card's dismiss control, the first time there is one; nothing else.
class IdleDriver final : public Driver {
 public:
  void frame(engine::Engine& engine) override {
    if (tapped_ || !engine.has_active_scene()) return;
    tapped_ = tap_object(engine, kTutorialDismiss, -1);
  }

 private:
  bool tapped_ = false;
};

}  // namespace

std::unique_ptr<Driver> make_driver(const Options& options) {
  if (options.idle) return std::make_unique<IdleDriver>();
  if (options.fuzz) return std::make_unique<Fuzzer>(options.matches);
  if (options.autoplay) {
    AutopilotSkill skill =
        skill_for(style_by_name(options.style).value_or(Style::autopilot), options.reaction);
    return std::make_unique<Autopilot>(options.matches, skill, options.cup);
  }
  return nullptr;
}

}  // namespace app
