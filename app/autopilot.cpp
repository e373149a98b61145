// The autopilot: plays the human side like a decent player, through the on-screen controls
// only. It looks at what a player sees (where the ball and the two heads are, how the ball
// moves, which gauges are full, which panel is up) and answers with fingers: one on the
// movement pad, one on the action buttons.
//
// Like a player it sees late: it acts on the match as it was a reaction time ago (about a sixth
// of a second) and makes up for it by judging where a moving ball will be, which is right for a
// ball in flight and wrong for a ball that was just struck or bounced, until it sees that too.
// It waits for the whistle, stands to the left of the ball so that what it touches goes toward
// the bot's goal, goes under high balls and jumps to them, heads what reaches its head, shoots
// what reaches its shoe, now and then kicks the ball up over a bot that blocks the way, fires
// the super combo when its gauge is full, and when the ball gets behind it backs up to it just
// far enough for the shot, which puts a ball behind the shoe in front of it.
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "scenes/game_tuning.h"

namespace app {

namespace {

// Names of the controls and panels of the Game scene that the autopilot uses.
constexpr const char* kDismiss = "TutorialDismiss";
constexpr const char* kEndPanel = "EndOfMatchPanel";
constexpr const char* kRestart = "EndRestart";
constexpr const char* kPausePlane = "PausePlane";
constexpr const char* kPauseRestart = "Restart";  // the pause panel's
constexpr const char* kPad = "JoystickArea";
constexpr const char* kMenuPlay = "StartButton";
constexpr const char* kCupButton = "CupButton";
constexpr const char* kCupPanel = "CupPanel";
constexpr const char* kCupPlay = "CupPlay";

constexpr int kJump = 0, kCombo = 1, kHeadKick = 2, kAirShoot = 3, kShoot = 4;
constexpr const char* kButtons[5] = {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"};
constexpr const char* kGauges[5] = {nullptr, "ComboGauge", "HeadKickGauge", "AirShootGauge",
                                    "ShootGauge"};

constexpr int64_t kPadFinger = 1;
constexpr int64_t kButtonFinger = 2;
constexpr int64_t kTapFinger = 3;

namespace tw = tuning::world;
namespace tp = tuning::player;

// The pitch as a player judges it, in world units from the character's root.
constexpr float kGravity = 9.81f;
constexpr float kBallOnTurf = tw::kFieldTop + tw::kBallRadius;  // a resting ball's centre
constexpr float kStandingY = tw::kCharacterY - 0.1f;            // a standing root, about
// The shot reaches a ball this far behind and in front of the root, and this high up.
constexpr float kShoeBack =
    tp::kShootZoneCenter.x - tp::kShootZoneSize.x / 2 - tw::kBallRadius + 0.05f;
constexpr float kShoeFront = tp::kShootZoneCenter.x + tp::kShootZoneSize.x / 2;
constexpr float kShoeTop = tp::kShootZoneCenter.y + tp::kShootZoneSize.y / 2 + tw::kBallRadius;
// The head meets a ball whose centre comes this close to the head zone's centre.
constexpr float kHeadReach = tp::kHeadZoneRadius + tw::kBallRadius - 0.1f;

constexpr float kRunSpeed = tp::kMoveSpeed * 60;  // units a second, by the movement area
constexpr float kArrive = 0.25f;     // close enough to its spot to let go of the pad
constexpr float kOwnGoalLimit = -tw::kGoalMouthX + 0.5f;  // it never walks into its own net
constexpr float kFarLimit = tw::kGoalMouthX - 0.3f;
constexpr int kHoldFrames = 7;       // how long a button is held, plus up to 3 frames
constexpr int kRestFrames = 2;       // and how long the finger takes to reach the next one
constexpr int kMoodFrames = 24;      // how often its reaction time and its aim drift
constexpr int kStuckFrames = 30;       // stepping off that long ...
constexpr float kStuckDistance = 0.5f; // ... and not this far: it is pushing against something
constexpr int kPerchedFrames = 100;  // off the turf longer than this is not a jump (about 80)
constexpr int kRestartDelay = 90;    // frames it looks at the end panel before restarting
// The keeper's home, and how far out the ball must come before it goes for it.
constexpr float kKeeperHome = -5.6f;
constexpr float kKeeperOut = 0.0f;

// The object if it is there and shown.
engine::Object* shown(const engine::Ref<engine::Object>& r) {
  engine::Object* o = r.get();
  return o && o->active_in_hierarchy() ? o : nullptr;
}

// How a player judges a ball's flight: an arc under gravity with a little drag that bounces
// off the turf, the walls and the ceiling. Good for a second or so; it knows nothing of spin
// or of the goals' frames.
// Worked out a frame at a time as far as it is looked at.
class Flight {
 public:
  static constexpr int kSteps = 80;  // frames ahead

  Flight(engine::Vec3 p, engine::Vec3 v, float gravity) : p_(p), v_(v), gravity_(gravity) {
    at_[0] = p;
  }
  engine::Vec3 at(int i) {
    while (made_ < i) step();
    return at_[i];
  }

 private:
  void step() {
    constexpr float dt = 1.0f / 60;
    static const float keep = std::pow(1 - tw::kBallDrag, dt);
    constexpr float lo = kBallOnTurf, top = tw::kCeilingY - tw::kBallRadius;
    constexpr float side = tw::kWallX - tw::kBallRadius;
    engine::Vec3& p = p_;
    engine::Vec3& v = v_;
    v.y -= gravity_ * dt;
    v = v * keep;
    p = p + v * dt;
    if (p.y < lo) {
      p.y = lo;
      v.y = std::fabs(v.y) > 1 ? -v.y * tw::kBallBounce : 0;
    }
    if (p.y > top) {
      p.y = top;
      v.y = -std::fabs(v.y) * tw::kBallBounce;
    }
    if (std::fabs(p.x) > side) {
      p.x = std::copysign(side, p.x);
      v.x = -v.x * tw::kBallBounce;
    }
    at_[++made_] = p;
  }

  engine::Vec3 p_, v_;
  float gravity_;
  int made_ = 0;
  engine::Vec3 at_[kSteps + 1];
};

}  // namespace

Autopilot::Autopilot(int matches, AutopilotSkill skill, bool cup)
    : matches_wanted_(matches),
      skill_(skill),
      cup_(cup),
      delay_(skill.reaction_frames + skill.late_frames) {}

void Autopilot::tap(engine::Engine& e, engine::Object& o) {
  engine::Vec2 c = engine::screen_rect(o).center();
  e.input().push_pointer(engine::PointerPhase::Down, kTapFinger, c);
  e.input().push_pointer(engine::PointerPhase::Up, kTapFinger, c);
}

void Autopilot::release_all(engine::Engine& e) {
  if (pad_down_) e.input().push_pointer(engine::PointerPhase::Up, kPadFinger, pad_at_);
  if (button_down_) e.input().push_pointer(engine::PointerPhase::Up, kButtonFinger, button_at_);
  pad_down_ = button_down_ = false;
  held_button_.clear();
}

void Autopilot::look_around(engine::Scene& s) {
  sight_ = {};
  sight_.dismiss = s.find_any(kDismiss);
  sight_.end_panel = s.find_any(kEndPanel);
  sight_.restart = s.find_any(kRestart);
  sight_.pause_plane = s.find_any(kPausePlane);
  sight_.pause_restart = s.find_any(kPauseRestart);
  sight_.pad = s.find_any(kPad);
  sight_.menu_play = s.find_any(kMenuPlay);
  sight_.cup_button = s.find_any(kCupButton);
  sight_.cup_panel = s.find_any(kCupPanel);
  sight_.cup_play = s.find_any(kCupPlay);
  sight_.ball = s.find_with_tag("Ball");
  sight_.me = s.find_with_tag("PlayerHead");
  sight_.bot = s.find_with_tag("EnemyHead");
  sight_.found_scene = sight_.me.get() != nullptr || sight_.menu_play.get() != nullptr;
  for (int i = 0; i < 5; ++i) {
    sight_.buttons[i] = s.find_any(kButtons[i]);
    if (kGauges[i]) sight_.gauges[i] = s.find_any(kGauges[i]);
  }
}

void Autopilot::frame(engine::Engine& e) {
  if (!e.has_active_scene()) return;
  tally_.observe(e);
  engine::Scene& s = e.scene();
  if (e.scene_loads() != scene_seen_) {
    // A new scene (told by the engine's load count: a reloaded scene can sit at the old one's
    // address): every finger the old one held is gone with it, and so is what it saw.
    scene_seen_ = e.scene_loads();
    pad_down_ = button_down_ = false;
    held_button_.clear();
    end_seen_ = 0;
    seen_count_ = 0;
    look_around(s);
  } else if (sight_.found_scene && !sight_.me.get() && !sight_.menu_play.get()) {
    // The same scene built again by an instant replay keeps the load count, but every object
    // it had is new: what it saw is gone (the fingers it holds are still held).
    look_around(s);
  }
  if (s.name() == "Menu") {
    // Into the cup: CUP on the start panel, then the cup panel's Play; else Play.
    engine::Object* next = shown(sight_.menu_play);
    if (cup_) next = shown(sight_.cup_panel) ? shown(sight_.cup_play) : shown(sight_.cup_button);
    if (next && ++menu_wait_ > 90) {
      tap(e, *next);
      menu_wait_ = 0;
    }
    return;
  }
  if (s.name() != "Game") return;

  if (engine::Object* dismiss = shown(sight_.dismiss)) {
    tap(e, *dismiss);
    return;
  }
  if (shown(sight_.end_panel)) {
    release_all(e);
    if (done()) return;
    // It looks at the panel a while, then restarts, and again every so often until a new match
    // comes (a tap can miss). A pause opened over the panel covers its restart: the pause
    // panel's own restart does the same.
    if (++end_seen_ % kRestartDelay == 0) {
      engine::Object* restart =
          shown(sight_.pause_plane) ? shown(sight_.pause_restart) : shown(sight_.restart);
      if (restart) tap(e, *restart);
    }
    return;
  }
  play(e);
}

Autopilot::Seen Autopilot::look(engine::Engine&) const {
  Seen now;
  engine::Object* ball = shown(sight_.ball);
  engine::Object* bot = shown(sight_.bot);
  if (!ball || !bot) return now;
  now.valid = true;
  auto* body = ball->get_component<engine::RigidBody>();
  now.ball = ball->transform().position();
  now.ball_v = body ? body->velocity() : engine::Vec3{};
  // The ball waits on its own layer from a goal to the throw-in and before the kick-off; a
  // player sees that as the ball being held (or the celebration going on).
  now.live = ball->layer() != tw::kLayerBallWaiting && !(body && body->is_kinematic());
  now.bot = bot->transform().position();
  now.ready[kJump] = true;
  for (int i = 1; i < 5; ++i) {
    engine::Object* g = shown(sight_.gauges[i]);
    auto* slider = g ? g->get_component<engine::UISlider>() : nullptr;
    now.ready[i] = slider && slider->max_value > 0 && slider->value() >= slider->max_value;
  }
  return now;
}

void Autopilot::press(engine::Engine& e, int button) {
  if (button_down_ || button_rest_ > 0) return;
  // A hurried thumb lands on the wrong button now and then (never the combo: that one is far).
  if (skill_.wrong_button > 0 && random(e).value() < skill_.wrong_button) {
    constexpr int kNear[] = {kJump, kHeadKick, kAirShoot, kShoot};
    int other = kNear[random(e).range(0, 4)];
    if (other != button) button = other;
  }
  engine::Object* btn = shown(sight_.buttons[button]);
  if (!btn) return;
  button_at_ = engine::screen_rect(*btn).center();
  e.input().push_pointer(engine::PointerPhase::Down, kButtonFinger, button_at_);
  button_down_ = true;
  held_button_ = kButtons[button];
  button_frames_ = kHoldFrames + random(e).range(0, 4);
}

void Autopilot::play(engine::Engine& e) {
  engine::Camera* cam = engine::Camera::main();
  engine::Object* me = shown(sight_.me);
  engine::Object* pad = shown(sight_.pad);
  if (!cam || !me || !pad) return;

  seen_[size_t(seen_count_ % kMemory)] = look(e);
  ++seen_count_;

  // Buttons are held for a few frames, then let go.
  if (button_rest_ > 0) --button_rest_;
  if (button_down_ && --button_frames_ <= 0) {
    e.input().push_pointer(engine::PointerPhase::Up, kButtonFinger, button_at_);
    button_down_ = false;
    held_button_.clear();
    button_rest_ = kRestFrames;
  }
  if (combo_wait_ > 0) --combo_wait_;
  if (kickup_wait_ > 0) --kickup_wait_;
  if (jump_wait_ > 0) --jump_wait_;

  // Its reaction time and how well it judges its spot drift a little as it plays.
  if (--mood_frames_ <= 0) {
    mood_frames_ = kMoodFrames;
    delay_ = skill_.reaction_frames + skill_.late_frames +
             random(e).range(0, skill_.reaction_jitter + 1);
    delay_ = std::min(delay_, kMemory - 1);
    aim_offset_ = (2 * random(e).value() - 1) * skill_.aim_error;
    gravity_feel_ = 1 + (2 * random(e).value() - 1) * skill_.flight_error;
  }
  int64_t back = std::min<int64_t>(delay_, seen_count_ - 1);
  const Seen& s = seen_[size_t((seen_count_ - 1 - back) % kMemory)];

  // It knows where its own character is and what it is doing (that is its own thumb).
  engine::Vec3 p = me->transform().position();
  auto* my_body = me->get_component<engine::RigidBody>();
  float my_vy = my_body ? my_body->velocity().y : 0;
  bool lifted = my_body && my_body->is_kinematic();  // in its own super combo
  bool grounded = std::fabs(p.y - tw::kCharacterY) < 0.12f && std::fabs(my_vy) < 0.5f;

  // Now and then it stops to think (or to look at its thumbs) and stands a while.
  if (pause_frames_ > 0) {
    --pause_frames_;
    moving_ = false;
    steer(e, *cam, *pad, p);
    return;
  }
  if (skill_.pause_chance > 0 && s.valid && s.live && random(e).value() < skill_.pause_chance / 60) {
    pause_frames_ = random(e).range(30, 91);
    moving_ = false;
    steer(e, *cam, *pad, p);
    return;
  }

  if (!s.valid || !s.live || lifted) {
    // Nothing to play: the whistle has not gone, a goal is being celebrated, or the combo
    // carries it. It stands and waits.
    moving_ = false;
    steer(e, *cam, *pad, p);
    return;
  }

  // Off the turf for longer than a jump lasts: it stands on something that is not the pitch
  // (the ball, the bot's head, a goal's roof) and cannot jump or shoot from there, so it steps
  // off, away from the bot.
  perched_frames_ = grounded ? 0 : perched_frames_ + 1;

  // The ball's flight as it judges it from what it saw, and where the ball is now (as far as
  // it can tell) and a little ahead of that.
  Flight f(s.ball, s.ball_v, kGravity * gravity_feel_);
  int now_i = int(back);
  int lead_i = std::min(Flight::kSteps, now_i + int(skill_.lead * 60));
  engine::Vec3 b = f.at(lead_i);
  float dx = b.x - p.x;
  float dy = b.y - p.y;
  float to_bot = s.bot.x - p.x;

  // --- Where to stand: where it can first meet the ball, its head or its shoe to the ball's
  // left, so that the touch sends it toward the bot's goal. ---
  float stand = kStandingY + 0.01f;  // its root's height when on the turf
  float target = b.x - skill_.stand_behind;
  float meet_in = -1;                // seconds until it meets the ball in the air, by jumping
  float meet_rise = 0;               // how high it must rise then
  for (int i = now_i; i <= Flight::kSteps; ++i) {
    float t = float(i - now_i) / 60;
    engine::Vec3 q = f.at(i);
    float up = q.y - stand;
    float x;
    if (up < kShoeTop && q.x >= p.x - 0.3f)
      x = q.x - (tp::kShootZoneCenter.x + 0.2f);  // at the shoe, in front of its middle
    else if (up < kShoeTop)
      x = q.x + 0.6f;  // behind it: back up to it, into the shot's reach
    else if (up < 1.7f)
      x = q.x - tp::kHeadZoneCenter.x;            // at the front of the head
    else if (up < 1.5f + tp::kJumpHeight)
      x = q.x - tp::kHeadZoneCenter.x;            // the head, jumping
    else
      continue;                                   // out of reach
    if (std::fabs(x - p.x) > kRunSpeed * t + 0.2f) continue;  // cannot get there in time
    target = x;
    if (up >= 1.7f) {
      meet_in = t;
      meet_rise = up - 1.5f;
    }
    break;
  }
  if (skill_.style == Style::chaser) {
    // Straight at the ball as it is now, whatever it does: it meets what comes with whatever
    // is at hand.
    target = b.x - skill_.stand_behind;
    meet_in = -1;
  } else if (skill_.style == Style::keeper && b.x > kKeeperOut) {
    // The ball is far: back home, a step out toward it, and wait for it there.
    target = std::min(target, kKeeperHome + 0.15f * (b.x - kKeeperHome));
  }
  target += aim_offset_;
  target = std::clamp(target, kOwnGoalLimit, kFarLimit);
  if (perched_frames_ > kPerchedFrames) {
    // Off, away from the bot, or out into the pitch when it is by a goal; it keeps to the way
    // it chose until it is down.
    if (step_off_ == 0) {
      step_off_ = s.bot.x > p.x ? -1 : 1;
      if (p.x < -6) step_off_ = 1;
      if (p.x > 6) step_off_ = -1;
      step_off_from_ = p.x;
      step_off_frames_ = 0;
    }
    // Getting nowhere that way (it chose from a late look at the bot, and stands on the bot's
    // shoe, pushing it into its goal): the other way. Kept to, it pushed for the rest of the
    // match, the ball lying still meanwhile.
    if (++step_off_frames_ >= kStuckFrames) {
      if (std::fabs(p.x - step_off_from_) < kStuckDistance) step_off_ = -step_off_;
      step_off_from_ = p.x;
      step_off_frames_ = 0;
    }
    target = p.x + 1.6f * float(step_off_);
  } else {
    step_off_ = 0;
  }
  target_x_ = target;
  // Once running it runs until it is right there; standing, it lets small gaps be.
  // (The movement area itself stands the character within kMoveArrive of the thumb's place.)
  moving_ = std::fabs(target_x_ - p.x) >
            (pad_down_ ? tuning::controls::kMoveArrive + 0.05f : kArrive);

  // --- What to press ---
  bool at_shoe = dx > kShoeBack && dx < kShoeFront && dy < kShoeTop;
  float hx = dx - tp::kHeadZoneCenter.x, hy = dy - tp::kHeadZoneCenter.y;
  bool at_head = std::sqrt(hx * hx + hy * hy) < kHeadReach && dy > kShoeTop - 0.2f;
  // A jump takes this long to lift the head to where the ball will be.
  float rise_time = 0;
  if (meet_in >= 0) {
    float v0 = std::sqrt(2 * kGravity * tp::kJumpHeight);
    float h = std::clamp(meet_rise, 0.0f, tp::kJumpHeight - 0.05f);
    rise_time = (v0 - std::sqrt(v0 * v0 - 2 * kGravity * h)) / kGravity;
  }

  if (grounded && at_shoe) {
    if (s.ready[kCombo] && p.x > -5.5f && combo_wait_ == 0) {
      combo_wait_ = 40;  // it decides once for this chance
      if (random(e).value() < skill_.combo_chance) press(e, kCombo);
    }
    if (!button_down_ && s.ready[kAirShoot] && to_bot > 0 && to_bot < skill_.kickup_reach &&
        kickup_wait_ == 0) {
      kickup_wait_ = 40;
      if (random(e).value() < skill_.kickup_chance) press(e, kAirShoot);
    }
    if (!button_down_ && s.ready[kShoot]) press(e, kShoot);
  } else if (at_head && s.ready[kHeadKick]) {
    press(e, kHeadKick);
  } else if (grounded && meet_in >= 0 && meet_in <= rise_time + 0.05f &&
             std::fabs(target_x_ - p.x) < 1.2f) {
    // The ball will pass above its head: jump to meet it.
    press(e, kJump);
  } else if (skill_.style == Style::chaser && grounded && jump_wait_ == 0 && dy > 1.6f &&
             dy < 1.5f + tp::kJumpHeight && std::fabs(dx) < 1.4f) {
    // A high ball close by: up at it.
    jump_wait_ = 30;
    press(e, kJump);
  }
  steer(e, *cam, *pad, p);
}

void Autopilot::steer(engine::Engine& e, engine::Camera&, engine::Object& pad, engine::Vec3) {
  if (!moving_) {
    if (pad_down_) {
      e.input().push_pointer(engine::PointerPhase::Up, kPadFinger, pad_at_);
      pad_down_ = false;
    }
    return;
  }
  // The movement area is a little pitch: the thumb goes to the place on it that stands for
  // the spot it wants to reach.
  namespace tc = tuning::controls;
  engine::Rect r = engine::screen_rect(pad);
  float share = (target_x_ - tc::kMovePitchLeft) / (tc::kMovePitchRight - tc::kMovePitchLeft);
  engine::Vec2 at{r.x_min() + std::clamp(share, 0.0f, 1.0f) * r.width,
                  r.y_min() + std::min(r.height / 2, 60.0f)};
  at.x = std::clamp(at.x, r.x_min() + 1, r.x_max() - 1);
  if (!pad_down_) {
    pad_at_ = at;
    e.input().push_pointer(engine::PointerPhase::Down, kPadFinger, pad_at_);
    pad_down_ = true;
    return;
  }
  if (at.x == pad_at_.x && at.y == pad_at_.y) return;
  pad_at_ = at;
  e.input().push_pointer(engine::PointerPhase::Move, kPadFinger, pad_at_);
}

void Autopilot::finish(engine::Engine& e) { tally_.emit_summary(e); }

}  // namespace app
