// What the drivers count of a match (app/tally): a match is counted once its end panel shows,
// also when one of its goals was watched again (an instant replay builds the scene again, every
// object new, under the same load count).
#include "app/tally.h"
#include "game_fixture.h"

using match_test::Game;
using match_test::TempDir;

TEST(MatchTally, CountsEachMatchOnceWithOrWithoutAReplayOfAGoal) {
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "a goal replayed" : "no replay");
    TempDir dir;
    Game g({1280, 720}, dir.file("settings"));
    app::MatchTally tally;
    g.eng.add_frame_hook([&tally](engine::Engine& e) { tally.observe(e); });
    // The bot scores against an idle player well within a match of two minutes.
    g.eng.settings().set_int(keys::TimeMinutes, 1);
    g.kick_off();
    ASSERT_TRUE(g.run_until("goal", 60 * 110));
    g.frames(40);  // into the wait after the goal, where the replay is offered
    if (watch) g.key(engine::Key::R);
    g.frames(1);
    ASSERT_EQ(g.eng.replaying(), watch);
    while (g.eng.replaying()) g.frames(1);
    ASSERT_TRUE(g.run_until("panel", 60 * 130));
    g.frames(2);
    EXPECT_EQ(tally.matches, 1);
    EXPECT_EQ(tally.losses + tally.wins, 1);
    EXPECT_EQ(tally.goals_against, g.gc().EnemyScore);
    EXPECT_EQ(tally.goals_for, g.gc().playerScore);
  }
}
