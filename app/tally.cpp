#include "app/tally.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"

namespace app {

namespace {

engine::Object* shown(const engine::Ref<engine::Object>& r) {
  engine::Object* o = r.get();
  return o && o->active_in_hierarchy() ? o : nullptr;
}

int score_of(const engine::Ref<engine::Object>& r) {
  engine::Object* o = r.get();
  if (!o) return 0;
  auto* t = o->get_component_in_children<engine::UIText>(true);
  if (!t) return 0;
  try {
    return std::stoi(t->text);
  } catch (...) {
    return 0;
  }
}

}  // namespace

void MatchTally::observe(engine::Engine& e) {
  if (!e.has_active_scene()) return;
  engine::Scene& s = e.scene();
  // A new scene (told by the engine's load count: a reloaded scene can sit at the old one's
  // address), or the same scene built again by an instant replay, which keeps the count but
  // whose objects are all new: the panel found before is gone.
  const bool new_scene = e.scene_loads() != scene_seen_;
  if (new_scene || (had_panel_ && !end_panel_.get())) {
    scene_seen_ = e.scene_loads();
    if (new_scene) counted_ = false;
    end_panel_ = s.find_any("EndOfMatchPanel");
    win_panel_ = s.find_any("WinPanel");
    player_score_ = s.find_any("PlayerScore");
    enemy_score_ = s.find_any("EnemyScore");
    had_panel_ = end_panel_.get() != nullptr;
  }
  if (counted_ || s.name() != "Game" || !shown(end_panel_)) return;
  counted_ = true;
  ++matches;
  (shown(win_panel_) ? wins : losses) += 1;
  goals_for += score_of(player_score_);
  goals_against += score_of(enemy_score_);
}

void MatchTally::emit_summary(engine::Engine& e) const {
  e.trace().emit("summary", {{"matches", matches},
                             {"wins", wins},
                             {"losses", losses},
                             {"goals_for", goals_for},
                             {"goals_against", goals_against},
                             {"frames", e.time().frame()}});
}

}  // namespace app
