#include "match/haptics.h"

#include "engine/engine.h"
#include "match/match_options.h"

void buzz(float strength, int ms) {
  engine::Engine& e = engine::engine();
  if (e.rerunning() || e.settings().get_int(keys::Haptics, 1) == 0) return;
  e.trace().emit("buzz", {{"ms", ms}});
  e.platform().rumble(strength, ms);
}
