/*
 * Fills the table column by column, one bot level at a time, and recolours it to mark the chosen
 * level.
 */
#include "menu/records_view.h"

#include <string>

void RecordsView::refresh() {
  const int chosen = records::bot_level();
  for (int level = 0; level < records::kLevels; ++level) {
    const records::Record r = records::load(level);
    // The values must stay in the order of the Row enumerators, since the row number indexes them.
    const int values[size_t(Row::Count)] = {r.wins,       r.losses,     r.goalsFor,
                                            r.goalsAgainst, r.bestMargin, r.bestStreak};
    const engine::Color color = level == chosen ? chosenColor : headColor;
    if (auto& head = heads[size_t(level)]) head->color = color;
    for (size_t row = 0; row < size_t(Row::Count); ++row)
      if (auto& cell = cells[row][size_t(level)]) {
        cell->text = std::to_string(values[row]);
        cell->color = color;
      }
  }
}
