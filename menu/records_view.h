// RecordsView: the records panel of the menu, a table of the player's records against each
// level of the bot, read from the stored settings each time the panel is shown. The column of
// the level that is chosen now stands out.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"
#include "match/match_records.h"

class RecordsView : public engine::ComponentOf<RecordsView> {
 public:
  // What each row shows, top to bottom.
  enum class Row { Wins, Losses, GoalsFor, GoalsAgainst, BestMargin, BestStreak, Count };
  static constexpr std::array<const char*, size_t(Row::Count)> kCaptions{
      "WINS", "LOSSES", "GOALS FOR", "GOALS AGAINST", "BEST WIN BY", "LONGEST RUN"};

  // One label per level at the head of each column, and one per row and level.
  std::array<engine::Ref<engine::UIText>, records::kLevels> heads;
  std::array<std::array<engine::Ref<engine::UIText>, records::kLevels>, size_t(Row::Count)> cells;
  engine::Color headColor{1, 1, 1, 1}, chosenColor{1, 0.886f, 0.478f, 1};

  void refresh();

  void awake() override { refresh(); }
  void on_enable() override { refresh(); }
};
