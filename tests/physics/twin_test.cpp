// The benchmarks' bare Bullet twin of a match (bench/bare_twin.h) is a fair floor: driven by the
// recording of a real match, its Bullet keeps the same pairs, computes contacts for the same
// pairs and solves the same contact points as the match's Bullet, step for step: no more (fixed
// blocks tested against each other) and no less.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "bench/bare_twin.h"
#include "engine/engine.h"
#include "scenes/scenes.h"

TEST(BareTwin, DoesTheMatchsBulletWorkStepForStep) {
  engine::EngineConfig config;
  config.seed = 3;
  engine::Engine eng(config);
  eng.log().set_echo(false);
  eng.settings().set_int("Tutorial", 1);
  scenes::register_all(eng);
  app::Autopilot pilot(1);
  eng.add_frame_hook([&](engine::Engine& e) { pilot.frame(e); });
  eng.load_scene(scenes::kGame);
  bench::BareTwin twin;
  twin.record(eng.scene().physics());
  eng.run_frames(60 * 40);  // the kick-off, then play
  bench::BareTwin::stop_recording(eng.scene().physics());

  const std::vector<bench::StepWork>& game = twin.source_work();
  ASSERT_GT(game.size(), 1500u);
  size_t same = 0;
  bench::StepWork sum_game, sum_twin;
  for (size_t i = 0; i < game.size(); ++i) {
    twin.step();
    bench::StepWork w = bench::work_of(twin.world());
    if (w == game[i]) ++same;
    sum_game.pairs += game[i].pairs, sum_twin.pairs += w.pairs;
    sum_game.manifolds += game[i].manifolds, sum_twin.manifolds += w.manifolds;
    sum_game.points += game[i].points, sum_twin.points += w.points;
    sum_game.awake += game[i].awake, sum_twin.awake += w.awake;
  }
  EXPECT_GT(sum_game.points, 1000) << "the match's bodies touch things";
  EXPECT_GE(double(same), 0.95 * double(game.size())) << "steps with the very same work";
  EXPECT_NEAR(sum_twin.pairs, sum_game.pairs, 0.02 * sum_game.pairs);
  EXPECT_NEAR(sum_twin.manifolds, sum_game.manifolds, 0.02 * sum_game.manifolds);
  EXPECT_NEAR(sum_twin.points, sum_game.points, 0.02 * sum_game.points);
  EXPECT_NEAR(sum_twin.awake, sum_game.awake, 0.02 * sum_game.awake);
}
