// The touch controls of the Game scene, on the controls canvas: the joystick area over the left
// half of the screen, the action area in the lower-right corner with its five buttons, the drag
// ball over the Shoot button and a cooldown ring over each strike's button; and the desktop
// keys. The buttons and the pad only draw: a touch on them goes to the area that holds them,
// and the joystick and an action button may each be held by a finger at once.
#include "art/catalog.h"
#include "bot/enemy_controller.h"
#include "controls/button_cooldown_manager.h"
#include "controls/buttons_controler.h"
#include "controls/controls_trace.h"
#include "controls/gauge_veil.h"
#include "controls/joystick_controler.h"
#include "controls/keyboard_controls.h"
#include "engine/engine.h"
#include "match/pause_manager.h"
#include "player/player_controller.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"

namespace {

namespace tc = tuning::controls;
using engine::Vec2;

// A rectangle anchored to one point of its parent (pivot at its centre).
engine::Object& place(engine::Scene& s, const char* name, engine::Object* parent, Vec2 anchor,
                      Vec2 at, Vec2 size) {
  engine::Object& o = s.create_ui(name, parent);
  engine::Transform& t = o.transform();
  t.set_anchors(anchor, anchor);
  t.set_pivot({0.5f, 0.5f});
  t.set_size_delta(size);
  t.set_anchored_position(at);
  return o;
}

engine::UIImage& picture(engine::Object& o, art::Pic pic) {
  auto& img = o.add_component<engine::UIImage>();
  img.sprite = art::picture(pic);
  img.preserve_aspect = true;
  return img;
}

// An invisible surface that takes the touches for its whole rectangle.
void touch_surface(engine::Object& o) {
  auto& img = o.add_component<engine::UIImage>();
  img.color = {1, 1, 1, 0};
}

// A gauge over its button: the slider holds the refill, the veil over the button shows what is
// still to refill.
engine::UISlider& gauge(engine::Scene& s, engine::Object& button, const char* name) {
  engine::Object& o = s.create_ui(name, &button);
  engine::Transform& t = o.transform();
  t.set_anchors({0, 0}, {1, 1});
  t.set_pivot({0.5f, 0.5f});
  t.set_size_delta({2 * tc::kGaugeGrow, 2 * tc::kGaugeGrow});
  // Mirrored, so that the veil's sweep runs the other way: the button comes free clockwise
  // from the top, like a clock hand going round (the ring itself is symmetric).
  t.set_local_scale({-1, 1, 1});
  auto& slider = o.add_component<engine::UISlider>();
  slider.min_value = 0;
  slider.background_color = {0, 0, 0, 0};
  slider.fill_color = {1, 1, 1, 0};
  auto& veil = o.add_component<engine::UIImage>();
  veil.sprite = art::picture(art::Pic::CooldownRing);
  veil.raycast_target = false;
  veil.filled = true;
  veil.fill_method = engine::FillMethod::Radial360;
  veil.fill_amount = 0;
  auto& look = o.add_component<GaugeVeil>();
  look.gauge = &slider;
  look.veil = &veil;
  return slider;
}

}  // namespace

void build_game_controls_ui(engine::Scene& s, GameRefs& r) {
  engine::Object* canvas = r.controls_canvas;

  // The joystick area: the left half, from the bottom edge up. Its pad picture shows where to
  // put the thumb; the whole area takes the touch.
  engine::Object& joy = s.create_ui("JoystickArea", canvas);
  joy.transform().set_anchors({0, 0}, {0.5f, 0});
  joy.transform().set_pivot({0, 0});
  joy.transform().set_size_delta({0, tc::kJoystickHeight});
  joy.transform().set_anchored_position({0, 0});
  touch_surface(joy);
  engine::Object& pad = place(s, "JoystickPad", &joy, {0, 0}, tc::kJoystickPadAt,
                              tc::kJoystickPadSize);
  picture(pad, art::Pic::JoystickArea).color = {1, 1, 1, tc::kJoystickPadAlpha};
  r.joystick_area = &joy;

  // The action area in the lower-right corner.
  engine::Object& area = s.create_ui("ActionArea", canvas);
  area.transform().set_anchors({1, 0}, {1, 0});
  area.transform().set_pivot({1, 0});
  area.transform().set_size_delta(tc::kActionAreaSize);
  area.transform().set_anchored_position({-tc::kActionAreaMargin.x, tc::kActionAreaMargin.y});
  touch_surface(area);
  r.action_area = &area;

  struct Button {
    const char* name;
    art::Pic pic;
    Vec2 at;
    float size;
  };
  const Button buttons[] = {
      {"Jump", art::Pic::ButtonJump, tc::kJumpAt, tc::kButtonSize},
      {"Combo", art::Pic::ButtonCombo, tc::kComboAt, tc::kButtonSize},
      {"HeadKick", art::Pic::ButtonHeadKick, tc::kHeadKickAt, tc::kButtonSize},
      {"AirShoot", art::Pic::ButtonAirShoot, tc::kAirShootAt, tc::kAirShootSize},
      {"Shoot", art::Pic::ButtonShoot, tc::kShootAt, tc::kShootSize},
  };
  engine::Object* made[5] = {};
  for (int i = 0; i < 5; ++i) {
    const Button& b = buttons[i];
    made[i] = &place(s, b.name, &area, {1, 0}, b.at, {b.size, b.size});
    picture(*made[i], b.pic);
  }
  r.gauge_super_combo = &gauge(s, *made[1], "ComboGauge");
  r.gauge_head_kick = &gauge(s, *made[2], "HeadKickGauge");
  r.gauge_kick_in_air = &gauge(s, *made[3], "AirShootGauge");
  r.gauge_shoot = &gauge(s, *made[4], "ShootGauge");

  // The drag ball lies over the Shoot button; the area hides it when the match starts.
  engine::Object& drag = place(s, "BallDrag", &area, {1, 0}, tc::kShootAt,
                               {tc::kBallDragSize, tc::kBallDragSize});
  picture(drag, art::Pic::BallIcon).raycast_target = false;
  r.ball_drag = &drag;
}

void add_controls(engine::Scene& s, GameRefs& r) {
  // The bot's step may have linked the two characters already; the combo reads the bot's flags.
  if (!r.player->enemyControler && r.enemy) r.player->enemyControler = r.enemy;

  auto& gauges = r.action_area->add_component<ButtonCooldownManager>();
  gauges.btnCooldowns.headKick = tc::kCooldownHeadKick;
  gauges.btnCooldowns.kickInAir = tc::kCooldownKickInAir;
  gauges.btnCooldowns.shoot = tc::kCooldownShoot;
  gauges.btnCooldowns.superCombo = tc::kCooldownSuperCombo;
  gauges.headKickSlider = r.gauge_head_kick;
  gauges.kickInAirSlider = r.gauge_kick_in_air;
  gauges.shootSlider = r.gauge_shoot;
  gauges.superComboSlider = r.gauge_super_combo;
  gauges.PlayerC = r.player;
  r.cooldowns = &gauges;
  r.player->ButtonCdlM = &gauges;

  r.action_area->add_component<ButtonsControler>();

  auto& joystick = r.joystick_area->add_component<JoystickControler>();
  joystick.plr = r.player;

  // Where each on-screen control is, for scripts that aim at them.
  auto& report = r.controls_canvas->add_component<ControlsTrace>();
  for (const char* name : {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"})
    report.items.push_back({name, r.action_area->find_child(name)});
  report.items.push_back({"Joystick", r.joystick_area});
  report.items.push_back({"Pause", r.pause_button});
  report.items.push_back({"TutorialDismiss", r.tutorial_dismiss});

  engine::Object& keys = s.create("Keyboard");
  auto& keyboard = keys.add_component<KeyboardControls>();
  keyboard.player = r.player;
  keyboard.pause = r.pause;
}
