// What keeps the bot from playing one situation the same way every time, and the header that
// no longer sends a ball behind or on top of its head into its own net.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "bot_fixture.h"

namespace {

using D = Direction2Move;
namespace tb = tuning::bot;

constexpr float kStep = 0.02f;


int headers(const BotGame& g) { return g.count_trace("\"kind\":\"header\""); }

}  // namespace

// A ball behind the head or on top of it is not headed: the push (up and to the left) would
// drive it through the head, and it rebounded into the bot's own net. From the front to a
// little past the top it is headed as before.
TEST(BotOwnGoal, NoHeaderAtABallBehindOrOnTopOfTheHead) {
  struct Case {
    const char* where;
    engine::Vec3 from_head;  // the ball's centre from the head's centre
    bool headed;
  };
  const Case cases[] = {
      {"in front", {-1.1f, 0.2f, 0}, true},
      {"in front and above", {-0.8f, 0.8f, 0}, true},
      {"a little in front of the top", {-0.45f, 1.1f, 0}, true},
      {"on top", {0, 1.2f, 0}, false},
      {"behind and above", {0.8f, 0.8f, 0}, false},
      {"behind", {1.2f, 0.1f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    BotGame g(4);
    g.quiet_bot({0, 0, 0});
    engine::Vec3 head = g.bot->transform().position() + engine::Vec3{0, 0.2f, 0};
    g.place_ball(head + c.from_head, {0.5f, -1, 0});
    g.bot->HeadKick();
    EXPECT_EQ(headers(g), c.headed ? 1 : 0);
    g.run_steps(1);
    engine::Vec3 v = g.ball->velocity();
    if (c.headed)
      EXPECT_LT(v.x, -5) << "headed away to the left";
    else
      EXPECT_GT(v.x, 0) << "left alone: it goes on as it came";
  }
}

// A ball the header leaves alone can come to rest on top of the head, or wedge between the head
// and the wall behind it at the bot's own goal, and it lay there for seconds (during play, while
// a goal was cheered, while the bot was stunned). The bot nods it off forward within a moment.
TEST(BotOwnGoal, ABallLeftOnTopOfTheHeadIsNoddedOffForward) {
  namespace tw = tuning::world;
  struct Case {
    const char* where;
    float bot_x;
    engine::Vec3 from_head;  // where the ball is put, from the head's centre
    bool stunned, goal_cheered;
  };
  const Case cases[] = {
      {"on top, in the middle", 2, {0, 1.2f, 0}, false, false},
      {"wedged against its own wall", 8.8f, {0.4f, 1.13f, 0}, false, false},
      {"on top, stunned", 2, {0, 1.2f, 0}, true, false},
      {"on top, a goal being cheered", 2, {0, 1.2f, 0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    BotGame g(5);
    g.play(true);
    g.place_player(-6);
    g.place_bot(c.bot_x);
    g.bot->MovingDir = D::none;
    if (c.stunned) g.bot->stun();
    g.bot->endOfMatch = c.goal_cheered;
    g.eng.run_frames(10);
    engine::Vec3 head = g.bot->transform().position() + engine::Vec3{0, 0.2f, 0};
    g.place_ball(head + c.from_head);
    double on_head = 0, longest = 0;
    for (int i = 0; i < 120; ++i) {
      g.eng.run_frame();
      engine::Vec3 h = g.bot->transform().position() + engine::Vec3{0, 0.2f, 0};
      engine::Vec3 b = g.ball_object->transform().position();
      bool on = engine::distance(b, h) <= 0.8f + tw::kBallRadius + 0.1f &&
                b.y - tw::kBallRadius >= h.y + 0.8f - 0.1f;
      on_head = on ? on_head + 1.0 / 60 : 0;
      longest = std::max(longest, on_head);
    }
    EXPECT_LT(longest, 0.75) << "seconds on the head";
    EXPECT_GE(headers(g), 1) << "nodded off";
    EXPECT_LT(g.ball_object->transform().position().x, c.bot_x) << "forward, not behind";
  }
}

// Headers and shots leave at angles drawn within the level's spread of their own, so that one
// situation does not always give one ball path; with no spread they keep their own angles.
TEST(BotVariety, HeadersAndShotsSpreadAsTheLevelSaysAndNoMore) {
  struct Case {
    const char* what;
    bool header;
    float spread;
    float own_angle;
  };
  const Case cases[] = {{"header, spread", true, 12, 160},
                        {"header, none", true, 0, 160},
                        {"shot, spread", false, 10, 135},
                        {"shot, none", false, 0, 135}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int> seen;  // whole degrees
    float lo = 1e9f, hi = -1e9f;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      BotGame g(seed, [&](engine::Scene&, EnemyController& bot) {
        bot.headerSpread = c.header ? c.spread : 0;
        bot.shotSpread = c.header ? 0 : c.spread;
        bot.strikeGapSeconds = 0;
      });
      g.quiet_bot({0, 0, 0});
      EnemyController& bot = *g.bot;
      if (c.header) {
        g.place_ball({g.bot_x() - 1.2f, 0, 0});
        bot.HeadKick();
      } else {
        g.place_ball({g.bot_x() + 0.3f, 2.5f, 0});  // put in front of the bot by the shot
        bot.canShoot = true;
        bot.canJump = true;
        bot.shoot();
      }
      g.run_steps(1);
      float a = angle_of(g.ball->velocity());
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      seen.insert(int(std::lround(a)));
    }
    EXPECT_GE(lo, c.own_angle - c.spread - 0.5f);
    EXPECT_LE(hi, c.own_angle + c.spread + 0.5f);
    if (c.spread > 0)
      EXPECT_GE(seen.size(), 6u) << "twelve seeds, twelve draws";
    else
      EXPECT_EQ(seen.size(), 1u);
  }
}

// At the whistle the bot guards a drawn spot between the ball and its goal for a drawn while,
// then plays; with a reach (openingNear) a ball that comes that near ends the guard at once,
// without one (the levels' own: it keeps goal) it does not. Seeds differ in spot and time, and
// each seed replays its own.
TEST(BotVariety, AtTheKickOffItGuardsADrawnSpotForADrawnWhile) {
  float near = 1.5f, hold_min = 0.5f;
  auto tweak = [&](engine::Scene&, EnemyController& bot) {
    bot.openingHoldMin = hold_min;
    bot.openingHoldMax = 1.5f;
    bot.openingSpotMin = 2;
    bot.openingSpotMax = 4;
    bot.openingNear = near;
  };
  struct Seen {
    float spot;
    int left_frame;  // the first frame it walked left off its spot, -1 never
  };
  auto watch = [&](uint64_t seed, bool ball_near) {
    BotGame g(seed, tweak);
    g.play();
    g.place_player(-6);
    g.place_ball(ball_near ? engine::Vec3{4.5f, -1.4f, 0} : engine::Vec3{-1, 3.5f, 0});
    Seen s{0, -1};
    bool stood = false;
    for (int f = 0; f < 200; ++f) {
      g.eng.run_frames(1);
      if (!stood && g.bot->MovingDir == D::none) {
        stood = true;
        s.spot = g.bot_x();
      }
      if (stood && s.left_frame < 0 && g.bot->MovingDir == D::left) s.left_frame = f;
    }
    return s;
  };
  std::set<int> spots, starts;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    Seen s = watch(seed, false);
    EXPECT_GE(s.spot, 2 - 0.3f);
    EXPECT_LE(s.spot, 4 + 0.3f);
    // The guard ends between 0.5 and 1.5 s (30 to 90 frames): then the bot goes for the ball
    // on its left.
    EXPECT_GE(s.left_frame, 28);
    EXPECT_LE(s.left_frame, 92);
    spots.insert(int(std::lround(s.spot * 10)));
    Seen again = watch(seed, false);
    EXPECT_EQ(again.spot, s.spot) << "a seed replays exactly";
    EXPECT_EQ(again.left_frame, s.left_frame);
    if (s.left_frame >= 0) starts.insert(s.left_frame);
  }
  EXPECT_GE(spots.size(), 4u) << "the spot is drawn";
  EXPECT_GE(starts.size(), 4u) << "and so is the time";

  // A ball that comes near ends the guard at once (the bot goes for it), unless the guard has
  // no reach: then the bot stays on its spot until its time is up.
  for (float reach : {1.5f, 0.0f}) {
    SCOPED_TRACE(reach);
    near = reach;
    hold_min = 1.5f;  // guarding 1.5 s
    BotGame g(3, tweak);
    g.play();
    g.place_player(-6);
    g.eng.run_frames(45);  // on its spot by now
    const float spot = g.bot_x();
    g.place_ball({spot - 1.2f, 3.5f, 0});
    g.eng.run_frames(3);
    if (reach > 0) {
      EXPECT_EQ(g.bot->MovingDir, D::left);
    } else {
      EXPECT_NE(g.bot->MovingDir, D::left);
      EXPECT_NEAR(g.bot_x(), spot, 0.3f);
    }
  }
}

// Up with the play, the bot keeps on the ball's goal side at its drawn distance, in the human's
// half too; waiting (no attack), it keeps to its own rules and its own half.
TEST(BotVariety, UpWithThePlayItFollowsTheBallIntoTheOtherHalf) {
  struct Case {
    const char* what;
    float attack;
    bool crosses;
  };
  const Case cases[] = {{"always up with the play", 1, true}, {"never", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BotGame g(5, [&](engine::Scene&, EnemyController& bot) { bot.attackChance = c.attack; });
    g.play();
    g.place_player(-8);
    g.place_bot(2);
    g.bot->MovingDir = D::left;
    float least = 1e9f;
    for (int f = 0; f < 180; ++f) {
      // A ball drifting slowly toward the player's goal (never still), held up off the turf so
      // that no zone of the bot's reaches it.
      g.place_ball({-1.5f - f * 0.02f, 3.8f, 0}, {-1.2f, 0.3f, 0});
      g.eng.run_frames(1);
      least = std::min(least, g.bot_x());
      if (c.crosses) {
        float gap = g.bot_x() - g.ball_object->transform().position().x;
        if (f > 120) {
          EXPECT_GT(gap, 0.3f) << "on the ball's goal side";
          EXPECT_LT(gap, 3.2f) << "within its distance";
        }
      }
    }
    if (c.crosses)
      EXPECT_LT(least, -2) << "into the human's half";
    else
      EXPECT_GT(least, -2.5f);
  }
}
