// build/noggin: the game, in a window or headless.
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "app/stop_signals.h"
#include "engine/sdl/sdl_platform.h"

static int play(int argc, char** argv) {
  app::Options options;
  if (std::optional<int> status = app::read_command_line(argc, argv, options)) return *status;

  app::PlatformHooks hooks;
  hooks.make_platform = [](const app::Options& o, std::string* error)
      -> std::unique_ptr<engine::Platform> {
    engine::SdlOptions so;
    so.headless = o.headless;
    so.width = o.width;
    so.height = o.height;
    so.audio = !o.headless;
    so.fullscreen = o.fullscreen;
    so.size_given = o.window_given;
    so.fit_to_display = o.replay_file.empty();
    // A window takes game controllers; a headless run only what its scripts say.
    so.gamepads = !o.headless;
    return engine::SdlPlatform::create(so, error);
  };
  hooks.pref_path = [] { return engine::sdl_pref_path(); };
  hooks.encode_png = [](const engine::Image& image, std::string* png) {
    return engine::encode_png(image, png);
  };
  app::catch_stop_signals();
  return app::run(options, hooks);
}

// Memory that runs out (a frame or a file too large for the machine) ends the run in one line:
// every object is unwound on the way out, so no output's temporary copy is left.
int main(int argc, char** argv) {
  try {
    return play(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("noggin: out of memory; the run was stopped and left no partial file\n", stderr);
    return 1;
  }
}
