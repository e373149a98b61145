/*
 * Rebuilds the whole cup panel from the stored progress on every call, so nothing is carried from
 * one frame to the next. The stages come first, and the padlocks met on the way choose the how-to
 * line below them. Empty references are skipped.
 */
#include "menu/cup_view.h"

#include "engine/object.h"

namespace {
const engine::Color kShut{0.32f, 0.35f, 0.45f, 1};
const engine::Color kOpen{1, 1, 1, 1};
const engine::Color kWonText = engine::Color::rgb(0x7dff6a);
const engine::Color kNextText = engine::Color::rgb(0xffe27a);
const engine::Color kLaterText = engine::Color::rgb(0xaab4d8);

void set_text(const engine::Ref<engine::UIText>& t, const std::string& s) {
  // Refresh runs every frame, so a label is written only when its text differs.
  if (t && t->text != s) t->text = s;
}
}  // namespace

void CupView::refresh() {
  const int won = cup::stages_won();
  const int next = cup::next_stage();
  bool any_shut = false;
  for (int i = 0; i < cup::kStages; ++i) {
    Stage& st = stages[size_t(i)];
    const int stage = i + 1;
    // After a cup won every stage reads as won until the next cup's first match.
    const bool stage_won = stage <= won;
    // The won test comes first: with 4 won and next back at 1, card 1 still reads WON.
    const bool is_next = !stage_won && stage == next;
    set_text(st.state, stage_won ? "WON" : is_next ? "NEXT" : "TO COME");
    if (st.state) st.state->color = stage_won ? kWonText : is_next ? kNextText : kLaterText;
    for (Prize& p : st.prizes) {
      const bool open = cup::is_open(p.unlock.kind, p.unlock.index);
      any_shut = any_shut || !open;
      if (p.picture) p.picture->color = open ? kOpen : kShut;
      if (p.lock) p.lock->set_active(!open);
    }
  }
  set_text(howTo, any_shut ? "WIN A STAGE TO OPEN WHAT IT SHOWS" : "EVERY PLAYER AND ARENA IS OPEN");
  std::string line = "CUP WON!  PLAY FOR A NEW CUP";
  // Time and goals are added only when both labels are set.
  if (won < cup::kStages) {
    line = std::string("NEXT: ") + cup::stage_name(next);
    if (TimeText && ScoreText)
      line += "  \u2022  " + TimeText->text + "  \u2022  " + ScoreText->text + " GOALS";
  }
  set_text(nextLine, line);
}
