// The game run as the binary runs it, in a real window (skipped without a display): the match
// keeps the real clock, --frames counts ticks, and a recording of a headless match replayed in
// the window gives the headless run's trace.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "app/run.h"
#include "sdl_fixture.h"
#include "window_run.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// The trace's lines but the first ("start", which says whether the run was headless).
std::vector<std::string> trace_lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

}  // namespace

TEST(SdlPlatform, AWindowedMatchKeepsTheRealClockAndTracesAsHeadless) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  test_support::TempDir dir;
  // A headless match played by the autopilot, recorded...
  app::Options o;
  o.headless = true;
  o.scene = "Game";
  o.autoplay = true;
  o.seed = 11;
  o.frames = 390;  // the kick-off comes after 3.6 s: two and a half seconds of play
  o.width = 640;
  o.height = 360;
  o.state_every = 5;
  o.state_every_given = true;
  o.settings_file = dir.file("settings.ini").string();
  o.record_file = dir.file("match.rec").string();
  o.trace_file = dir.file("headless.jsonl").string();
  ASSERT_EQ(app::run(o, window_hooks()), 0);

  // ...and played back in a window, in real time: the same ticks, the same trace.
  app::Options w;
  w.replay_file = o.record_file;
  w.trace_file = dir.file("window.jsonl").string();
  w.state_every = 5;
  w.state_every_given = true;
  auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(app::run(w, window_hooks()), 0);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // 390 ticks are six and a half seconds of real time in a window, however fast it draws (the
  // first drawn frame runs a tick at once).
  EXPECT_GE(wall, 389.0 / 60);

  std::vector<std::string> window = trace_lines(dir.file("window.jsonl"));
  std::vector<std::string> headless = trace_lines(dir.file("headless.jsonl"));
  ASSERT_GT(headless.size(), 78u);
  EXPECT_NE(headless.back().find("\"frame\":390,"), std::string::npos) << headless.back();
  auto has = [&](const char* event) {
    return std::any_of(headless.begin(), headless.end(), [&](const std::string& l) {
      return l.find(std::string("\"event\":\"") + event + "\"") != std::string::npos;
    });
  };
  EXPECT_TRUE(has("kickoff"));
  EXPECT_TRUE(has("jump") || has("strike")) << "the autopilot played";
  EXPECT_EQ(window, headless);
}
