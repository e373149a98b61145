// SHARE in a desktop window: a goal's link goes on the desktop's clipboard, the link of the
// match up to half a second past the goal.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/input_script.h"
#include "app/replay_link.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "match/game_controller.h"
#include "match/instant_replay.h"
#include "match/pause_manager.h"
#include "support/temp_dir.h"
#include "window_run.h"

TEST(WindowShare, ShareInAWindowPutsTheGoalsLinkOnTheClipboard) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  test_support::TempDir dir;
  app::Options o;
  o.scene = "Game";
  o.idle = true;  // the bot scores against a player who stands still
  o.seed = 13;
  o.settings_file = dir.file("s.ini");
  o.window_given = true;
  int status = 0;
  std::unique_ptr<app::Session> session = app::start(o, window_hooks(), &status);
  ASSERT_NE(session, nullptr) << status;
  engine::Engine& eng = *session->engine;
  eng.set_real_time(false);
  eng.set_drawing(false);
  // Other windows opening on the same display (tests run side by side) may take the focus,
  // which pauses a match: play on through it.
  PauseManager* pause = eng.scene().find_component<PauseManager>();
  ASSERT_NE(pause, nullptr);
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      eng.run_frames(1);
      if (pause->paused()) pause->UnPauseGame();
    }
  };
  for (int i = 0; i < 3000 && GameController::instace->EnemyScore == 0; ++i) run(1);
  ASSERT_EQ(GameController::instace->EnemyScore, 1) << "the bot scores";
  SDL_SetClipboardText("");
  run(40);
  engine::Object* share = eng.scene().find("ShareButton");
  ASSERT_TRUE(share && share->active_in_hierarchy()) << "SHARE shows during the goal's wait";
  const engine::Vec2 at = engine::screen_rect(*share).center();
  const float h = eng.screen_size().y;
  for (Uint8 state : {SDL_PRESSED, SDL_RELEASED}) {
    SDL_Event e{};
    e.type = state == SDL_PRESSED ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = state;
    e.button.x = int(at.x);
    e.button.y = int(h - at.y);
    SDL_PushEvent(&e);
  }
  run(3);
  const int64_t goal = eng.scene().find_component<InstantReplay>()->goalTick();
  char* clip = SDL_GetClipboardText();
  const std::string copied = clip ? clip : "";
  SDL_free(clip);
  EXPECT_EQ(copied, app::replay_link(app::kDefaultLinkBase, app::scene_recording(eng, goal + 30)));
  EXPECT_EQ(app::finish(*session), 0);
}
