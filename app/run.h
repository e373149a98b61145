// Running the game: the command line's options turned into an engine, a platform, the scenes
// and a driver for the human side, and the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/platform.h"
#include "engine/texture.h"

namespace engine {
class Engine;
}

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

class Driver;

// A game set up and ready to run: its platform, engine and human side's driver.
struct Session {
  Session();
  ~Session();
  struct Parts;  // what the run keeps beside the engine (recorder, scripts, tallies)
  std::unique_ptr<Parts> parts;
  Options options;
  std::unique_ptr<engine::Platform> platform;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Driver> driver;
};

// Sets the game up for these options, with its first scene loaded. Null when there is nothing
// to run: *status is then the exit status (0 after writing --art-sheet, 2 for a bad script, 1
// on a failure).
std::unique_ptr<Session> start(const Options& options, const PlatformHooks& hooks, int* status);
// Ends a run: the driver's last word, the screenshot asked for, the trace flushed. Returns the
// exit status.
int finish(Session& session);

// Runs the game; returns the process exit status.
int run(const Options& options, const PlatformHooks& hooks);

}  // namespace app
