#include "app/standins.h"

#include "app/autopilot.h"

namespace app {

std::string_view style_name(Style s) {
  switch (s) {
    case Style::autopilot: return "autopilot";
    case Style::chaser: return "chaser";
    case Style::keeper: return "keeper";
    case Style::novice: return "novice";
  }
  return "autopilot";
}

std::optional<Style> style_by_name(std::string_view name) {
  for (Style s : kStyles)
    if (style_name(s) == name) return s;
  return std::nullopt;
}

std::string style_names() {
  std::string out;
  for (Style s : kStyles) {
    if (!out.empty()) out += ", ";
    out += style_name(s);
  }
  return out;
}

AutopilotSkill skill_for(Style style, int reaction_frames) {
  AutopilotSkill k;
  k.style = style;
  switch (style) {
    case Style::autopilot:
      break;
    case Style::chaser:
      // Straight at the ball, barely looking ahead; everything at hand gets hit.
      k.lead = 0.05f;
      k.stand_behind = 0.45f;
      k.aim_error = 0.2f;
      k.combo_chance = 0.9f;
      k.kickup_chance = 0.5f;
      break;
    case Style::keeper:
      // Stays home, clears what comes, and counters with the combo when it has the ball.
      k.combo_chance = 0.85f;
      k.kickup_chance = 0.4f;
      k.kickup_reach = 6;  // a clearance lifted over a bot coming at it
      break;
    case Style::novice:
      // Later than its reaction time says and unsteady with it; it misreads how a ball falls,
      // stands off its spot, hits the wrong button now and then and stops to think.
      k.reaction_jitter = 5;
      k.late_frames = 1;
      k.lead = 0;
      k.aim_error = 0.45f;
      k.combo_chance = 0.4f;
      k.kickup_chance = 0.25f;
      k.flight_error = 0.3f;
      k.wrong_button = 0.12f;
      k.pause_chance = 0.12f;
      break;
  }
  if (reaction_frames >= 0) k.reaction_frames = reaction_frames;
  return k;
}

}  // namespace app
