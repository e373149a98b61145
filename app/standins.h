// The human stand-ins: the styles of play that the autopilot can take on. Each plays through
// the same on-screen controls with the same reaction delay; what differs is where it stands,
// what it goes for and how well it judges the ball (autopilot.cpp plays them).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

enum class Style {
  autopilot,  // a decent player: meets the ball where it can first reach it, from its left
  chaser,     // runs at the ball and hits whatever comes
  keeper,     // holds near its own goal, clears, counters
  novice,     // late, misjudges flight, sometimes presses the wrong button, pauses
};

inline constexpr Style kStyles[] = {Style::autopilot, Style::chaser, Style::keeper,
                                    Style::novice};

std::string_view style_name(Style s);
std::optional<Style> style_by_name(std::string_view name);
// "autopilot, chaser, keeper, novice", for help texts and errors.
std::string style_names();

}  // namespace app
