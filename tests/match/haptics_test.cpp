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
    if (c.buzzes_per_goal) { EXPECT_EQ(g.events("buzz").front().integer("ms"), 120); }
  }
}

// The pause panel's vibration toggle stores the choice at once, shows it, buzzes once when it
// turns the buzz back on, and the choice outlives the scene.
TEST(Haptics, ThePausePanelsToggleTurnsTheBuzzOffAndOn) {
  TempDir dir;
  Game g({1280, 720}, dir.file("settings"));
  g.kick_off();
  ASSERT_TRUE(g.tap("PauseButton"));
  g.frames(1);
  ASSERT_TRUE(g.shown("PausePlane"));
  auto* icon = g.object("HapticsToggle").get_component<engine::UIImage>();
  EXPECT_EQ(icon->sprite, art::picture(art::Pic::ButtonBuzzOn)) << "on at first";

  ASSERT_TRUE(g.tap("HapticsToggle"));
  g.frames(1);
  EXPECT_EQ(g.eng.settings().get_int(keys::Haptics, -1), 0);
  EXPECT_EQ(icon->sprite, art::picture(art::Pic::ButtonBuzzOff));
  EXPECT_EQ(g.count("buzz"), 0u);
  EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 0) << "still paused";
  ASSERT_TRUE(g.tap("Resume"));
  g.frames(1);
  g.put_ball_in("GoalRight");
  EXPECT_EQ(g.count("buzz"), 0u) << "off: a goal does not buzz";

  // Back on: one short buzz to feel it, then the goals buzz again; a restart keeps the choice.
  ASSERT_TRUE(g.tap("PauseButton"));
  g.frames(1);
  ASSERT_TRUE(g.tap("HapticsToggle"));
  g.frames(1);
  EXPECT_EQ(g.eng.settings().get_int(keys::Haptics, -1), 1);
  EXPECT_EQ(icon->sprite, art::picture(art::Pic::ButtonBuzzOn));
  EXPECT_EQ(g.count("buzz"), 1u);
  ASSERT_TRUE(g.tap("HapticsToggle"));
  g.frames(1);
  ASSERT_TRUE(g.tap("Restart"));
  g.frames(2);
  EXPECT_EQ(g.object("HapticsToggle").get_component<engine::UIImage>()->sprite,
            art::picture(art::Pic::ButtonBuzzOff));
}
