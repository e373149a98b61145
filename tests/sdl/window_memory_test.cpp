// A real window (where there is a display) remembers its size and whether it was full screen:
// the game stores them when it closes and opens that way next time, unless the command line
// says otherwise. Headless runs leave them alone.
#include <SDL.h>

#include <fstream>

#include "app/options.h"
#include "app/run.h"
#include "engine/settings.h"
#include "sdl_fixture.h"
#include "window_run.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

std::string slurp_first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// A virtual display started without -noreset starts over whenever its last client leaves, and
// refuses connections while it does; one connection held for the whole test program keeps it
// up between the windows these tests open and close.
void hold_display() {
  static bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)held;
}

struct Ran {
  std::string start;  // the trace's start line
  std::string trace;  // all of it
  int status;
};

Ran run_game(std::vector<std::string> args, const std::filesystem::path& dir) {
  const std::string trace = (dir / "trace.jsonl").string();
  for (std::string a : {"--frames", "5", "--scene", "Menu", "--settings"}) args.push_back(a);
  args.push_back((dir / "settings.ini").string());
  args.push_back("--trace");
  args.push_back(trace);
  app::Options o;
  EXPECT_EQ(app::parse_options(args, o).status, app::ParseStatus::Ok);
  Ran r;
  r.status = app::run(o, window_hooks());
  r.start = slurp_first_line(trace);
  std::ifstream in(trace);
  r.trace.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

int stored(const std::filesystem::path& dir, const char* key) {
  for (auto& [k, v] : Settings::peek(dir / "settings.ini"))
    if (k == key) return v;
  return -1;
}

}  // namespace

TEST(SdlPlatform, AWindowRemembersItsSizeAndFullScreenBetweenRuns) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  hold_display();
  test_support::TempDir dir;
  struct Step {
    std::vector<std::string> args;
    const char* opened;  // in the start line
    int width, height, fullscreen;  // stored afterwards
  } steps[] = {
      {{"--window", "700x400"}, "\"width\":700,\"height\":400,\"fullscreen\":false", 700, 400, 0},
      {{}, "\"width\":700,\"height\":400,\"fullscreen\":false", 700, 400, 0},
      {{"--fullscreen"}, "\"width\":700,\"height\":400,\"fullscreen\":true", 700, 400, 1},
      // Full screen is remembered too; a given size still wins over the remembered one.
      {{"--window", "640x360"}, "\"width\":640,\"height\":360,\"fullscreen\":true", 640, 360, 1},
      // A headless run neither reads nor writes them.
      {{"--headless", "--window", "320x200"}, "\"width\":320,\"height\":200,\"fullscreen\":false",
       640, 360, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::PrintToString(s.args));
    Ran r = run_game(s.args, dir.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.start.find(s.opened), std::string::npos) << r.start;
    EXPECT_EQ(stored(dir.path(), "WindowWidth"), s.width);
    EXPECT_EQ(stored(dir.path(), "WindowHeight"), s.height);
    EXPECT_EQ(stored(dir.path(), "Fullscreen"), s.fullscreen);
  }
}

TEST(SdlPlatform, AWindowRemembersTheSizeItHadBeforeFullScreen) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  hold_display();
  SdlOptions o;
  o.width = 640;
  o.height = 360;
  o.audio = false;
  std::string error;
  auto platform = SdlPlatform::create(o, &error);
  ASSERT_NE(platform, nullptr) << error;
  Input input;
  auto resized = [&](int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    platform->handle_event(e, input);
  };
  ASSERT_TRUE(platform->window_state());
  EXPECT_EQ(platform->window_state()->width, 640);
  resized(900, 500);  // the player drags the window's corner
  EXPECT_EQ(platform->window_state()->width, 900);
  EXPECT_EQ(platform->window_state()->height, 500);
  platform->set_fullscreen(true);
  resized(1280, 720);  // the screen's size while full screen
  Platform::WindowState w = *platform->window_state();
  EXPECT_TRUE(w.fullscreen);
  EXPECT_EQ(w.width, 900);
  EXPECT_EQ(w.height, 500);
}

// A size larger than the display (remembered from a larger one, or typed) opens as large as fits,
// its shape kept: never a frame of pixels nobody sees. A remembered one is fitted without a word;
// a typed one says so in one line.
TEST(SdlPlatform, AWindowLargerThanTheDisplayIsFittedToIt) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  hold_display();
  SDL_Rect area{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0) << SDL_GetError();
  struct Case {
    const char* name;
    std::string stored;               // the settings file before the run
    std::vector<std::string> args;
    bool warned;
  };
  const Case cases[] = {
      {"remembered", "WindowWidth=16384\nWindowHeight=16384\n", {}, false},
      {"typed", "", {"--window", "16384x8192"}, true},
      {"typed, fits", "", {"--window", "640x400"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    std::ofstream(dir.path() / "settings.ini") << c.stored;
    Ran r = run_game(c.args, dir.path());
    ASSERT_EQ(r.status, 0);
    int w = stored(dir.path(), "WindowWidth"), h = stored(dir.path(), "WindowHeight");
    EXPECT_LE(w, area.w);
    EXPECT_LE(h, area.h);
    EXPECT_GE(w, 320);
    if (c.stored.empty() && !c.warned) {
      EXPECT_EQ(w, 640);
      EXPECT_EQ(h, 400);
    } else if (c.warned) {
      EXPECT_NEAR(double(w) / h, 2.0, 0.01) << "its shape is kept";
    }
    bool warned = r.trace.find("larger than the display") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << r.trace.substr(0, 600);
  }
}
