/*
 * The stored setting is read afresh for each buzz and each picture, with no copy kept here.
 */
#include "match/haptics.h"

#include "engine/engine.h"
#include "match/match_options.h"

namespace {
constexpr float kFeelStrength = 0.6f;
constexpr int kFeelMs = 60;
}  // namespace

bool haptics_on() { return engine::engine().settings().get_int(keys::Haptics, 1) != 0; }

void buzz(float strength, int ms) {
  engine::Engine& e = engine::engine();
  if (e.rerunning() || !haptics_on()) return;
  e.trace().emit("buzz", {{"ms", ms}});
  e.platform().rumble(strength, ms);
}

void HapticsToggle::toggle() {
  const bool on = !haptics_on();
  engine::engine().settings().set_int(keys::Haptics, on ? 1 : 0);
  if (tapSfx) engine::play_voice(object().get_component<engine::SoundSource>(), tapSfx);
  // The new choice is already stored here, which matters because buzz() reads the setting again
  // and would stay silent on the old 0.
  if (on) buzz(kFeelStrength, kFeelMs);
  show();
}

void HapticsToggle::show() {
  if (icon) icon->sprite = haptics_on() ? buzzOn : buzzOff;
}
