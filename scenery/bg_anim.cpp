// Placeholder bodies; the real ones replace this file.
#include "scenery/bg_anim.h"

void BG_Anim::start() {}
engine::Routine BG_Anim::rotate() { co_return; }
