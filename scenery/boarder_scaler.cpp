// Placeholder bodies; the real ones replace this file.
#include "scenery/boarder_scaler.h"

void BoarderScaler::start() {}
void BoarderScaler::setScaleBorder() {}
