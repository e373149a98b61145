/*
 * Opening the panel returns to the level chosen now, while a step moves from the level shown; both
 * then reload the record.
 */
#include "menu/records_view.h"

#include <string>

#include "engine/object.h"
#include "match/match_options.h"

void RecordsView::on_enable() {
  level_ = records::bot_level();
  refresh();
}

void RecordsView::step(int by) {
  // The remainder of a negative number is negative in C++, hence the second one: with 3 levels, 0
  // - 1 gives -1, then 2.
  level_ = ((level_ + by) % records::kLevels + records::kLevels) % records::kLevels;
  if (tapSfx) engine::play_voice(object().get_component<engine::SoundSource>(), tapSfx);
  refresh();
}

void RecordsView::refresh() {
  const records::Record r = records::load(level_);
  // Same order as Row, which indexes the values too.
  const int shown[size_t(Row::Count)] = {r.wins,         r.losses,     r.goalsFor,
                                         r.goalsAgainst, r.bestMargin, r.bestStreak};
  if (levelName) {
    levelName->text = kBotLevelNames[size_t(level_)];
    levelName->color = level_ == records::bot_level() ? chosenColor : headColor;
  }
  for (size_t row = 0; row < size_t(Row::Count); ++row)
    if (auto& v = values[row]) v->text = std::to_string(shown[row]);
}
