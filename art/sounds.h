// The recipes of the game's sound effects (sounds.cpp).
#pragma once

#include "art/catalog.h"

namespace art {

// Synthesises every clip; the catalogue calls it once.
Sounds make_sounds();

}  // namespace art
