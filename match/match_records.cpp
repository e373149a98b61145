#include "match/match_records.h"

#include <algorithm>

#include "engine/engine.h"
#include "match/cup.h"

namespace records {

// A cup match counts at the level of its stage, as a match chosen at that level would.
int bot_level() { return cup::match_level(); }

std::string key(const char* field, int level) {
  return std::string("Record") + field + std::to_string(level);
}

namespace {

struct Field {
  const char* name;
  int Record::*value;
};
constexpr Field kFields[] = {
    {"Wins", &Record::wins},
    {"Losses", &Record::losses},
    {"GoalsFor", &Record::goalsFor},
    {"GoalsAgainst", &Record::goalsAgainst},
    {"BestMargin", &Record::bestMargin},
    {"BestStreak", &Record::bestStreak},
    {"Streak", &Record::streak},
};

}  // namespace

Record load(int level) {
  Record r;
  // A count edited below 0 by hand reads as 0.
  for (const Field& f : kFields)
    r.*f.value = std::max(0, engine::settings().get_int(key(f.name, level), 0));
  return r;
}

void store(int level, const Record& r) {
  for (const Field& f : kFields) engine::settings().set_int(key(f.name, level), r.*f.value);
}

static int add_capped(int a, int b) {
  long long s = (long long)a + b;
  return s > 2147483647LL ? 2147483647 : int(s);
}

Outcome add_match(Record& r, bool won, int goalsFor, int goalsAgainst) {
  Outcome o;
  r.goalsFor = add_capped(r.goalsFor, std::max(0, goalsFor));
  r.goalsAgainst = add_capped(r.goalsAgainst, std::max(0, goalsAgainst));
  if (!won) {
    r.losses = add_capped(r.losses, 1);
    r.streak = 0;
    return o;
  }
  r.wins = add_capped(r.wins, 1);
  r.streak = add_capped(r.streak, 1);
  int margin = goalsFor - goalsAgainst;
  if (margin > r.bestMargin) {
    r.bestMargin = margin;
    o.marginFell = true;
  }
  if (r.streak > r.bestStreak) {
    r.bestStreak = r.streak;
    o.streakFell = true;
  }
  return o;
}

}  // namespace records

void MatchRecords::matchDecided(int winner, int playerScore, int enemyScore) {
  if (decided_) return;  // one result a match
  decided_ = true;
  int level = 0;
  records::Record r;
  // Read, added to and stored in one go: a second game sharing the settings file that decides
  // a match at the same moment keeps its result as well, and a record is never half of one.
  engine::settings().update([&] {
    level = records::bot_level();
    r = records::load(level);
    outcome_ = records::add_match(r, winner == 1, playerScore, enemyScore);
    records::store(level, r);
  });
  engine::trace().emit("records", {{"level", level},
                                   {"wins", r.wins},
                                   {"losses", r.losses},
                                   {"goalsFor", r.goalsFor},
                                   {"goalsAgainst", r.goalsAgainst},
                                   {"bestMargin", r.bestMargin},
                                   {"bestStreak", r.bestStreak},
                                   {"newBest", outcome_.newBest()}});
}
