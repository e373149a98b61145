// Game controllers through SDL's game-controller interface, with SDL's virtual controllers
// plugged in and pulled out while the game runs: the pad's buttons and stick reach the game,
// several controllers count as one, a controller pulled out lets go, and the game and its menu
// can be played with one.
#include <SDL.h>

#include <cmath>
#include <string>

#include "bot/enemy_controller.h"
#include "engine/engine.h"
#include "engine/sdl/sdl_gamepad.h"
#include "match/game_controller.h"
#include "match/match_options.h"
#include "menu/pad_focus.h"
#include "player/player_controller.h"
#include "scenes/scenes.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

// A virtual controller of the usual layout, plugged in on construction.
class VirtualPad {
 public:
  VirtualPad() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(device_, 0) << SDL_GetError();
    id_ = SDL_JoystickGetDeviceInstanceID(device_);
  }
  ~VirtualPad() { unplug(); }
  void unplug() {
    if (plugged()) SDL_JoystickDetachVirtual(device_index());
    id_ = -1;
  }
  bool plugged() const { return id_ >= 0 && device_index() >= 0; }
  // The controller must have been opened by the game (one frame after plugging in).
  void button(SDL_GameControllerButton b, bool down) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(id_);
    ASSERT_NE(j, nullptr) << "the game has not opened the controller";
    SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis a, float v) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(id_);
    ASSERT_NE(j, nullptr) << "the game has not opened the controller";
    SDL_JoystickSetVirtualAxis(j, a, Sint16(v * 32767));
  }

 private:
  int device_index() const {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) return i;
    return -1;
  }
  int device_ = -1;
  SDL_JoystickID id_ = -1;
};

// The game's scenes on a headless SDL platform that takes game controllers.
struct PadRig {
  PadRig() : dir(temp_folder("pad")) {
    SdlOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    o.gamepads = true;
    std::string error;
    platform = SdlPlatform::create(o, &error);
    EXPECT_NE(platform, nullptr) << error;
    EXPECT_NE(platform->gamepads(), nullptr);
    EngineConfig c;
    c.settings_path = dir / "settings.ini";
    c.seed = 3;
    eng = std::make_unique<Engine>(c, platform.get());
    eng->log().set_echo(false);
    eng->trace().set_capture(true);
    scenes::register_all(*eng);
  }
  ~PadRig() {
    eng.reset();
    platform.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void frames(int n) { eng->run_frames(n); }
  // A press and a release a few frames later, each taken up by a frame of the game.
  void tap(VirtualPad& pad, SDL_GameControllerButton b) {
    pad.button(b, true);
    frames(2);
    pad.button(b, false);
    frames(2);
  }
  size_t count(const std::string& text) {
    size_t n = 0;
    for (const std::string& l : eng->trace().captured()) n += l.find(text) != std::string::npos;
    return n;
  }

  std::filesystem::path dir;
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<Engine> eng;
};

}  // namespace

TEST(Gamepad, HotPluggedControllersDriveOnePadAndLetGoWhenPulledOut) {
  PadRig rig;
  rig.eng->register_scene("T", [](Scene&) {});
  rig.eng->load_scene("T");
  const Input& in = rig.eng->input();
  VirtualPad first;
  rig.frames(1);
  ASSERT_EQ(rig.platform->gamepads()->connected(), 1u);

  struct Case {
    SDL_GameControllerButton sdl;
    PadButton game;
  } buttons[] = {{SDL_CONTROLLER_BUTTON_A, PadButton::A},
                 {SDL_CONTROLLER_BUTTON_B, PadButton::B},
                 {SDL_CONTROLLER_BUTTON_X, PadButton::X},
                 {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
                 {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
                 {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
                 {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
                 {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight}};
  for (const Case& c : buttons) {
    SCOPED_TRACE(pad_button_name(c.game));
    first.button(c.sdl, true);
    rig.frames(1);
    EXPECT_TRUE(in.pad_pressed(c.game));
    EXPECT_TRUE(in.pad_held(c.game));
    rig.frames(1);
    EXPECT_FALSE(in.pad_pressed(c.game));
    EXPECT_TRUE(in.pad_held(c.game));
    first.button(c.sdl, false);
    rig.frames(1);
    EXPECT_FALSE(in.pad_held(c.game));
  }
  // The stick, with its dead zone.
  first.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);
  rig.frames(1);
  EXPECT_EQ(in.pad_axis(PadAxis::LeftX), 0);
  first.axis(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
  first.axis(SDL_CONTROLLER_AXIS_LEFTY, 0.5f);
  rig.frames(1);
  EXPECT_NEAR(in.pad_axis(PadAxis::LeftX), -0.8f, 1e-3);
  EXPECT_NEAR(in.pad_axis(PadAxis::LeftY), 0.5f, 1e-3);

  // A second controller: a button held on either counts; the stick pushed furthest wins.
  VirtualPad second;
  rig.frames(1);
  ASSERT_EQ(rig.platform->gamepads()->connected(), 2u);
  first.button(SDL_CONTROLLER_BUTTON_A, true);
  second.button(SDL_CONTROLLER_BUTTON_A, true);
  second.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
  rig.frames(1);
  EXPECT_TRUE(in.pad_held(PadButton::A));
  EXPECT_NEAR(in.pad_axis(PadAxis::LeftX), 0.9f, 1e-3);
  // Each is a pad of its own too, for two players: the first plugged in pad 1, the second pad 2.
  EXPECT_TRUE(in.pad_held(PadButton::A, 1));
  EXPECT_TRUE(in.pad_held(PadButton::A, 2));
  EXPECT_NEAR(in.pad_axis(PadAxis::LeftX, 1), -0.8f, 1e-3);
  EXPECT_NEAR(in.pad_axis(PadAxis::LeftX, 2), 0.9f, 1e-3);
  first.button(SDL_CONTROLLER_BUTTON_A, false);
  rig.frames(1);
  EXPECT_TRUE(in.pad_held(PadButton::A)) << "still held on the second";
  EXPECT_FALSE(in.pad_held(PadButton::A, 1));
  EXPECT_TRUE(in.pad_held(PadButton::A, 2));

  // Pulled out while held: the button and the stick let go.
  second.unplug();
  rig.frames(1);
  EXPECT_EQ(rig.platform->gamepads()->connected(), 1u);
  EXPECT_FALSE(in.pad_held(PadButton::A));
  EXPECT_NEAR(in.pad_axis(PadAxis::LeftX), -0.8f, 1e-3) << "the first one's stick again";
  first.unplug();
  rig.frames(1);
  EXPECT_EQ(rig.platform->gamepads()->connected(), 0u);
  EXPECT_EQ(in.pad_axis(PadAxis::LeftX), 0);

  // Plugged in again later, it works again, and is the first controller now.
  VirtualPad again;
  rig.frames(1);
  again.button(SDL_CONTROLLER_BUTTON_Y, true);
  rig.frames(1);
  EXPECT_TRUE(in.pad_held(PadButton::Y));
  EXPECT_TRUE(in.pad_held(PadButton::Y, 1));
  EXPECT_FALSE(in.pad_held(PadButton::Y, 2));
}

TEST(Gamepad, PlaysAMatchStartToFinishOfTheTutorialThroughPause) {
  PadRig rig;
  rig.eng->load_scene(scenes::kGame);
  VirtualPad pad;
  rig.frames(1);
  // Start dismisses the tutorial card.
  rig.tap(pad, SDL_CONTROLLER_BUTTON_START);
  ASSERT_FALSE(rig.eng->scene().find("Tutorial"));
  ASSERT_TRUE(rig.count("\"event\":\"kickoff\"") == 0);
  rig.frames(60 * 5);
  ASSERT_EQ(rig.count("\"event\":\"kickoff\""), 1u);

  // The stick walks right, the d-pad left.
  PlayerController& player = *GameController::instace->player->object().get_component<PlayerController>();
  const float x0 = player.transform().position().x;
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
  rig.frames(30);
  const float x1 = player.transform().position().x;
  EXPECT_GT(x1, x0 + 1);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  rig.frames(30);
  EXPECT_LT(player.transform().position().x, x1 - 1);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  rig.frames(2);
  // A jumps.
  const size_t jumps = rig.count("\"event\":\"jump\",\"side\":\"player\"");
  rig.tap(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(rig.count("\"event\":\"jump\",\"side\":\"player\""), jumps + 1);
  rig.frames(90);

  // Start pauses; A presses the highlighted Resume, and Start pauses again, B resumes.
  auto paused = [&] { return rig.eng->scene().find("PausePlane") != nullptr; };
  rig.tap(pad, SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(paused());
  PadFocus* focus = rig.eng->scene().find_component<PadFocus>();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus->showing());
  ASSERT_NE(focus->focused(), nullptr);
  EXPECT_EQ(focus->focused()->name(), "Resume");
  EXPECT_TRUE(rig.eng->scene().find("FocusRing"));
  rig.tap(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(paused());
  EXPECT_FLOAT_EQ(rig.eng->time().time_scale(), 1);
  rig.tap(pad, SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(paused());
  // Right steps the highlight to Restart; B resumes instead of pressing it.
  rig.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focus->focused()->name(), "Restart");
  rig.tap(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(paused());
  EXPECT_EQ(rig.eng->scene_loads(), 1u) << "no restart";
}

TEST(Gamepad, DrivesTheMenu) {
  PadRig rig;
  rig.eng->load_scene(scenes::kMenu);
  VirtualPad pad;
  rig.frames(70);  // past the menu's first second
  PadFocus* focus = rig.eng->scene().find_component<PadFocus>();
  ASSERT_NE(focus, nullptr);
  // The first touch of the pad shows the highlight on Play; down goes to the settings.
  rig.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_TRUE(focus->showing());
  EXPECT_EQ(focus->focused()->name(), "StartButton");
  rig.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focus->focused()->name(), "SettingsButton");
  rig.tap(pad, SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(rig.eng->scene().find("ConfigPanel"));
  // On the settings panel: the first row's next arrow, then down a row (GOALS) and press it.
  rig.frames(2);
  EXPECT_EQ(focus->focused()->parent()->name(), "RowTime");
  rig.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focus->focused()->parent()->name(), "RowScore");
  rig.tap(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(rig.eng->settings().get_int(keys::ScoreLimit, -1), 1);
  // The stick steps too, one step a push.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -1);
  rig.frames(10);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  rig.frames(2);
  EXPECT_EQ(focus->focused()->name(), "Prev");
  EXPECT_EQ(focus->focused()->parent()->name(), "RowScore");
  // B goes back; Start starts the match.
  rig.tap(pad, SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(rig.eng->scene().find("StartPanel"));
  rig.tap(pad, SDL_CONTROLLER_BUTTON_START);
  rig.frames(70);
  EXPECT_EQ(rig.eng->scene().name(), scenes::kGame);
}

TEST(Gamepad, TheHighlightGoesAtATouchAndComesBackWithThePad) {
  PadRig rig;
  rig.eng->load_scene(scenes::kMenu);
  VirtualPad pad;
  rig.frames(70);
  PadFocus* focus = rig.eng->scene().find_component<PadFocus>();
  rig.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_TRUE(focus->showing());
  EXPECT_EQ(focus->focused()->name(), "StartButton") << "the first push only shows it";
  EXPECT_TRUE(rig.eng->scene().find("FocusRing"));
  rig.eng->input().push_pointer(PointerPhase::Down, 1, {5, 5});
  rig.eng->input().push_pointer(PointerPhase::Up, 1, {5, 5});
  rig.frames(1);
  EXPECT_FALSE(focus->showing());
  EXPECT_FALSE(rig.eng->scene().find("FocusRing"));
  rig.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_TRUE(focus->showing());
}

// Two players, a controller each: the first one plugged in plays the left side, the second the
// right. One attacks while the other waits (it jumps now and then): strikes and jumps by both,
// a goal each way, the right side's win on the end panel, and no records.
TEST(Gamepad, TwoControllersPlayATwoPlayersMatch) {
  PadRig rig;
  engine::settings().set_int(keys::Players, 2);
  engine::settings().set_int(keys::TimeMinutes, 1);
  engine::settings().set_int(keys::Tutorial, 1);
  rig.eng->load_scene(scenes::kGame);
  VirtualPad first, second;
  rig.frames(1);
  ASSERT_EQ(rig.platform->gamepads()->connected(), 2u);
  PlayerController* sides[2] = {};
  rig.eng->scene().for_each_component<PlayerController>(
      [&](PlayerController& p) { sides[p.side == 2 ? 1 : 0] = &p; });
  ASSERT_TRUE(sides[0] && sides[1]);
  ASSERT_EQ(rig.eng->scene().find_component<EnemyController>(), nullptr) << "no bot";
  // Either controller's Start dismisses the card.
  rig.tap(second, SDL_CONTROLLER_BUTTON_START);
  ASSERT_FALSE(rig.eng->scene().find("Tutorial"));

  VirtualPad* pads[2] = {&first, &second};
  float stick[2] = {0, 0};
  bool shooting[2] = {false, false}, jumping[2] = {false, false};
  GameController& gc = *GameController::instace;
  for (int frame = 0; frame < 60 * 200 && rig.count("\"event\":\"panel\"") == 0; ++frame) {
    const int attacker = gc.playerScore == 0 ? 0 : 1;
    const float ball = sides[0]->ballRB->transform().position().x;
    for (int i = 0; i < 2; ++i) {
      const bool attacks = i == attacker;
      // The attacker's stick pushes it to just behind the ball, on its own goal's side.
      float want = 0;
      if (attacks) {
        const float to = ball - (i == 1 ? -0.9f : 0.9f);
        const float x = sides[i]->transform().position().x;
        want = std::fabs(to - x) < 0.3f ? 0.0f : to < x ? -1.0f : 1.0f;
      }
      if (want != stick[i]) pads[i]->axis(SDL_CONTROLLER_AXIS_LEFTX, want);
      stick[i] = want;
      if (attacks != shooting[i]) pads[i]->button(SDL_CONTROLLER_BUTTON_B, attacks);
      shooting[i] = attacks;
      const bool jump = !attacks && frame % 150 < 8;
      if (jump != jumping[i]) pads[i]->button(SDL_CONTROLLER_BUTTON_A, jump);
      jumping[i] = jump;
    }
    rig.frames(1);
  }
  EXPECT_GT(rig.count("\"event\":\"strike\",\"by\":\"player\""), 0u);
  EXPECT_GT(rig.count("\"event\":\"strike\",\"by\":\"player2\""), 0u);
  EXPECT_GT(rig.count("\"event\":\"jump\",\"side\":\"player\""), 0u);
  EXPECT_GT(rig.count("\"event\":\"jump\",\"side\":\"player2\""), 0u);
  EXPECT_GT(rig.count("\"event\":\"goal\",\"side\":1"), 0u);
  EXPECT_GT(rig.count("\"event\":\"goal\",\"side\":2"), 0u);
  EXPECT_EQ(rig.count("\"text\":\"RIGHT WINS\""), 1u);
  EXPECT_GT(gc.EnemyScore, gc.playerScore);
  EXPECT_EQ(rig.count("\"event\":\"records\""), 0u);
}
