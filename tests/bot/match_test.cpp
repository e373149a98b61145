// Whole matches in the real Game scene: the bot plays against an idle human side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/drivers.h"
#include "bot_fixture.h"

namespace {

// A 60-second match (the default options) with only the tutorial card dismissed on the human
// side, as `--idle` does; returns the trace.
std::vector<std::string> idle_match(uint64_t seed) {
  engine::EngineConfig config;
  config.seed = seed;
  engine::Engine eng(config);
  eng.log().set_echo(false);
  eng.trace().set_capture(true);
  eng.set_drawing(false);
  scenes::register_all(eng);
  eng.load_scene("Game");
  bool tapped = false;
  eng.add_frame_hook([&tapped](engine::Engine& e) {
    if (!tapped) tapped = app::tap_object(e, "TutorialDismiss", -1);
  });
  // Countdown, whistle, 60 s of play, the decision and the panel.
  eng.run_frames(60 * 72);
  return eng.trace().captured();
}

int count(const std::vector<std::string>& trace, const std::string& needle) {
  int n = 0;
  for (const std::string& line : trace)
    if (line.find(needle) != std::string::npos) ++n;
  return n;
}

TEST(BotMatch, SameSeedSameMatchAndTheBotScores) {
  std::vector<std::string> a = idle_match(42);
  std::vector<std::string> b = idle_match(42);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first difference at line " << i;
  EXPECT_EQ(count(a, "\"event\":\"kickoff\""), 1);
  EXPECT_GE(count(a, "\"event\":\"goal\",\"side\":2"), 1);
  EXPECT_GE(count(a, "\"event\":\"strike\",\"by\":\"bot\""), 1);
  EXPECT_EQ(count(a, "\"event\":\"panel\""), 1);
}

// Fair but beatable: against the autopilot, which plays the human side through the on-screen
// controls, the bot loses on goals over a set of matches and still scores.
TEST(BotMatch, AgainstTheAutopilotTheBotScoresButConcedesMore) {
  int player = 0, bot = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    engine::EngineConfig config;
    config.seed = seed;
    engine::Engine eng(config);
    eng.log().set_echo(false);
    eng.trace().set_capture(true);
    eng.set_drawing(false);
    scenes::register_all(eng);
    eng.load_scene("Game");
    app::Autopilot pilot(1);
    eng.add_frame_hook([&pilot](engine::Engine& e) { pilot.frame(e); });
    eng.run_frames(60 * 72);
    player += count(eng.trace().captured(), "\"event\":\"goal\",\"side\":1");
    bot += count(eng.trace().captured(), "\"event\":\"goal\",\"side\":2");
  }
  EXPECT_GE(bot, 2);
  EXPECT_GT(player, bot);
}

}  // namespace
