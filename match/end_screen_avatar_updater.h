// EndScreenAvatarUpdater: puts the human player's avatar on the win, lose or draw panel, happy or
// sad.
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
  engine::Ref<engine::UIRawImage> drawScreenAvatar;  // optional: the draw panel's picture
  int avatarIndex = 0;

  void updateWinScreen();
  void updateLoseScreen();
  // A draw is lost: the sad face, on the draw panel's picture.
  void updateDrawScreen();
};
