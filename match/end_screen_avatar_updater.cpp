// Placeholder bodies; the real ones replace this file.
#include "match/end_screen_avatar_updater.h"

void EndScreenAvatarUpdater::updateWinScreen() {}
void EndScreenAvatarUpdater::updateLoseScreen() {}
