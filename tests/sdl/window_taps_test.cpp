// A real window hands every event of a drawn frame to one tick: a click shorter than a frame
// (its down and its up polled together) must still press the button, every time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "bot/enemy_controller.h"
#include "engine/engine.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui.h"
#include "match/game_controller.h"
#include "match/pause_manager.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

namespace {

void click(engine::Vec2 frame_point, float frame_height, Uint8 button_state) {
  SDL_Event e{};
  e.type = button_state == SDL_PRESSED ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = button_state;
  e.button.which = 0;
  e.button.x = int(frame_point.x);
  e.button.y = int(frame_height - frame_point.y);
  SDL_PushEvent(&e);
}

}  // namespace

TEST(WindowTaps, AWindowTakesEveryClickShorterThanAFrame) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  engine::SdlOptions o;
  o.width = 1280;
  o.height = 720;
  o.audio = false;
  std::string error;
  auto platform = engine::SdlPlatform::create(o, &error);
  ASSERT_NE(platform, nullptr) << error;
  test_support::TempDir dir;
  engine::EngineConfig c;
  c.settings_path = dir.file("settings.ini");
  engine::Engine eng(c, platform.get());
  eng.log().set_echo(false);
  eng.trace().set_capture(true);
  eng.settings().set_int("Tutorial", 1);
  scenes::register_all(eng);
  eng.load_scene(scenes::kGame);
  eng.run_frames(2);
  // The bot stands aside (as in its super combo it neither walks nor strikes), so that nothing
  // of its play (a header at the player, a stun) keeps the character from jumping.
  eng.scene().find_component<EnemyController>()->comboTimer = true;
  // The window's own events, polled each frame, without waiting for the display to draw.
  eng.set_drawing(false);
  const engine::Vec2 frame = platform->frame_size();
  // The card, tapped away by a click within one frame too.
  engine::Vec2 card = engine::screen_rect(*eng.scene().find("TutorialDismiss")).center();
  click(card, frame.y, SDL_PRESSED);
  click(card, frame.y, SDL_RELEASED);
  for (int i = 0; i < 600 && !GameController::instace->gameReady; ++i) eng.run_frames(1);
  ASSERT_TRUE(GameController::instace->gameReady) << "the card's click was lost";
  // Nine clicks on Jump, each down and up within one frame, each once the character has landed.
  engine::Vec2 jump = engine::screen_rect(*eng.scene().find("Jump")).center();
  int jumps = 0;
  size_t seen = eng.trace().captured().size();
  for (int n = 0; n < 9; ++n) {
    click(jump, frame.y, SDL_PRESSED);
    click(jump, frame.y, SDL_RELEASED);
    eng.run_frames(90);
    const auto& lines = eng.trace().captured();
    for (; seen < lines.size(); ++seen)
      jumps += lines[seen].find("\"event\":\"jump\"") != std::string::npos &&
               lines[seen].find("\"side\":\"player\"") != std::string::npos;
  }
  EXPECT_EQ(jumps, 9);
}
