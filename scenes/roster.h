// The avatar roster and the arena list: one table that the Menu and the Game scene both read,
// so their orders and lengths can never disagree.
#pragma once

#include <string>
#include <vector>

#include "engine/texture.h"
#include "match/match_options.h"

namespace scenes {

// Avatar records in roster order.
std::vector<StatusImage> avatar_roster();
std::vector<std::string> avatar_names();
std::vector<engine::TexturePtr> avatar_portraits();

std::vector<std::string> arena_names();
std::vector<engine::TexturePtr> arena_pitches();
// Index into the arena list, falling back to the first arena when out of range.
int clamp_arena(int index);

}  // namespace scenes
