// Instant replays of goals: shown again from the scene's own log by running the match again, the
// ball's path in the replay is the path it took; afterwards play goes on exactly where it was;
// and nothing of the replay reaches the live match (settings, sounds, trace lines, records).
#include <map>

#include "game_fixture.h"
#include "match/instant_replay.h"
#include "match/match_records.h"

using match_test::Game;
using match_test::TempDir;

namespace {

struct Sample {
  float x, y, vx, vy;
  bool operator==(const Sample& o) const {
    return x == o.x && y == o.y && vx == o.vx && vy == o.vy;
  }
};

Sample ball_of(Game& g) {
  engine::RigidBody& b = *g.gc().ball;
  engine::Vec3 p = b.transform().position(), v = b.velocity();
  return {p.x, p.y, v.x, v.y};
}

// Plays with an idle player (the bot scores by itself), the ball's state kept for every tick,
// until the first goal.
struct Played {
  std::map<int64_t, Sample> path;
  int64_t goal = 0;
};

Played play_to_goals(Game& g, size_t goals, int limit = 60 * 600) {
  Played p;
  g.kick_off();
  for (int i = 0; i < limit && g.count("goal") < goals; ++i) {
    g.frames(1);
    p.path[g.eng.scene_ticks()] = ball_of(g);
  }
  EXPECT_EQ(g.count("goal"), goals) << "the bot scores against an idle player";
  p.goal = g.find<InstantReplay>()->goalTick();
  return p;
}

}  // namespace

TEST(InstantReplay, TheReplaysBallPathIsTheOriginalsAndPlayGoesOnWhereItWas) {
  TempDir dir;
  Game g({1280, 720}, dir.file("settings"));
  Played live = play_to_goals(g, 1);
  ASSERT_GT(live.goal, 300);
  InstantReplay& offer = *g.find<InstantReplay>();
  EXPECT_TRUE(offer.offered());
  ASSERT_TRUE(g.shown("ReplayButton"));
  g.frames(40);  // into the wait after the goal
  // The state the replay must come back to.
  const int64_t asked_at = g.eng.scene_ticks() + 1;
  ASSERT_TRUE(g.tap("ReplayButton"));
  g.frames(1);
  ASSERT_TRUE(g.eng.replaying());
  EXPECT_FALSE(g.shown("ReplayButton")) << "the offer is taken";

  // Shown tick by tick: five seconds before the goal, at normal speed, then its last two again
  // (a frame that runs the match again shows none).
  std::vector<int64_t> shown;
  int mismatches = 0, compared = 0;
  for (int i = 0; i < 60 * 20 && g.eng.replaying(); ++i) {
    const bool preparing = g.eng.replay_preparing();
    int64_t t = g.eng.scene_ticks() + 1;  // the tick this frame shows
    g.frames(1);
    if (!g.eng.replaying()) break;
    if (preparing) continue;
    if (shown.empty()) { EXPECT_TRUE(g.shown("ReplayBadge")); }
    shown.push_back(t);
    auto it = live.path.find(t);
    if (it == live.path.end() || t > live.goal) continue;
    ++compared;
    if (!(ball_of(g) == it->second)) ++mismatches;
  }
  EXPECT_FALSE(g.eng.replaying());
  EXPECT_EQ(mismatches, 0) << "the replay's ball path differs from the original's";
  EXPECT_EQ(compared, 300 + 1 + 120 + 1) << "every tick of the five seconds, and the two again";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), live.goal - 300);
  const auto goal_at = std::find(shown.begin(), shown.end(), live.goal);
  EXPECT_NE(goal_at, shown.end());
  EXPECT_NE(std::find(goal_at + 1, shown.end(), live.goal - 120), shown.end())
      << "the last two seconds come again";

  // Back where it was: the tick the replay was asked at, and play goes on from it.
  EXPECT_EQ(g.eng.scene_ticks(), asked_at);
  auto replay = g.events("replay");
  ASSERT_EQ(replay.size(), 1u);
  const int64_t base = g.eng.scene_log().start().time.frame();
  EXPECT_EQ(replay[0].integer("start"), base + live.goal - 300);
  EXPECT_EQ(replay[0].integer("end"), base + live.goal);
  EXPECT_EQ(g.count("goal"), 1u) << "no trace line of the goal shown again";
  EXPECT_EQ(g.count("scene"), 1u) << "nor of the scene built again";
  EXPECT_FALSE(g.shown("ReplayBadge"));
  EXPECT_EQ(g.gc().EnemyScore, 1);
  EXPECT_TRUE(g.run_until("throwin", 400)) << "the reset goes on as it would have";
}

TEST(InstantReplay, PlayAfterAReplayIsThePlayThereWouldHaveBeenWithoutIt) {
  // The same match twice from the same seed: one with a replay watched after the first goal,
  // one without. From the tick the replay was asked at, the two traces are the same.
  auto run = [](bool watch) {
    TempDir dir;
    Game g({1280, 720}, dir.file("settings"));
    play_to_goals(g, 1);
    g.frames(40);
    // R, or nothing, and a frame to take it up; the replay (if any) is shown to its end.
    if (watch) g.key(engine::Key::R);
    g.frames(1);
    EXPECT_EQ(g.eng.replaying(), watch);
    while (g.eng.replaying()) g.frames(1);
    g.seconds(20);
    std::vector<std::string> lines;
    for (const std::string& l : g.eng.trace().captured())
      if (l.find("\"event\":\"replay\"") == std::string::npos) lines.push_back(l);
    return lines;
  };
  std::vector<std::string> with = run(true), without = run(false);
  ASSERT_EQ(with.size(), without.size());
  for (size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "line " << i;
}

TEST(InstantReplay, NothingOfTheReplayReachesTheLiveMatch) {
  TempDir dir;
  // The bot's fifth goal ends the match at the limit, and the replay of it runs the whole match
  // again: the tutorial's first dismissal ("Tutorial" stored), the pauses' log lines, every
  // sound, the match's decision and its records.
  Game g({1280, 720}, dir.file("settings"));
  g.eng.settings().set_int(keys::TimeMinutes, 3);  // time enough for five
  Played live = play_to_goals(g, 5);
  ASSERT_GT(live.goal, 0);
  ASSERT_EQ(g.count("records"), 1u);
  g.frames(20);
  const uint64_t plays = g.eng.audio().plays();
  const auto settings = g.eng.settings().entries();
  const size_t lines = g.eng.trace().captured().size();
  const size_t log_lines = g.eng.log().captured().size();
  g.key(engine::Key::R);
  g.frames(1);
  ASSERT_TRUE(g.eng.replaying());
  EXPECT_TRUE(g.eng.rerunning());
  while (g.eng.replaying()) g.frames(1);
  EXPECT_EQ(g.eng.audio().plays(), plays) << "the replay is silent";
  EXPECT_EQ(g.eng.settings().entries(), settings);
  // Only the replay's own line, and none of the re-run's ("Tutorial" stored, "Game is Paused").
  ASSERT_EQ(g.eng.trace().captured().size(), lines + 1);
  EXPECT_NE(g.eng.trace().captured().back().find("\"event\":\"replay\""), std::string::npos);
  EXPECT_EQ(g.eng.log().captured().size(), log_lines);
  // The file on disk says what play stored, no more.
  engine::Settings again(dir.file("settings"), nullptr, nullptr);
  EXPECT_EQ(again.entries(), settings);
  EXPECT_EQ(records::load(0).losses, 1);
  // And the match ends on its panel as it would have.
  EXPECT_TRUE(g.run_until("panel", 200));
  EXPECT_EQ(g.count("records"), 1u);
}

TEST(InstantReplay, InAWindowItRunsOnTheRealClockAtEachPassSpeedAndATapSkipsIt) {
  TempDir dir;
  Game g({1280, 720}, dir.file("settings"));
  Played live = play_to_goals(g, 1);
  g.frames(40);
  g.key(engine::Key::R);
  g.frames(1);
  ASSERT_TRUE(g.eng.replaying());
  // A display at 60 Hz: the first pass shows a tick a drawn frame, the slow pass one every two.
  int64_t now = 1'000'000'000;
  const int64_t frame_ns = 1'000'000'000 / 60;
  auto drawn = [&] {
    now += frame_ns;
    g.eng.run_drawn_frame(now);
  };
  do drawn();  // the clock starts once the replay is ready
  while (g.eng.replay_preparing());
  auto shown_over = [&](int frames) {
    int64_t before = g.eng.scene_ticks();
    for (int i = 0; i < frames; ++i) drawn();
    return g.eng.scene_ticks() - before;
  };
  EXPECT_NEAR(double(shown_over(120)), 120, 2) << "normal speed";
  // On into the slow pass (it starts two seconds before the goal, after the first reaches it).
  while (g.eng.replaying() && g.eng.scene_ticks() < live.goal) drawn();
  while (g.eng.replaying() && g.eng.scene_ticks() >= live.goal - 100) drawn();
  while (g.eng.replay_preparing()) drawn();
  ASSERT_TRUE(g.eng.replaying());
  EXPECT_NEAR(double(shown_over(60)), 30, 2) << "half speed";
  // A finger comes down: the replay ends there, and play is where it was.
  g.eng.input().push_pointer(engine::PointerPhase::Down, 3, {640, 360});
  drawn();
  for (int i = 0; i < 60 && g.eng.replaying(); ++i) {
    EXPECT_TRUE(g.eng.replay_preparing()) << "brought back, not shown further";
    drawn();
  }
  EXPECT_FALSE(g.eng.replaying());
  EXPECT_EQ(g.count("replay"), 1u);
  // The finger's lift reaches play (it was down when the replay ended); play runs on.
  g.eng.input().push_pointer(engine::PointerPhase::Up, 3, {640, 360});
  const int64_t back = g.eng.scene_ticks();
  for (int i = 0; i < 30; ++i) drawn();
  EXPECT_GE(g.eng.scene_ticks(), back + 28);
}

// A signal while a replay is on show (no tick of the run goes by): the run ends at once, with
// the live match brought back to where the replay was asked, as its outputs must show it.
TEST(InstantReplay, AnInterruptDuringAReplayEndsTheRunWithTheLiveMatchBack) {
  TempDir dir;
  Game g({1280, 720}, dir.file("settings"));
  play_to_goals(g, 1);
  g.frames(40);
  const int64_t asked_at = g.eng.scene_ticks() + 1;
  ASSERT_TRUE(g.tap("ReplayButton"));
  g.frames(30);
  ASSERT_TRUE(g.eng.replaying());
  int asked = 0;
  g.eng.set_interrupt([&] { return ++asked > 0; });
  g.eng.set_stop_condition([](engine::Engine&) { return true; });  // a live tick would end it too
  g.eng.run();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(g.eng.replaying());
  EXPECT_EQ(g.eng.scene_ticks(), asked_at) << "no tick past the one the replay was asked at";
  EXPECT_EQ(g.gc().EnemyScore, 1);
}
