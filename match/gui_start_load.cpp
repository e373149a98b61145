// Placeholder bodies; the real ones replace this file.
#include "match/gui_start_load.h"

void guiStartLoad::startAnimationGUI() {}
engine::Routine guiStartLoad::startAnim() { co_return; }
