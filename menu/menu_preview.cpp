/*
 * Polls the option rows every frame and copies what they show into the summary and the pictures.
 */
#include "menu/menu_preview.h"

#include <algorithm>

void MenuPreview::refresh() {
  if (Summary && TimeText && ScoreText && ArenaText) {
    std::string line = TimeText->text + "  \u2022  " + ScoreText->text + " GOALS  \u2022  " +
                       ArenaText->text;
    if (Summary->text != line) Summary->text = line;
  }
  if (AvatarTexture)
    for (auto& a : Avatars)
      if (a) a->texture = AvatarTexture->texture;
  if (!ArenaText) return;
  auto it = std::find(arenaNames.begin(), arenaNames.end(), ArenaText->text);
  // A label that matches no arena name leaves the earlier pictures in place.
  if (it == arenaNames.end()) return;
  size_t i = size_t(it - arenaNames.begin());
  // The name's position selects the picture; a list too short for it changes nothing.
  for (auto& b : ArenaBackgrounds)
    if (b && i < arenaBackgrounds.size()) b->texture = arenaBackgrounds[i];
  for (auto& p : ArenaPitches)
    if (p && i < arenaPitches.size()) p->texture = arenaPitches[i];
}
