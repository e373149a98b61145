// RecordsView: the records panel of the menu, the player's records against one level of the bot
// at a time, read from the stored settings each time the panel is shown or turned to another
// level. It opens on the level chosen now, whose name then stands out; arrows either side of
// the name turn to the other levels.
#pragma once

#include <array>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/ui.h"
#include "match/match_records.h"

class RecordsView : public engine::ComponentOf<RecordsView> {
 public:
  // What each row shows, top to bottom.
  enum class Row { Wins, Losses, GoalsFor, GoalsAgainst, BestMargin, BestStreak, Count };
  static constexpr std::array<const char*, size_t(Row::Count)> kCaptions{
      "WINS", "LOSSES", "GOALS FOR", "GOALS AGAINST", "BEST WIN BY", "LONGEST RUN"};

  // The shown level's name, and one value a row.
  engine::Ref<engine::UIText> levelName;
  std::array<engine::Ref<engine::UIText>, size_t(Row::Count)> values;
  engine::Color headColor{1, 1, 1, 1}, chosenColor{1, 0.886f, 0.478f, 1};
  engine::ClipPtr tapSfx;  // on the object's sound source, when it has one

  int level() const { return level_; }
  // The next (+1) or the previous (-1) level, round from the last to the first.
  void step(int by);
  void refresh();

  void awake() override { on_enable(); }
  void on_enable() override;

 private:
  int level_ = 0;
};
