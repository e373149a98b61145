// The game run as the binary runs it, in a real window (skipped without a display): the match
// keeps the real clock, --frames counts ticks, and the trace is the headless run's.
#include <chrono>
#include <fstream>
#include <sstream>

#include "app/run.h"
#include "sdl_fixture.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

app::PlatformHooks sdl_hooks() {
  app::PlatformHooks h;
  h.make_platform = [](const app::Options& o, std::string* error) -> std::unique_ptr<Platform> {
    SdlOptions so;
    so.headless = o.headless;
    so.width = o.width;
    so.height = o.height;
    so.audio = false;
    return SdlPlatform::create(so, error);
  };
  h.encode_png = [](const Image& image, std::string* png) { return encode_png(image, png); };
  return h;
}

// The trace's lines but the first ("start", which says whether the run was headless).
std::vector<std::string> trace_lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

bool has_display() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

TEST(SdlPlatform, AWindowedMatchKeepsTheRealClockAndTracesAsHeadless) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  test_support::TempDir dir;
  app::Options o;
  o.scene = "Game";
  o.idle = true;
  o.seed = 11;
  o.frames = 150;
  o.width = 640;
  o.height = 360;
  o.settings_file = dir.file("settings.ini").string();

  o.trace_file = dir.file("window.jsonl").string();
  auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(app::run(o, sdl_hooks()), 0);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // 150 ticks are two and a half seconds of real time in a window, however fast it draws (the
  // first drawn frame runs a tick at once).
  EXPECT_GE(wall, 149.0 / 60);

  o.headless = true;
  o.trace_file = dir.file("headless.jsonl").string();
  std::filesystem::remove(o.settings_file);
  ASSERT_EQ(app::run(o, sdl_hooks()), 0);

  std::vector<std::string> window = trace_lines(dir.file("window.jsonl"));
  std::vector<std::string> headless = trace_lines(dir.file("headless.jsonl"));
  ASSERT_FALSE(headless.empty());
  EXPECT_NE(headless.back().find("\"frame\":150,"), std::string::npos) << headless.back();
  EXPECT_EQ(window, headless);
}
