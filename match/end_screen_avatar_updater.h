// EndScreenAvatarUpdater: puts the human player's avatar on the win or lose panel, happy or sad.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ui.h"
#include "match/match_options.h"

class EndScreenAvatarUpdater : public engine::ComponentOf<EndScreenAvatarUpdater> {
 public:
  std::vector<StatusImage> avaibleAvatars;
  engine::Ref<engine::UIRawImage> loseScreenAvatar;
  engine::Ref<engine::UIRawImage> winScreenAvatar;
  int avatarIndex = 0;

  void updateWinScreen();
  void updateLoseScreen();
};
