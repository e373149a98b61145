// build/noggin: the game, in a window or headless.
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "app/stop_signals.h"
#include "engine/sdl/sdl_platform.h"

int main(int argc, char** argv) {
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
