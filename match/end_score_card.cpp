/*
 * Copies the controller's score, clock, names and portrait into the panel's labels on each enable.
 * Without a controller nothing changes, and a label or source that isn't set is skipped.
 */
#include "match/end_score_card.h"

#include <algorithm>
#include <cmath>

#include "match/game_controller.h"

std::string EndScoreCard::clock_text(int seconds) {
  seconds = std::max(0, seconds);
  std::string s = std::to_string(seconds % 60);
  if (s.size() < 2) s = "0" + s;
  return std::to_string(seconds / 60) + ":" + s;
}

void EndScoreCard::on_enable() {
  if (!gc) return;
  if (score) score->text = std::to_string(gc->playerScore) + " - " + std::to_string(gc->EnemyScore);
  if (time && gc->ThrophyTimer) {
    // The clock counts down from the match time: what it has lost is the time played.
    const engine::UISlider& clock = *gc->ThrophyTimer;
    // With a match time of 120 and the slider at 47, 73 seconds were played, shown as 1:13.
    // Rounding keeps a float just under 73 from dropping to 72.
    int played = int(std::lround(clock.max_value - clock.value()));
    time->text = "TIME\n" + clock_text(played);
  }
  if (playerName && gc->PlayerImage) playerName->text = gc->PlayerImage->text;
  const auto& other_name = opponentIsLeft ? gc->PlayerImage : gc->EnemyImage;
  const auto& other_portrait = opponentIsLeft ? gc->PlayerAvatarImage : gc->EnemyAvatarImage;
  if (enemyName && other_name) enemyName->text = other_name->text;
  if (opponent && other_portrait) opponent->texture = other_portrait->sprite;
}
