// The "turn your device" card: an upright frame (a phone held upright, a tall window) holds the
// scene exactly where it is under the card, and turning back resumes it as it was.
#include "game_fixture.h"

using match_test::Game;
using engine::Vec2;
using engine::Vec3;

namespace {

// Drawn frames at 60 a second for `seconds` of real time, from `now` on.
void drawn_frames(Game& g, int64_t& now, double seconds) {
  for (int i = 0; i < int(seconds * 60); ++i) {
    now += 1000000000 / 60;
    g.eng.run_drawn_frame(now);
  }
}

}  // namespace

TEST(TurnCard, AnUprightFrameHoldsTheMatchWhereItIsAndTurningBackResumesIt) {
  // What was on screen when the phone was turned upright is what is there when it is turned
  // back: a match in play goes on from the same tick, a pause the player made stays, and so
  // does the tutorial card.
  enum class Before { Playing, PausedByThePlayer, Tutorial };
  for (Before before : {Before::Playing, Before::PausedByThePlayer, Before::Tutorial}) {
    SCOPED_TRACE(int(before));
    Game g({1280, 720});
    if (before == Before::Tutorial) {
      g.load();
      g.frames(5);
    } else {
      g.kick_off();
      g.frames(120);
    }
    if (before == Before::PausedByThePlayer) {
      ASSERT_TRUE(g.tap("PauseButton"));
      g.frames(1);
      ASSERT_TRUE(g.pause().paused());
    }
    const bool paused = g.pause().paused();
    const float scale = g.eng.time().time_scale();
    int64_t now = 0;
    drawn_frames(g, now, 0.5);

    g.resize({720, 1280});
    drawn_frames(g, now, 0.1);
    ASSERT_TRUE(g.shown("TurnDeviceCard"));
    EXPECT_TRUE(g.eng.held());
    EXPECT_TRUE(g.eng.audio().muted());
    const int64_t tick = g.eng.time().frame();
    const Vec3 ball = g.gc().ball->transform().position();
    const Vec3 bot = g.gc().enemy->transform().position();
    // Three seconds upright, with taps on the card where the pause control will be once the
    // frame is wide again: nothing runs and the taps go nowhere.
    for (int i = 0; i < 3; ++i) {
      for (auto phase : {engine::PointerPhase::Down, engine::PointerPhase::Up})
        g.eng.input().push_pointer(phase, 3, {1230, 670});
      drawn_frames(g, now, 1);
    }
    EXPECT_EQ(g.eng.time().frame(), tick);
    EXPECT_EQ(g.gc().ball->transform().position(), ball);
    EXPECT_EQ(g.gc().enemy->transform().position(), bot);

    g.resize({1280, 720});
    drawn_frames(g, now, 0.1);
    EXPECT_FALSE(g.shown("TurnDeviceCard"));
    EXPECT_FALSE(g.eng.held());
    EXPECT_FALSE(g.eng.audio().muted());
    EXPECT_EQ(g.pause().paused(), paused);
    EXPECT_EQ(g.eng.time().time_scale(), scale);
    EXPECT_EQ(g.shown("Tutorial"), before == Before::Tutorial);
    EXPECT_EQ(g.shown("PausePlane"), before == Before::PausedByThePlayer);
    // The hold cost the match no time: the ticks go on from where they stopped, at the rate of
    // real time since the frame turned back, not since it turned upright.
    EXPECT_NEAR(double(g.eng.time().frame() - tick), 6, 1);
  }
}

TEST(TurnCard, EverySceneCarriesItAndOnlyDrawnFramesAreHeld) {
  for (const char* scene : {scenes::kStartup, scenes::kMenu, scenes::kGame}) {
    SCOPED_TRACE(scene);
    Game g({1080, 1920});
    g.eng.load_scene(scene);
    int64_t now = 0;
    drawn_frames(g, now, 2);
    EXPECT_TRUE(g.shown("TurnDeviceCard"));
    EXPECT_TRUE(g.eng.held());
    EXPECT_EQ(g.eng.scene().name(), scene) << "the start-up card waits too";
    EXPECT_EQ(g.eng.time().frame(), 1) << "the one tick that started the scene";
  }
  // Nobody turns a headless run: frames of one tick go on under the card, and the start-up
  // scene gives way to the menu as ever.
  Game g({1080, 1920});
  g.eng.load_scene(scenes::kStartup);
  g.frames(40);
  EXPECT_EQ(g.eng.scene().name(), scenes::kMenu);
  EXPECT_TRUE(g.shown("TurnDeviceCard"));
}
