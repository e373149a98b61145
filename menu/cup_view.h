// CupView: the cup's panel in the menu. A card for each of the four stages, its level's name, what
// its win opens (an avatar's portrait or an arena's picture, under a padlock while shut) and how
// the stage stands (won, next, to come); a line that says what opens the padlocks, and one with
// the match to come.
// It reads the stored settings each time it is shown, so a cup won in the Game scene shows at
// the next visit.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "match/cup.h"

class CupView : public engine::ComponentOf<CupView> {
 public:
  // One picture of what a stage opens.
  struct Prize {
    cup::Unlock unlock{};
    engine::Ref<engine::Graphic> picture;  // tinted while shut
    engine::Ref<engine::Object> lock;      // the padlock over it
  };
  struct Stage {
    engine::Ref<engine::UIText> state;  // WON, NEXT, TO COME
    std::vector<Prize> prizes;
  };
  std::array<Stage, cup::kStages> stages;
  engine::Ref<engine::UIText> howTo;     // what opens the padlocked ones, while there are any
  engine::Ref<engine::UIText> nextLine;  // "NEXT: NORMAL  •  60S  •  5 GOALS"
  // What the Menu scene shows for the time and the goals.
  engine::Ref<engine::UIText> TimeText, ScoreText;

  void start() override { refresh(); }
  void update() override { refresh(); }
  void refresh();
};
