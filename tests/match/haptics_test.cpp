// The buzz a player feels on a goal: one for each goal, none when the stored "Haptics" is 0.
#include "game_fixture.h"
#include "match/match_options.h"

using match_test::Game;
using match_test::TempDir;

TEST(Haptics, AGoalBuzzesUnlessTurnedOff) {
  struct Case {
    const char* what;
    int stored;  // -1: no key
    size_t buzzes_per_goal;
  };
  const Case cases[] = {{"on by default", -1, 1}, {"on", 1, 1}, {"off", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Game g({1280, 720}, dir.file("settings"));
    if (c.stored >= 0) g.eng.settings().set_int(keys::Haptics, c.stored);
    g.kick_off();
    g.put_ball_in("GoalRight");
    ASSERT_EQ(g.count("goal"), 1u);
    EXPECT_EQ(g.count("buzz"), c.buzzes_per_goal);
    if (c.buzzes_per_goal) EXPECT_EQ(g.events("buzz").front().integer("ms"), 120);
  }
}
