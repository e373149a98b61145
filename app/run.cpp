#include "app/run.h"

#include <cstdio>
#include <random>

#include "app/drivers.h"
#include "art/catalog.h"
#include "engine/engine.h"
#include "scenes/scenes.h"

namespace app {

static void say(const std::string& line) { std::fprintf(stderr, "noggin: %s\n", line.c_str()); }

static uint64_t fresh_seed() {
  std::random_device rd;
  return (uint64_t(rd()) << 32) ^ rd();
}

int run(const Options& o, const PlatformHooks& hooks) {
  if (!o.art_sheet_file.empty()) {
    engine::Image sheet = art::contact_sheet();
    if (!hooks.save_png || !hooks.save_png(sheet, o.art_sheet_file)) {
      say("cannot write " + o.art_sheet_file);
      return 1;
    }
    return 0;
  }

  std::string error;
  std::unique_ptr<engine::Platform> platform =
      hooks.make_platform ? hooks.make_platform(o, &error) : nullptr;
  if (!platform) {
    say(error.empty() ? "cannot start" : error);
    return 1;
  }

  engine::EngineConfig config;
  if (!o.settings_file.empty()) {
    config.settings_path = o.settings_file;
  } else {
    std::string dir = hooks.pref_path ? hooks.pref_path() : std::string();
    if (dir.empty())
      say("no preference folder on this machine; settings are kept for this run only");
    else
      config.settings_path = dir + "settings.ini";
  }
  config.seed = o.seed ? *o.seed : fresh_seed();
  config.trace_path = o.trace_file;

  engine::Engine eng(config, platform.get());
  if (eng.trace_open_failed()) {
    say("cannot write trace file " + o.trace_file);
    return 1;
  }
  // The seed as given to --seed, so that any run can be replayed from its trace.
  eng.trace().emit("start", {{"seed", uint64_t(config.seed)},
                             {"headless", o.headless},
                             {"width", o.width},
                             {"height", o.height}});
  for (auto& [key, value] : o.sets) eng.settings().set_int(key, value);

  scenes::register_all(eng);
  std::unique_ptr<Driver> driver = make_driver(o);
  if (driver) eng.add_frame_hook([d = driver.get()](engine::Engine& e) { d->frame(e); });

  // A headless run draws only what it must: the last frame, for a screenshot. A window keeps
  // the real clock: each drawn frame runs the ticks that real time asks for.
  eng.set_drawing(!o.headless);
  eng.set_real_time(!o.headless);
  // --frames counts ticks, headless or not, so a window stops on the same tick.
  eng.set_stop_condition([&o, d = driver.get()](engine::Engine& e) {
    return (o.frames > 0 && e.time().frame() >= o.frames) || (d && d->done());
  });
  eng.load_scene(o.scene.empty() ? scenes::kStartup : o.scene);
  eng.run();
  if (driver) driver->finish(eng);

  int status = 0;
  if (!o.screenshot_file.empty()) {
    if (o.headless || eng.time().frame() == 0) platform->present(eng.scene());
    if (!platform->save_screenshot(o.screenshot_file)) {
      say("cannot write screenshot " + o.screenshot_file);
      status = 1;
    }
  }
  eng.trace().flush();
  return status;
}

}  // namespace app
