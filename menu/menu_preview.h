// MenuPreview: shows the match the menu is set up for where the player looks: a line with the
// time, the goals and the arena on the start panel, the chosen avatar beside the start button,
// and a picture of the chosen arena on both panels. It reads the option rows' labels, so it
// follows every change the rows make without their knowing of it.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/texture.h"
#include "engine/ui.h"

class MenuPreview : public engine::ComponentOf<MenuPreview> {
 public:
  // What the rows show.
  engine::Ref<engine::UIText> TimeText, ScoreText, ArenaText;
  engine::Ref<engine::UIRawImage> AvatarTexture;
  // Where it is shown.
  engine::Ref<engine::UIText> Summary;
  std::vector<engine::Ref<engine::UIRawImage>> Avatars;
  std::vector<engine::Ref<engine::UIRawImage>> ArenaBackgrounds, ArenaPitches;
  // The arenas in menu order, with their pictures.
  std::vector<std::string> arenaNames;
  std::vector<engine::TexturePtr> arenaBackgrounds, arenaPitches;

  void start() override { refresh(); }
  void update() override { refresh(); }

 private:
  void refresh();
};
