// EndScoreCard: the end panel's account of the match, filled in each time the panel shows: the
// final score, the time played and the opponent's portrait and name beside the player's.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ui.h"

class GameController;

class EndScoreCard : public engine::ComponentOf<EndScoreCard> {
 public:
  engine::Ref<GameController> gc;
  engine::Ref<engine::UIText> score, time, playerName, enemyName;
  engine::Ref<engine::UIRawImage> opponent;
  // Two players, the right one won: the portrait and name beside the winner are the left one's.
  bool opponentIsLeft = false;

  void on_enable() override;

  // "1:05" for 65 seconds.
  static std::string clock_text(int seconds);
};
