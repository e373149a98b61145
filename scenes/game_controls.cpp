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

namespace {

// Where one player's set of controls goes: the movement area's place and size, the action
// area's size and margin from its corner, and each button's centre (from the area's lower-right
// corner) and size, in the order Jump, Combo, HeadKick, AirShoot, Shoot.
struct ControlPlace {
  float moveLeft, moveWidth, moveHeight;
  Vec2 areaSize, areaMargin;
  Vec2 at[5];
  float size[5];
};

ControlPlace one_player_place() {
  return {tc::kMoveAreaLeft,
          tc::kMoveAreaWidth,
          tc::kMoveAreaHeight,
          tc::kActionAreaSize,
          tc::kActionAreaMargin,
          {tc::kJumpAt, tc::kComboAt, tc::kHeadKickAt, tc::kAirShootAt, tc::kShootAt},
          {tc::kButtonSize, tc::kButtonSize, tc::kButtonSize, tc::kAirShootSize, tc::kShootSize}};
}

// Two players: each set in a compact cluster at its own end of the screen (see the tuning).
ControlPlace two_player_place() {
  namespace t2 = tc::two;
  return {0,
          0,  // stretched between the cluster and the middle: see place_two_player_sets
          tc::kMoveAreaHeight,
          t2::kActionAreaSize,
          tc::kActionAreaMargin,
          {t2::kJumpAt, t2::kComboAt, t2::kHeadKickAt, t2::kAirShootAt, t2::kShootAt},
          {t2::kButtonSize, t2::kButtonSize, t2::kButtonSize, t2::kButtonSize, t2::kShootSize}};
}

struct ControlSet {
  engine::Object* joystick_area = nullptr;
  engine::Object* action_area = nullptr;
  engine::Object* ball_drag = nullptr;
  engine::UISlider* gauges[4] = {};  // HeadKick, AirShoot, Shoot, Combo
  PressedLook* looks[5] = {};
};

// One player's controls: the movement area with its strip and marks, the action area with its
// five buttons, their gauges and the drag ball. `prefix` names the right-hand player's areas;
// `mirrored`, the buttons' pictures face the other way (the right-hand player attacks leftward).
ControlSet build_control_set(engine::Scene& s, engine::Object* canvas, const ControlPlace& p,
                             const std::string& prefix, bool mirrored = false) {
  ControlSet out;

  // The movement area: its x span stands for the pitch, the strip at its foot shows it.
  engine::Object& joy = s.create_ui((prefix + "JoystickArea").c_str(), canvas);
  joy.transform().set_anchors({0, 0}, {0, 0});
  joy.transform().set_pivot({0, 0});
  joy.transform().set_size_delta({p.moveWidth, p.moveHeight});
  joy.transform().set_anchored_position({p.moveLeft, 0});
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
  out.joystick_area = &joy;

  // The action area in the lower-right corner.
  engine::Object& area = s.create_ui((prefix + "ActionArea").c_str(), canvas);
  area.transform().set_anchors({1, 0}, {1, 0});
  area.transform().set_pivot({1, 0});
  area.transform().set_size_delta(p.areaSize);
  area.transform().set_anchored_position({-p.areaMargin.x, p.areaMargin.y});
  touch_surface(area);
  out.action_area = &area;

  struct Button {
    const char* name;
    art::Pic pic;
  };
  const Button buttons[] = {
      {"Jump", art::Pic::ButtonJump},
      {"Combo", art::Pic::ButtonCombo},
      {"HeadKick", art::Pic::ButtonHeadKick},
      {"AirShoot", art::Pic::ButtonAirShoot},
      {"Shoot", art::Pic::ButtonShoot},
  };
  // Each button's rectangle is what the hit test reads; its picture (with the gauge) is a child
  // that sinks while held and shakes when a press is refused, leaving the rectangle in place.
  engine::Object* faces[5] = {};
  for (int i = 0; i < 5; ++i) {
    const Button& b = buttons[i];
    engine::Object& button = place(s, b.name, &area, {1, 0}, p.at[i], {p.size[i], p.size[i]});
    engine::Object& face = s.create_ui((std::string(b.name) + "Face").c_str(), &button);
    face.transform().set_anchors({0, 0}, {1, 1});
    face.transform().set_pivot({0.5f, 0.5f});
    face.transform().set_size_delta({0, 0});
    auto& look = face.add_component<PressedLook>();
    if (mirrored) {
      // Turned round, so that a kick or a header on it points the way this player attacks.
      engine::Object& art = s.create_ui("Picture", &face);
      art.transform().set_anchors({0, 0}, {1, 1});
      art.transform().set_pivot({0.5f, 0.5f});
      art.transform().set_size_delta({0, 0});
      art.transform().set_local_scale({-1, 1, 1});
      look.image = &picture(art, b.pic);
    } else {
      look.image = &picture(face, b.pic);
    }
    look.pressedScale = tc::kButtonPressedScale;
    look.pressedColor = tc::kButtonPressedTint;
    faces[i] = &face;
    out.looks[i] = &look;
  }
  out.gauges[3] = &gauge(s, *faces[1], "ComboGauge");
  out.gauges[0] = &gauge(s, *faces[2], "HeadKickGauge");
  out.gauges[1] = &gauge(s, *faces[3], "AirShootGauge");
  out.gauges[2] = &gauge(s, *faces[4], "ShootGauge");

  // The drag ball lies over the Shoot button; the area hides it when the match starts.
  engine::Object& drag = place(s, "BallDrag", &area, {1, 0}, p.at[4],
                               {tc::kBallDragSize, tc::kBallDragSize});
  picture(drag, art::Pic::BallIcon).raycast_target = false;
  out.ball_drag = &drag;
  return out;
}

// Two players: the right-hand set as made (the buttons in the lower-right corner, the movement
// area on their inner side, reaching to the screen's middle); the left-hand set its mirror image
// (the buttons in the lower-left corner). Each set keeps to its own half at every width.
void place_two_player_sets(const ControlSet& left, const ControlSet& right, const ControlPlace& p) {
  const float cluster = p.areaMargin.x + p.areaSize.x + tc::two::kMoveAreaGap;
  const float width = -(cluster + tc::two::kMiddleGap);  // on top of half the screen's width
  for (bool is_left : {true, false}) {
    const ControlSet& set = is_left ? left : right;
    const float side = is_left ? 0.0f : 1.0f;
    engine::Transform& move = set.joystick_area->transform();
    move.set_anchors({is_left ? 0.0f : 0.5f, 0}, {is_left ? 0.5f : 1.0f, 0});
    move.set_pivot({side, 0});
    move.set_size_delta({width, p.moveHeight});
    move.set_anchored_position({is_left ? cluster : -cluster, 0});
    if (!is_left) continue;
    engine::Transform& area = set.action_area->transform();
    area.set_anchors({0, 0}, {0, 0});
    area.set_pivot({0, 0});
    area.set_anchored_position({p.areaMargin.x, p.areaMargin.y});
    for (engine::Object* child : set.action_area->children()) {
      engine::Transform& t = child->transform();
      const Vec2 at = t.anchored_position();
      t.set_anchors({0, 0}, {0, 0});
      t.set_anchored_position({-at.x, at.y});
    }
  }
}

}  // namespace

void build_game_controls_ui(engine::Scene& s, GameRefs& r) {
  const ControlPlace at = r.two_players ? two_player_place() : one_player_place();
  ControlSet one = build_control_set(s, r.controls_canvas, at, "");
  r.joystick_area = one.joystick_area;
  r.action_area = one.action_area;
  r.ball_drag = one.ball_drag;
  r.gauge_head_kick = one.gauges[0];
  r.gauge_kick_in_air = one.gauges[1];
  r.gauge_shoot = one.gauges[2];
  r.gauge_super_combo = one.gauges[3];
  for (int i = 0; i < 5; ++i) r.button_looks[i] = one.looks[i];
  if (!r.two_players) return;

  ControlSet two = build_control_set(s, r.controls_canvas, at, "P2", true);
  r.p2_joystick_area = two.joystick_area;
  r.p2_action_area = two.action_area;
  for (int i = 0; i < 4; ++i) r.p2_gauges[i] = two.gauges[i];
  for (int i = 0; i < 5; ++i) r.p2_button_looks[i] = two.looks[i];
  place_two_player_sets(one, two, at);
}

namespace {

// The desktop keys and game controllers: one player's, or with two players each one's own.
void add_keyboard(engine::Scene& s, GameRefs& r) {
  engine::Object& keys = s.create("Keyboard");
  auto& keyboard = keys.add_component<KeyboardControls>();
  keyboard.player = r.player;
  keyboard.pause = r.pause;
  for (int i = 0; i < 5; ++i) keyboard.looks[i] = r.button_looks[i];
  if (!r.two_players) return;
  keyboard.hands = KeyboardControls::Hands::Left;
  auto& right = s.create("Keyboard2").add_component<KeyboardControls>();
  right.hands = KeyboardControls::Hands::Right;
  right.player = r.player2;
  right.pause = r.pause;
  for (int i = 0; i < 5; ++i) right.looks[i] = r.p2_button_looks[i];
}

}  // namespace

void add_controls(engine::Scene& s, GameRefs& r) {
  // The bot's step may have linked the two characters already; the combo reads the bot's flags.
  if (!r.player->enemyControler && r.enemy) r.player->enemyControler = r.enemy;
  // Two players: each set keeps its own end of the screen, and there is no hand to choose.
  if (r.two_players) {
    for (engine::UIButton* b : {r.pause_hand, r.tutorial_hand})
      if (b) b->object().set_active(false);
    if (engine::Object* caption = r.pause_plane->find_descendant("HandCaption"))
      caption->set_active(false);
  }

  // Each player's set drives its character: the gauges, the buttons and the movement area.
  auto drive = [&](engine::Object* action_area, engine::Object* joystick_area,
                   engine::UISlider* const sliders[4], PlayerController* who) {
    auto& gauges = action_area->add_component<ButtonCooldownManager>();
    gauges.btnCooldowns.headKick = tc::kCooldownHeadKick;
    gauges.btnCooldowns.kickInAir = tc::kCooldownKickInAir;
    gauges.btnCooldowns.shoot = tc::kCooldownShoot;
    gauges.btnCooldowns.superCombo = tc::kCooldownSuperCombo;
    gauges.headKickSlider = sliders[0];
    gauges.kickInAirSlider = sliders[1];
    gauges.shootSlider = sliders[2];
    gauges.superComboSlider = sliders[3];
    gauges.PlayerC = who;
    who->ButtonCdlM = &gauges;

    action_area->add_component<ButtonsControler>().player = who;

    auto& joystick = joystick_area->add_component<JoystickControler>();
    joystick.plr = who;
    joystick.pitchLeft = tc::kMovePitchLeft;
    joystick.pitchRight = tc::kMovePitchRight;
    joystick.targetLimit = tc::kMoveTargetLimit;
    joystick.arriveDistance = tc::kMoveArrive;
    joystick.restartDistance = tc::kMoveRestart;
    engine::Object* strip = joystick_area->find_child("JoystickPad");
    joystick.strip = strip;
    joystick.look = strip->get_component<PressedLook>();
    joystick.playerMark = strip->find_child("JoystickPlayerMark");
    joystick.ballMark = strip->find_child("JoystickBallMark");
    joystick.fingerMark = strip->find_child("JoystickFingerMark");
    joystick.ball = r.ball;
    joystick_area->add_component<JoystickMarks>().stick = &joystick;
    return &gauges;
  };
  engine::UISlider* const one_sliders[4] = {r.gauge_head_kick, r.gauge_kick_in_air, r.gauge_shoot,
                                            r.gauge_super_combo};
  r.cooldowns = drive(r.action_area, r.joystick_area, one_sliders, r.player);
  if (r.two_players) drive(r.p2_action_area, r.p2_joystick_area, r.p2_gauges, r.player2);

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
    if (b->object().active_self())
      report.items.push_back({b->object().name(), &b->object(), pause_panel});
  if (r.tutorial_hand->object().active_self())
    report.items.push_back({r.tutorial_hand->object().name(), &r.tutorial_hand->object()});
  // The end panel's two buttons, each popping in by itself.
  for (engine::UIButton* b : {r.end_restart, r.end_menu})
    if (b) report.items.push_back({b->object().name(), &b->object(), &b->object()});
  // The right-hand player's own set.
  if (r.two_players) {
    for (const char* name : {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"})
      report.items.push_back({std::string("P2") + name, r.p2_action_area->find_child(name)});
    report.items.push_back({"P2Joystick", r.p2_joystick_area});
  }

  if (r.two_players) {
    add_keyboard(s, r);
    return;
  }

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

  add_keyboard(s, r);
}
