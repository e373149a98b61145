// The moments round the end of a match and around a goal, as the real Game scene plays them:
// one announcement on the screen at a time and no replay offer once the clock has run out; a
// replay that offers no replay of its own and is framed without the touch controls; M during a
// replay mutes and lets it run on; the goal word and the time-up picture fade as one picture.
#include "game_fixture.h"
#include "match/instant_replay.h"
#include "menu/sound_options.h"

using match_test::Game;
using match_test::TempDir;

namespace {

// Which announcements are on the screen.
struct Shown {
  bool goal, time_up, replay_offer;
};

Shown shown_now(Game& g) {
  return {g.shown("GoalPanel") || g.shown("GoalPanelPicture"), g.shown("TimeUp"),
          g.shown("ReplayButton")};
}

// A one-minute match whose ball is held out of play, until `frames` before (negative: after)
// its time-up.
void to_time_up(Game& g, int frames_before) {
  g.kick_off();
  g.hold_ball();
  const int to_time_up = 60 * 60;  // the announcement comes 60 s after the release
  if (frames_before >= 0) {
    g.frames(to_time_up - frames_before);
    ASSERT_EQ(g.count("timeup"), 0u);
  } else {
    ASSERT_TRUE(g.run_until("timeup", to_time_up + 5));
    g.frames(-frames_before);
  }
}

}  // namespace

TEST(EndMoments, OneAnnouncementAtATimeAndNoReplayOfferOnceTimeIsUp) {
  struct Case {
    const char* what;
    int goal_before_time_up;  // frames; negative: after it
  };
  const Case cases[] = {
      {"a goal half a second before time-up", 30},
      {"a goal a fifth of a second before it", 12},
      {"a goal a third of a second after it (it counts)", -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    to_time_up(g, c.goal_before_time_up);
    bool saw_goal = false, saw_time_up = g.shown("TimeUp"), goal_after_time_up = false;
    g.put_ball_in("GoalLeft");
    ASSERT_EQ(g.gc().EnemyScore, 1) << "the goal counts";
    int frames = 0;
    while (!g.shown("EndOfMatchPanel")) {
      const Shown s = shown_now(g);
      const bool timed_out = g.count("timeup") > 0;
      EXPECT_FALSE(s.goal && s.time_up) << "GOAL! and TIME UP! together, frame " << frames;
      if (timed_out) { EXPECT_FALSE(s.replay_offer) << "a replay offered after time-up"; }
      saw_goal = saw_goal || s.goal;
      saw_time_up = saw_time_up || s.time_up;
      goal_after_time_up = goal_after_time_up || (s.goal && saw_time_up);
      g.frames(1);
      ASSERT_LT(++frames, 60 * 8) << "no end panel";
    }
    EXPECT_TRUE(saw_goal);
    if (c.goal_before_time_up > 0) {
      EXPECT_TRUE(saw_time_up);
    } else {
      // The late goal takes the screen from the time-up picture.
      EXPECT_TRUE(goal_after_time_up);
      EXPECT_FALSE(g.find<InstantReplay>()->offered()) << "its replay offered after time-up";
    }
    EXPECT_TRUE(g.shown("LosePanel")) << "0-1";
  }
}

TEST(EndMoments, AReplayOffersNoReplayOfItsOwnShowsNoControlsAndMKeepsItRunning) {
  for (bool press_m : {false, true}) {
    SCOPED_TRACE(press_m ? "M pressed during the replay" : "left alone");
    TempDir dir;
    Game g({1280, 720}, dir.file("settings.ini"));
    g.kick_off();
    for (int i = 0; i < 60 * 300 && g.count("goal") == 0; ++i) g.frames(1);
    ASSERT_EQ(g.count("goal"), 1u) << "the bot scores against an idle player";
    g.frames(10);
    ASSERT_TRUE(g.tap("ReplayButton"));
    g.frames(1);
    ASSERT_TRUE(g.eng.replaying());
    int frames = 0, offers = 0, controls_drawn = 0;
    while (g.eng.replaying()) {
      // (A frame that runs the match again to prepare the replay draws nothing.)
      if (!g.eng.replay_preparing()) {
        if (g.shown("ReplayButton")) ++offers;
        if (auto* c = g.object("Controls").get_component<engine::Canvas>(); c && !c->hidden)
          ++controls_drawn;
      }
      if (press_m && frames == 200) g.key(engine::Key::M);
      g.frames(1);
      ASSERT_LT(++frames, 60 * 20);
    }
    EXPECT_EQ(offers, 0) << "a REPLAY control over the replay";
    EXPECT_EQ(controls_drawn, 0) << "the touch controls drawn over the replay";
    // Five and a half seconds, then the last two and a half again: M did not cut it short.
    EXPECT_GT(frames, 300 + 120) << "the replay was cut short";
    EXPECT_EQ(g.count("replay"), 1u);
    g.frames(2);
    EXPECT_EQ(g.eng.settings().get_int(keys::Muted, 0), press_m ? 1 : 0)
        << "M mutes once the replay hands play back";
    auto* live = g.object("Controls").get_component<engine::Canvas>();
    EXPECT_FALSE(live->hidden) << "the controls are back for play";
  }
}

namespace {

// The alpha of every graphic at and under `o`.
void alphas(engine::Object& o, std::vector<float>& out) {
  for (auto& c : o.components())
    if (c->is_graphic()) out.push_back(static_cast<engine::Graphic*>(c.get())->color.a);
  for (engine::Object* ch : o.children()) alphas(*ch, out);
}

bool partly(float a) { return a > 0.001f && a < 0.999f; }

// While a picture made of layers fades, never two of its layers are part-way through at once:
// each would show through the other (the rays through the letters, the letters' outline through
// their fill), where a picture fading as one shows only what is behind it.
struct FadeWatch {
  int frames_fading = 0, frames_mixed = 0;
  void look(engine::Object& rays, engine::Object& front) {
    std::vector<float> back, fore;
    alphas(rays, back);
    alphas(front, fore);
    bool back_partly = std::any_of(back.begin(), back.end(), partly);
    bool fore_partly = std::any_of(fore.begin(), fore.end(), partly);
    if (back_partly || fore_partly) ++frames_fading;
    if (back_partly && fore_partly) ++frames_mixed;
  }
};

}  // namespace

TEST(EndMoments, TheGoalWordAndTheTimeUpPictureFadeAsOnePicture) {
  Game g;
  to_time_up(g, 60 * 10);
  g.put_ball_in("GoalLeft");
  engine::Object& panel = g.object("GoalPanel");
  // The word's rays turn under the HUD, on a canvas of their own.
  engine::Object* holder = g.object("GoalRaysPlace").find_child("GoalRaysHolder");
  ASSERT_NE(holder, nullptr);
  engine::Object* rays = holder->find_child("Rays");
  ASSERT_NE(rays, nullptr);
  FadeWatch word;
  for (int i = 0; i < 60 * 4 && panel.active_self(); ++i) {
    for (engine::Object* letter : panel.children())
      if (letter != rays) word.look(*rays, *letter);
    g.frames(1);
  }
  EXPECT_FALSE(panel.active_self());
  EXPECT_GT(word.frames_fading, 5) << "the goal word fades out";
  EXPECT_EQ(word.frames_mixed, 0) << "the rays show through the fading letters";

  ASSERT_TRUE(g.run_until("timeup", 60 * 12));
  engine::Object& art = g.object("TimeUpArt");
  engine::Object* time_up_rays = art.find_child("Rays");
  engine::Object* picture = art.find_child("TimeUpPicture");
  ASSERT_NE(time_up_rays, nullptr);
  ASSERT_NE(picture, nullptr);
  FadeWatch time_up;
  for (int i = 0; i < 60 * 4 && g.shown("TimeUp"); ++i) {
    time_up.look(*time_up_rays, *picture);
    g.frames(1);
  }
  EXPECT_GT(time_up.frames_fading, 5) << "the time-up picture fades out";
  EXPECT_EQ(time_up.frames_mixed, 0) << "the rays show through the fading picture";
}
