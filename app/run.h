// Running the game: the command line's options turned into an engine, a platform, the scenes
// and a driver for the human side, and the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/platform.h"
#include "engine/texture.h"

namespace app {

// What the machine's platform layer provides (SDL in the game binary; tests give their own).
struct PlatformHooks {
  // A platform for these options, or null with a one-line reason.
  std::function<std::unique_ptr<engine::Platform>(const Options&, std::string* error)> make_platform;
  // The per-user preference folder, ending in '/', or empty.
  std::function<std::string()> pref_path;
  // An image as the bytes of a PNG file.
  std::function<bool(const engine::Image&, std::string* png)> encode_png;
};

// Runs the game; returns the process exit status.
int run(const Options& options, const PlatformHooks& hooks);

}  // namespace app
