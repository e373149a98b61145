// The stored options as the Game scene reads them: match time, score limit, arena, avatar names
// and portraits, the end screens' faces; and stored indexes the lists do not have.
#include "game_fixture.h"
#include "match/end_screen_avatar_updater.h"
#include "match/cup.h"
#include "match/match_options.h"

using match_test::Game;

TEST(MatchOptions, TimeAndScoreIndexesFollowTheTablesAndReadAsTheFirstOutsideThem) {
  // Outside the list, as for the arena: the first entry (left at 0, a limit of 0 goals ended
  // the match 0-0 on the first frame and a time of 0 seconds at the kick-off).
  struct Case {
    int index, seconds, goals;
  };
  // One index drives both settings. The last row probes the first index past the end, one below
  // zero and one far outside, all expecting the first entry's 60 seconds and 5 goals.
  const Case cases[] = {{0, 60, 5},  {1, 120, 10}, {2, 300, 20},   {3, 600, 30},
                        {4, 60, 5},  {-1, 60, 5},  {1000, 60, 5}};
  Game g;
  for (const Case& c : cases) {
    // The settings must be stored before the load, since the scene reads them while it loads. They
    // outlive the scene, which lets one Game serve all the cases, but each load brings a new
    // controller, so gc() is called afresh.
    g.eng.settings().set_int(keys::TimeMinutes, c.index);
    g.eng.settings().set_int(keys::ScoreLimit, c.index);
    g.load();
    EXPECT_EQ(g.gc().timeSeconds, c.seconds) << "index " << c.index;
    EXPECT_EQ(g.gc().scoreLimit, c.goals) << "index " << c.index;
  }
}

TEST(MatchOptions, AStoredIndexOutsideTheListsPlaysAWholeMatch) {
  Game g;
  g.eng.settings().set_int(keys::TimeMinutes, 4);
  g.eng.settings().set_int(keys::ScoreLimit, 4);
  g.kick_off();
  // The ball is in play here, yet ten seconds cannot end a proper match: the clock needs sixty,
  // and each goal is followed by about four seconds of reset, too long for five goals to fit.
  g.seconds(10);
  EXPECT_EQ(g.count("finish"), 0u) << "no end on the first frame, nor at the kick-off";
  EXPECT_EQ(g.count("panel"), 0u);
}

TEST(MatchOptions, FirstRunPlaysSixtySecondsToFiveOnTheFirstArena) {
  Game g;
  g.load();
  // No option has been stored, so these are the values the scene falls back on when the keys are
  // missing.
  EXPECT_EQ(g.gc().timeSeconds, 60);
  EXPECT_EQ(g.gc().scoreLimit, 5);
  EXPECT_EQ(g.gc().Field->main_texture, scenes::arena_pitches().front());
  EXPECT_EQ(g.gc().playerScore, 0);
  EXPECT_EQ(g.gc().EnemyScore, 0);
  EXPECT_FALSE(g.gc().UiFpNewBestScore->active_self());
}

TEST(MatchOptions, ArenaIndexPicksThePitchAndFallsBackToTheFirstOutsideTheList) {
  const auto pitches = scenes::arena_pitches();
  ASSERT_GE(pitches.size(), 2u);
  const int last = int(pitches.size()) - 1;
  struct Case {
    int stored, shown;
    bool open;  // the cup has opened the last arena
  };
  // An arena the cup has still to open reads as the first open one, and is stored so.
  const Case cases[] = {{0, 0, true},   {last, last, true}, {last + 1, 0, true},
                        {1000, 0, true}, {-1, 0, true},     {last, 0, false}};
  Game g;
  for (const Case& c : cases) {
    g.eng.settings().set_int(cup::unlock_key(cup::Kind::Arena, last), c.open ? 1 : 0);
    g.eng.settings().set_int(keys::FieldIndex, c.stored);
    g.load();
    // The pitch drawn is the match controller's material.
    engine::Renderer* pitch = g.object("Pitch").get_component<engine::Renderer>();
    ASSERT_NE(pitch, nullptr);
    EXPECT_EQ(pitch->drawn_material()->main_texture, pitches[size_t(c.shown)])
        << "stored " << c.stored;
    if (!c.open) { EXPECT_EQ(g.eng.settings().get_int(keys::FieldIndex, -1), c.shown); }
  }
}

TEST(MatchOptions, UpdateNameChangesOnlyTheNamedSide) {
  Game g;
  g.load();
  GameController& gc = g.gc();
  const auto names = scenes::avatar_names();
  const auto portraits = scenes::avatar_portraits();
  ASSERT_GE(names.size(), 4u);

  // The first argument picks the side, 1 for the player and 2 for the bot; the second is the
  // avatar's index. The two indexes differ so that swapped sides would show.
  gc.updateName(1, 1);
  gc.updateName(2, 2);
  EXPECT_EQ(gc.PlayerImage->text, names[1]);
  EXPECT_EQ(gc.PlayerAvatarImage->sprite, portraits[1]);
  EXPECT_EQ(gc.EnemyImage->text, names[2]);
  EXPECT_EQ(gc.EnemyAvatarImage->sprite, portraits[2]);

  gc.updateName(2, 3);
  EXPECT_EQ(gc.EnemyImage->text, names[3]);
  EXPECT_EQ(gc.PlayerImage->text, names[1]);
  EXPECT_EQ(gc.PlayerAvatarImage->sprite, portraits[1]);

  // Any other side is ignored. Index 0 is passed because neither side shows that avatar now, so a
  // stray write would change a name.
  for (int mode : {0, 3, -1}) gc.updateName(mode, 0);
  EXPECT_EQ(gc.PlayerImage->text, names[1]);
  EXPECT_EQ(gc.EnemyImage->text, names[3]);

  // An index the roster does not have shows the first avatar rather than reading past the end.
  gc.updateName(1, int(names.size()));
  // The call before this one passes the first index past the end; this one covers the negative
  // side.
  gc.updateName(2, -5);
  EXPECT_EQ(gc.PlayerImage->text, names[0]);
  EXPECT_EQ(gc.PlayerAvatarImage->sprite, portraits[0]);
  EXPECT_EQ(gc.EnemyImage->text, names[0]);
}

TEST(MatchOptions, RosterListsAgreeInLengthAndOrder) {
  const auto roster = scenes::avatar_roster();
  const auto names = scenes::avatar_names();
  const auto portraits = scenes::avatar_portraits();
  ASSERT_GE(roster.size(), 4u) << "the bot's random choice needs a few to choose from";
  ASSERT_EQ(names.size(), roster.size());
  ASSERT_EQ(portraits.size(), roster.size());
  // One stored index selects from all these lists, so entry i must mean the same avatar in each.
  // Names are compared entry by entry, portraits by number only.
  for (size_t i = 0; i < roster.size(); ++i) EXPECT_EQ(roster[i].Name, names[i]);
  EXPECT_EQ(scenes::arena_names().size(), scenes::arena_pitches().size());
}

TEST(EndScreens, ShowTheStoredAvatarHappyOnWinAndSadOnLoseWithAFallback) {
  const auto roster = scenes::avatar_roster();
  const int n = int(roster.size());
  struct Case {
    int stored, shown;
  };
  const Case cases[] = {{0, 0}, {2, 2}, {n - 1, n - 1}, {n, 0}, {-3, 0}};
  Game g;
  g.load();
  // The updater is fetched from the controller's own reference to the panel, because a search by
  // name finds only active objects and the panel stays hidden until the match ends.
  auto* updater = g.gc().EndOfMatchPanel->get_component<EndScreenAvatarUpdater>();
  ASSERT_NE(updater, nullptr);
  for (const Case& c : cases) {
    // The choice changes after the scene has loaded, so the updater has to read the setting at
    // each update instead of keeping the one from the load.
    g.eng.settings().set_int(keys::selectedAvatar, c.stored);
    updater->updateWinScreen();
    updater->updateLoseScreen();
    // The index kept is the one shown, not the one stored: with a roster of four, 3 stays 3 while
    // 4 and -3 both become 0.
    EXPECT_EQ(updater->avatarIndex, c.shown);
    EXPECT_EQ(updater->winScreenAvatar->texture, roster[size_t(c.shown)].happyFace)
        << "stored " << c.stored;
    EXPECT_EQ(updater->loseScreenAvatar->texture, roster[size_t(c.shown)].sadFace)
        << "stored " << c.stored;
  }
}
