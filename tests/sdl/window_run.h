// For the tests that open real windows: whether there is a display, and the game's run on the
// SDL platform as the binary makes it (no sound device, so that a test machine stays quiet).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/run.h"
#include "engine/sdl/sdl_platform.h"

inline bool has_display() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

inline app::PlatformHooks window_hooks() {
  app::PlatformHooks h;
  h.make_platform = [](const app::Options& o,
                       std::string* error) -> std::unique_ptr<engine::Platform> {
    engine::SdlOptions so;
    so.headless = o.headless;
    so.width = o.width;
    so.height = o.height;
    so.audio = false;
    so.fullscreen = o.fullscreen;
    so.size_given = o.window_given;
    so.fit_to_display = o.replay_file.empty();
    return engine::SdlPlatform::create(so, error);
  };
  h.encode_png = [](const engine::Image& image, std::string* png) {
    return engine::encode_png(image, png);
  };
  return h;
}
