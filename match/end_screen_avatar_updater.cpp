#include "match/end_screen_avatar_updater.h"

#include "engine/engine.h"

namespace {

// The stored avatar index, or the first avatar when the roster has no such entry (a settings
// file written by another version, say).
int stored_avatar(size_t roster_size) {
  int index = engine::settings().get_int(keys::selectedAvatar, 0);
  return index >= 0 && size_t(index) < roster_size ? index : 0;
}

}  // namespace

void EndScreenAvatarUpdater::updateWinScreen() {
  if (avaibleAvatars.empty()) return;
  avatarIndex = stored_avatar(avaibleAvatars.size());
  winScreenAvatar->texture = avaibleAvatars[size_t(avatarIndex)].happyFace;
}

void EndScreenAvatarUpdater::updateLoseScreen() {
  if (avaibleAvatars.empty()) return;
  avatarIndex = stored_avatar(avaibleAvatars.size());
  loseScreenAvatar->texture = avaibleAvatars[size_t(avatarIndex)].sadFace;
}

void EndScreenAvatarUpdater::updateDrawScreen() {
  if (avaibleAvatars.empty() || !drawScreenAvatar) return;
  avatarIndex = stored_avatar(avaibleAvatars.size());
  drawScreenAvatar->texture = avaibleAvatars[size_t(avatarIndex)].sadFace;
}
