#include "match/gui_start_load.h"

#include <array>

#include "engine/engine.h"
#include "engine/object.h"

void guiStartLoad::startAnimationGUI() { start_routine("startAnim", startAnim()); }

engine::Routine guiStartLoad::startAnim() {
  struct Phase {
    std::array<engine::Ref<engine::Object>, 2> elements;
    int count;
    float duration;
  };
  const std::array<Phase, 5> phases{{
      {{Timer, nullptr}, 1, TimerTimer},
      {{BackGroundGui, nullptr}, 1, BackgroundTimer},
      {{PlayerAvatar, EnemyAvatar}, 2, AvatarTimer},
      {{PlayerScore, EnemyScore}, 2, ScoreTimer},
      {{PlayerName, EnemyName}, 2, NameTimer},
  }};
  const engine::Vec3 one{1, 1, 1};
  for (const Phase& phase : phases) {
    float timer = 0;
    while (timer < phase.duration) {
      // Each frame starts from where the last one left the element, with a growing fraction,
      // so the element closes in on its full size faster and faster.
      float f = timer / phase.duration;
      for (int i = 0; i < phase.count; ++i) {
        engine::Transform& t = phase.elements[size_t(i)]->transform();
        t.set_local_scale(engine::slerp(t.local_scale(), one, f));
      }
      // A frame of a paused game adds no time; skipping it keeps the HUD where it is instead of
      // creeping on with the same fraction.
      do {
        co_await engine::wait_end_of_frame();
      } while (engine::time().delta_ticks() <= 0);
      timer += engine::time().delta_time();
    }
  }
}
