// What is only shown (the gauges' veils) is brought up to date on the ticks that
// are drawn, not on the others: a seeded match played with every tick drawn and the same match
// with none drawn but the last write the same trace line for line, and what the undrawn one
// shows when it is finally drawn is what the drawn one shows (every label, picture, fill, place
// and on/off).
#include <gtest/gtest.h>

#include <sstream>

#include "app/autopilot.h"
#include "engine/engine.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

struct Played {
  std::vector<std::string> trace;
  std::vector<std::string> shown;
};

// One line per UI graphic: its object's name, place and on/off, and what it shows.
std::vector<std::string> shown_of(Scene& s) {
  std::vector<std::string> out;
  auto place = [](const Component& c) {
    std::ostringstream o;
    const Object& obj = c.object();
    Vec3 p = obj.transform().position();
    o << obj.name() << " " << obj.active_in_hierarchy() << " " << c.enabled();
    // Where a hidden one stands is not shown.
    if (obj.active_in_hierarchy()) o << " " << p.x << "," << p.y;
    return o.str();
  };
  s.for_each_component<UIText>([&](UIText& t) { out.push_back(place(t) + " '" + t.text + "'"); });
  s.for_each_component<UIImage>([&](UIImage& i) {
    std::ostringstream o;
    o << place(i) << " " << (i.sprite ? i.sprite->name() : "-") << " " << i.fill_amount << " "
      << i.color.a;
    out.push_back(o.str());
  });
  return out;
}

Played play(bool draw_every_tick, uint64_t seed) {
  SdlOptions o;
  o.headless = true;
  o.width = 640;
  o.height = 360;
  std::string error;
  auto platform = SdlPlatform::create(o, &error);
  EXPECT_NE(platform, nullptr) << error;
  EngineConfig config;
  config.seed = seed;
  Engine eng(config, platform.get());
  eng.log().set_echo(false);
  eng.trace().set_capture(true);
  eng.settings().set_int("Tutorial", 1);
  eng.set_drawing(draw_every_tick);
  scenes::register_all(eng);
  app::Autopilot pilot(1);
  eng.add_frame_hook([&](Engine& e) { pilot.frame(e); });
  eng.load_scene(scenes::kGame);
  eng.run_frames(60 * 25 - 1);
  // The last tick drawn either way, as a window's frame that caught up on several ticks.
  eng.set_drawing(true);
  eng.run_frames(1);
  return {eng.trace().captured(), shown_of(eng.scene())};
}

}  // namespace

TEST(Presentation, UndrawnTicksLeaveTheTraceAndWhatIsShownAsDrawnOnesDo) {
  for (uint64_t seed : {4u, 9u}) {
    SCOPED_TRACE(seed);
    Played drawn = play(true, seed), undrawn = play(false, seed);
    ASSERT_GT(drawn.trace.size(), 20u);
    ASSERT_EQ(drawn.trace.size(), undrawn.trace.size());
    for (size_t i = 0; i < drawn.trace.size(); ++i)
      ASSERT_EQ(drawn.trace[i], undrawn.trace[i]) << "line " << i;
    ASSERT_GT(drawn.shown.size(), 10u);
    ASSERT_EQ(drawn.shown.size(), undrawn.shown.size());
    for (size_t i = 0; i < drawn.shown.size(); ++i) EXPECT_EQ(drawn.shown[i], undrawn.shown[i]);
  }
}
