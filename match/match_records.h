// The player's records against each level of the bot: wins, losses, goals for and against, the
// best winning margin and the longest run of wins, kept in the stored settings as integers
// ("RecordWins1" and so on, the number being the bot's level). A finished match adds itself
// to the record of the level it was played at; when it beats the best margin or the longest
// run, the end panel says "NEW BEST SCORE!".
#pragma once

#include <array>
#include <string>

#include "engine/component.h"
#include "match/match_options.h"

namespace records {

inline constexpr int kLevels = int(kBotLevelNames.size());
// The level of the match, read as the bot reads it: a cup match's stage, else the stored
// "BotLevel" (absent or out of range: Easy).
int bot_level();

struct Record {
  int wins = 0;
  int losses = 0;
  int goalsFor = 0;
  int goalsAgainst = 0;
  int bestMargin = 0;  // goals, of the widest win
  int bestStreak = 0;  // wins in a row, the longest run
  int streak = 0;      // wins in a row now
};

// The stored key of one field of a level's record, like "RecordWins1".
std::string key(const char* field, int level);
Record load(int level);
void store(int level, const Record& r);

// What a match adds: `won` is the end panel's verdict (a draw at time-up is a loss).
struct Outcome {
  bool marginFell = false;
  bool streakFell = false;
  bool newBest() const { return marginFell || streakFell; }
};
Outcome add_match(Record& r, bool won, int goalsFor, int goalsAgainst);

}  // namespace records

// Keeps the records of the Game scene's matches. The match controller tells it the result when
// the match is decided, and asks it at the end panel whether a record fell.
class MatchRecords : public engine::ComponentOf<MatchRecords> {
 public:
  // Adds the finished match (winner side 1 the human player, 2 the bot) to the stored record.
  void matchDecided(int winner, int playerScore, int enemyScore);
  bool newBest() const { return decided_ && outcome_.newBest(); }

 private:
  bool decided_ = false;
  records::Outcome outcome_;
};
