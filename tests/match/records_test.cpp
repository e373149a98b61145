// The player's records per level of the bot: each decided match adds itself to the record of
// the level it was played at, a draw at time-up counts as a loss, and the end panel shows
// "NEW BEST SCORE!" (and says so in its trace line) only when the best margin or the longest
// run of wins falls.
#include "game_fixture.h"
#include "match/match_records.h"

using match_test::Game;
using match_test::TempDir;

namespace {

// One match, ended at the score limit (5) or, with `by_time`, when the clock runs out.
struct Result {
  int player, bot;
  bool by_time = false;
};

struct Played {
  bool best_shown;
  std::string panel;
};

Played play(Game& g, const Result& r) {
  g.kick_off();
  GameController& gc = g.gc();
  g.hold_ball();
  if (r.by_time) {
    gc.playerScore = r.player;
    gc.EnemyScore = r.bot;
    EXPECT_TRUE(g.run_until("panel", 60 * 70));
  } else {
    // One goal short, then the goal that reaches the limit.
    bool player_wins = r.player == 5;
    gc.playerScore = player_wins ? 4 : r.player;
    gc.EnemyScore = player_wins ? r.bot : 4;
    g.put_ball_in(player_wins ? "GoalRight" : "GoalLeft");
    EXPECT_TRUE(g.run_until("panel", 200));
  }
  Played p{gc.UiFpNewBestScore->active_self(), g.events("panel").back().line};
  return p;
}

}  // namespace

TEST(Records, EachDecidedMatchAddsToItsLevelAndNewBestsShowOnTheEndPanel) {
  TempDir dir;
  Game g({1280, 720}, dir.file("settings"));
  struct Step {
    Result result;
    bool best;  // a record falls
    records::Record after;
  } steps[] = {
      // The first win beats an empty record: margin 3, a run of one.
      {{5, 2}, true, {1, 0, 5, 2, 3, 1, 1}},
      // A narrower win lengthens the run.
      {{5, 4}, true, {2, 0, 10, 6, 3, 2, 2}},
      // A loss breaks the run and sets no best.
      {{1, 5}, false, {2, 1, 11, 11, 3, 2, 0}},
      // A win that neither widens the margin nor lengthens the longest run.
      {{5, 3}, false, {3, 1, 16, 14, 3, 2, 1}},
      // A draw at time-up is a loss, here too.
      {{2, 2, true}, false, {3, 2, 18, 16, 3, 2, 0}},
      // A win on time by four goals widens the margin.
      {{4, 0, true}, true, {4, 2, 22, 16, 4, 2, 1}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.result.player << "-" << s.result.bot
                                    << (s.result.by_time ? " on time" : ""));
    g.eng.trace().clear_captured();
    Played p = play(g, s.result);
    EXPECT_EQ(p.best_shown, s.best);
    EXPECT_EQ(p.panel.find("\"best\":\"NEW BEST SCORE!\"") != std::string::npos, s.best)
        << p.panel;
    records::Record r = records::load(0);  // no level stored: Easy
    const records::Record& e = s.after;
    EXPECT_EQ(r.wins, e.wins);
    EXPECT_EQ(r.losses, e.losses);
    EXPECT_EQ(r.goalsFor, e.goalsFor);
    EXPECT_EQ(r.goalsAgainst, e.goalsAgainst);
    EXPECT_EQ(r.bestMargin, e.bestMargin);
    EXPECT_EQ(r.bestStreak, e.bestStreak);
    EXPECT_EQ(r.streak, e.streak);
    EXPECT_EQ(g.count("records"), 1u) << "one result a match";
  }
  // Nothing of it went to another level.
  for (int level : {1, 2, 3}) EXPECT_EQ(records::load(level).wins + records::load(level).losses, 0);
}

TEST(Records, TheStoredBotLevelChoosesTheRecord) {
  struct Case {
    std::optional<int> stored;
    int level;
  } cases[] = {{std::nullopt, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
  for (const Case& c : cases) {
    TempDir dir;
    Game g({1280, 720}, dir.file("settings"));
    if (c.stored) g.eng.settings().set_int(keys::BotLevel, *c.stored);
    Played p = play(g, {5, 0});
    EXPECT_TRUE(p.best_shown);
    for (int level = 0; level < records::kLevels; ++level)
      EXPECT_EQ(records::load(level).wins, level == c.level ? 1 : 0)
          << "stored " << c.stored.value_or(-99) << ", level " << level;
    EXPECT_EQ(g.eng.settings().get_int(records::key("Wins", c.level), 0), 1);
  }
}

// A second game on the same settings file decides a match while this one plays: this one's
// result is added to the record as the file holds it then, not to the one it read earlier (no
// level stored: Easy).
TEST(Records, AMatchDecidedMeanwhileByASecondGameOnTheFileIsKept) {
  TempDir dir;
  Game g({1280, 720}, dir.file("settings"));
  g.kick_off();
  {
    engine::Settings other(dir.file("settings"), nullptr, nullptr);
    records::Record won = records::Record{};
    records::add_match(won, true, 5, 0);
    const std::pair<const char*, int> fields[] = {{"Wins", won.wins},
                                                  {"GoalsFor", won.goalsFor},
                                                  {"BestMargin", won.bestMargin},
                                                  {"BestStreak", won.bestStreak},
                                                  {"Streak", won.streak}};
    other.update([&] {
      for (auto [field, value] : fields) other.set_int(records::key(field, 0), value);
    });
  }
  GameController& gc = g.gc();
  g.hold_ball();
  gc.playerScore = 4;
  gc.EnemyScore = 2;
  g.put_ball_in("GoalRight");
  ASSERT_TRUE(g.run_until("panel", 200));
  // Both wins, as the file holds them too.
  for (const records::Record& r :
       {records::load(0), [&] {
          engine::Settings again(dir.file("settings"), nullptr, nullptr);
          records::Record stored;
          stored.wins = again.get_int(records::key("Wins", 0), 0);
          stored.goalsFor = again.get_int(records::key("GoalsFor", 0), 0);
          stored.goalsAgainst = again.get_int(records::key("GoalsAgainst", 0), 0);
          stored.bestMargin = again.get_int(records::key("BestMargin", 0), 0);
          stored.streak = again.get_int(records::key("Streak", 0), 0);
          return stored;
        }()}) {
    EXPECT_EQ(r.wins, 2);
    EXPECT_EQ(r.goalsFor, 10);
    EXPECT_EQ(r.goalsAgainst, 2);
    EXPECT_EQ(r.bestMargin, 5) << "the other game's margin stands";
    EXPECT_EQ(r.streak, 2);
  }
}

TEST(Records, AnUnfinishedMatchCountsForNothing) {
  TempDir dir;
  Game g({1280, 720}, dir.file("settings"));
  g.kick_off();
  g.gc().playerScore = 3;
  g.seconds(5);
  ASSERT_TRUE(g.tap("PauseButton"));
  g.frames(1);
  ASSERT_TRUE(g.tap("Restart"));
  g.frames(2);
  EXPECT_EQ(g.count("records"), 0u);
  EXPECT_EQ(records::load(1).wins + records::load(1).losses, 0);
}
