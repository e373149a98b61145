// The touch controls of the Game scene, on the controls canvas: the movement area across the
// lower left (a small picture of the pitch with the character's, the ball's and the finger's
// marks), the action area in the lower-right corner with its five buttons, the drag ball over
// the Shoot button and a cooldown ring over each strike's button; and the desktop keys. The
// buttons and the strip only draw: a touch on them goes to the area that holds them, and the
// movement area and the action area may each be held by fingers at once.
#include <string>

#include "art/catalog.h"
#include "bot/enemy_controller.h"
#include "controls/button_cooldown_manager.h"
#include "controls/buttons_controler.h"
#include "controls/controls_trace.h"
#include "controls/gauge_veil.h"
#include "controls/handed_layout.h"
#include "controls/joystick_controler.h"
#include "controls/keyboard_controls.h"
#include "controls/pressed_look.h"
#include "controls/ready_flash.h"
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
// still to refill, and a ring flashes round the button when it is full again.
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

  engine::Object& ring = s.create_ui("ReadyRing", &o);
  ring.transform().set_anchors({0, 0}, {1, 1});
  ring.transform().set_pivot({0.5f, 0.5f});
  ring.transform().set_size_delta({2 * tc::kReadyRingGrow, 2 * tc::kReadyRingGrow});
  picture(ring, art::Pic::ReadyRing).raycast_target = false;
  auto& flash = o.add_component<ReadyFlash>();
  flash.gauge = &slider;
  flash.ring = &ring;
  flash.duration = tc::kReadyFlashTime;
  return slider;
}

}  // namespace

void build_game_controls_ui(engine::Scene& s, GameRefs& r) {
  engine::Object* canvas = r.controls_canvas;

  // The movement area: its x span stands for the pitch, the strip at its foot shows it.
  engine::Object& joy = s.create_ui("JoystickArea", canvas);
  joy.transform().set_anchors({0, 0}, {0, 0});
  joy.transform().set_pivot({0, 0});
  joy.transform().set_size_delta({tc::kMoveAreaWidth, tc::kMoveAreaHeight});
  joy.transform().set_anchored_position({tc::kMoveAreaLeft, 0});
  touch_surface(joy);
  engine::Object& strip = s.create_ui("JoystickPad", &joy);
  strip.transform().set_anchors({0, 0}, {1, 0});
  strip.transform().set_pivot({0.5f, 0});
  strip.transform().set_size_delta({0, tc::kMoveStripHeight});
  strip.transform().set_anchored_position({0, tc::kMoveStripBottom});
  auto& strip_img = strip.add_component<engine::UIImage>();
  strip_img.sprite = art::picture(art::Pic::JoystickArea);
  auto& strip_look = strip.add_component<PressedLook>();
  strip_look.image = &strip_img;
  strip_look.normalColor = {1, 1, 1, tc::kMoveStripAlpha};
  strip_look.pressedColor = {1, 1, 1, 1};
  strip_look.pressedScale = 1;
  // The marks, placed along the strip each frame by the movement area; later ones on top.
  auto mark = [&](const char* name, Vec2 size, Vec2 pivot) -> engine::Object& {
    engine::Object& m = place(s, name, &strip, {0.5f, 0.5f}, {0, 0}, size);
    m.transform().set_pivot(pivot);
    return m;
  };
  engine::Object& ball_mark = mark("JoystickBallMark", {tc::kMoveBallMarkSize,
                                   tc::kMoveBallMarkSize}, {0.5f, 0.5f});
  picture(ball_mark, art::Pic::BallIcon).raycast_target = false;
  engine::Object& player_mark = mark("JoystickPlayerMark", {tc::kMovePlayerMarkSize,
                                     tc::kMovePlayerMarkSize}, {0.5f, 0.5f});
  player_mark.add_component<engine::UIImage>().raycast_target = false;
  engine::Object& finger_mark = mark("JoystickFingerMark", tc::kMoveFingerMarkSize,
                                     {0.5f, 0.06f});
  picture(finger_mark, art::Pic::MoveTarget).raycast_target = false;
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
  // Each button's rectangle is what the hit test reads; its picture (with the gauge) is a child
  // that sinks while held and shakes when a press is refused, leaving the rectangle in place.
  engine::Object* faces[5] = {};
  for (int i = 0; i < 5; ++i) {
    const Button& b = buttons[i];
    engine::Object& button = place(s, b.name, &area, {1, 0}, b.at, {b.size, b.size});
    engine::Object& face = s.create_ui((std::string(b.name) + "Face").c_str(), &button);
    face.transform().set_anchors({0, 0}, {1, 1});
    face.transform().set_pivot({0.5f, 0.5f});
    face.transform().set_size_delta({0, 0});
    auto& look = face.add_component<PressedLook>();
    look.image = &picture(face, b.pic);
    look.pressedScale = tc::kButtonPressedScale;
    look.pressedColor = tc::kButtonPressedTint;
    faces[i] = &face;
    r.button_looks[i] = &look;
  }
  r.gauge_super_combo = &gauge(s, *faces[1], "ComboGauge");
  r.gauge_head_kick = &gauge(s, *faces[2], "HeadKickGauge");
  r.gauge_kick_in_air = &gauge(s, *faces[3], "AirShootGauge");
  r.gauge_shoot = &gauge(s, *faces[4], "ShootGauge");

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
  joystick.pitchLeft = tc::kMovePitchLeft;
  joystick.pitchRight = tc::kMovePitchRight;
  joystick.targetLimit = tc::kMoveTargetLimit;
  joystick.arriveDistance = tc::kMoveArrive;
  joystick.restartDistance = tc::kMoveRestart;
  engine::Object* strip = r.joystick_area->find_child("JoystickPad");
  joystick.strip = strip;
  joystick.look = strip->get_component<PressedLook>();
  joystick.playerMark = strip->find_child("JoystickPlayerMark");
  joystick.ballMark = strip->find_child("JoystickBallMark");
  joystick.fingerMark = strip->find_child("JoystickFingerMark");
  joystick.ball = r.ball;

  // Where each on-screen control is, for scripts that aim at them.
  auto& report = r.controls_canvas->add_component<ControlsTrace>();
  for (const char* name : {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"})
    report.items.push_back({name, r.action_area->find_child(name)});
  report.items.push_back({"Joystick", r.joystick_area});
  report.items.push_back({"Pause", r.pause_button});
  report.items.push_back({"TutorialDismiss", r.tutorial_dismiss});
  // The pause panel's controls (it pops in) and those under it, and the card's layout switch.
  engine::Object* pause_panel = r.pause_plane->find_child("PausePanel");
  for (engine::UIButton* b : {r.pause_resume, r.pause_restart, r.pause_menu})
    report.items.push_back({b->object().name(), &b->object(), pause_panel});
  for (engine::UIButton* b : {r.pause_sound, r.pause_hand, r.pause_haptics})
    report.items.push_back({b->object().name(), &b->object(), pause_panel});
  report.items.push_back({r.tutorial_hand->object().name(), &r.tutorial_hand->object()});
  // The end panel's two buttons, each popping in by itself.
  for (engine::UIButton* b : {r.end_restart, r.end_menu})
    if (b) report.items.push_back({b->object().name(), &b->object(), &b->object()});

  // Which hand plays the buttons: the stored choice, switched on the tutorial card or the pause
  // panel.
  engine::Object& hand = s.create("HandedLayout");
  hand.add_component<engine::SoundSource>();
  auto& layout = hand.add_component<HandedLayout>();
  layout.moveArea = r.joystick_area;
  layout.actionArea = r.action_area;
  layout.moveAreaSide = tc::kMoveAreaLeft;
  layout.actionAreaMargin = tc::kActionAreaMargin;
  for (const char* name : {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot", "BallDrag"})
    layout.fromCorner.push_back(r.action_area->find_child(name));
  layout.tutorialCard = r.tutorial_panel->find_child("TutorialCard")->get_component<engine::UIImage>();
  layout.cardRight = art::picture(art::Pic::TutorialCard);
  layout.cardLeft = art::picture(art::Pic::TutorialCardLeft);
  layout.switchRight = art::picture(art::Pic::ButtonHandRight);
  layout.switchLeft = art::picture(art::Pic::ButtonHandLeft);
  layout.tapSfx = art::sounds().click;
  layout.controlsTrace = &report;
  engine::Ref<HandedLayout> layout_ref(layout);
  for (engine::UIButton* b : {r.pause_hand, r.tutorial_hand}) {
    if (!b) continue;
    layout.switches.push_back(b->object().get_component<engine::UIImage>());
    b->on_click = [layout_ref] {
      if (layout_ref) layout_ref->toggle();
    };
  }

  engine::Object& keys = s.create("Keyboard");
  auto& keyboard = keys.add_component<KeyboardControls>();
  keyboard.player = r.player;
  keyboard.pause = r.pause;
  for (int i = 0; i < 5; ++i) keyboard.looks[i] = r.button_looks[i];
}
