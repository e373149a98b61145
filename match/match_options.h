// The match options: stored settings keys, what their values mean, and the avatar record.
//
// The menu stores each choice as a small index; the Game scene turns the indexes into a match
// time, a score limit, an arena and an avatar when it is created. "Tutorial" only remembers
// that the tutorial card has been dismissed once.
#pragma once

#include <array>
#include <string>

#include "engine/math.h"
#include "engine/texture.h"

namespace keys {
inline constexpr const char* selectedAvatar = "selectedAvatar";
inline constexpr const char* TimeMinutes = "TimeMinutes";  // an index 0..3, not minutes
inline constexpr const char* ScoreLimit = "ScoreLimit";    // an index 0..3
inline constexpr const char* FieldIndex = "FieldIndex";
inline constexpr const char* Tutorial = "Tutorial";        // present once dismissed
inline constexpr const char* BotLevel = "BotLevel";        // 0 Easy .. 3 Champion
inline constexpr const char* Haptics = "Haptics";          // 0: no buzz on goals and stuns
inline constexpr const char* Players = "Players";          // 2: two players, else one
}  // namespace keys

// Match time by "TimeMinutes" index, in seconds, and score limit by "ScoreLimit" index.
inline constexpr std::array<int, 4> kMatchTimes{60, 120, 300, 600};
inline constexpr std::array<int, 4> kScoreLimits{5, 10, 20, 30};

// The bot's levels by "BotLevel" index, as the menu names them. The level is kept between
// visits of the menu (unlike the four match options); a missing or unknown value is Easy, so
// that a newcomer's first match (a new settings file) is one a new player can win.
inline constexpr std::array<const char*, 4> kBotLevelNames{"EASY", "NORMAL", "HARD", "CHAMPION"};
inline constexpr int kDefaultBotLevel = 0;
inline constexpr int bot_level(int stored) {
  return stored >= 0 && stored < int(kBotLevelNames.size()) ? stored : kDefaultBotLevel;
}

// The stored "Players": 2 for two people on one device, any other value (or none) one.
inline constexpr int players_count(int stored) { return stored == 2 ? 2 : 1; }

// One entry of the avatar roster.
struct StatusImage {
  std::string Name;
  engine::TexturePtr normal;
  engine::TexturePtr hit;
  engine::TexturePtr jump;
  engine::TexturePtr down;
  engine::TexturePtr sadFace;
  engine::TexturePtr happyFace;
  engine::TexturePtr StunFace;
  engine::Gradient TrailColor;
  float ParticleFireHueColor = 0;

  // Paints every face now if it was not yet: a face first shown in play (the goal's happy and
  // sad ones) would otherwise be painted in the frame that shows it, which at 4K is the
  // slowest frame of a match.
  void paint_faces() const {
    for (const engine::TexturePtr* t : {&normal, &hit, &jump, &down, &sadFace, &happyFace, &StunFace})
      if (*t) (*t)->image();
  }
};
