// noggin_feel: plays many seeded one-minute matches headless (autopilot against the bot, or an
// idle human side) and prints how they felt: goals, who wins (and how many were draws, which
// the human loses), how long the ball lay still in play or stayed in one spot (pinned or
// wedged balls jiggle, so they never read as still), how long a character stood above the
// turf, how often each strike and the super combo fired, and which strike, from where, came
// last before each goal.
//
// It also watches for plays that no player should see: a body faster than 20 units a second
// (other than the ball in the step after a strike), a ball lying on top of a head for more
// than a second, four strikes within 0.3 s, and any position outside the pitch.
//
//   noggin_feel [--matches N] [--idle] [--level L] [--reaction F] [--seed-base S]
//               [--time-index I] [--score-index I] [--verbose] [--timeline] [--json]
//               [--set NAME=VALUE ...]
// --level plays the bot at that level (the stored "BotLevel", 0 Easy to 3 Champion; default
// Normal); --reaction is the autopilot's reaction time in frames.
// --json prints one JSON object with the headline figures instead of the table.
// --verbose prints a line for each match (score, where the ball stayed longest, goal times, and
// the first few of the plays above and of the bot's own goals, with when and where);
// --timeline prints where the ball and the characters are ten times a second, and every event.
// --set changes a value on the built scene before the match, to try tunings without a rebuild:
// bot.shootPower, bot.kickPower, bot.moveSpeed, bot.jumpSpeed, bot.startingX,
// player.shootPower, player.kickPower, player.moveSpeed, player.startingX, ball.drag,
// ball.angularDrag, ball.sleep, ball.mass, ball.throwSpeed, ball.startY, zones.<chance>, zone
// geometry (bz.<head|shoot|lob>.<x|y|r|w|h> for the bot's, pz.<head|shoot>.<...> for the
// player's), and the autopilot's skill: auto.reaction, auto.jitter, auto.lead, auto.behind,
// auto.aim, auto.combo, auto.kickup.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/standins.h"
#include "app/drivers.h"
#include "bot/enemy_controller.h"
#include "bot/trigger_manager_bot.h"
#include "player/player_controller.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "match/match_options.h"
#include "scenes/game_tuning.h"
#include "scenes/scenes.h"

namespace {

struct MatchResult {
  int player_goals = 0, bot_goals = 0;
  int winner = 0;  // 1 human, 2 bot, 0 never finished
  double still_seconds = 0;  // longest stretch of play with the ball lying still
  double end_t = 0;
  std::map<std::string, int> strikes;  // "player shoot", "bot combo", ...
  int stuns_player = 0, stuns_bot = 0;
  bool timeup = false;
  engine::Vec3 still_at;             // where the ball lay for its longest still stretch
  double parked_seconds = 0;         // longest stretch of play with the ball kept in one spot
  engine::Vec3 parked_at;            // (within kParkRadius, jiggling or pinned or not)
  engine::Vec3 still_player, still_bot;
  double perched[2] = {0, 0};        // longest stretch each character stood above the turf
  engine::Vec3 perched_at[2];
  std::vector<double> goal_times;    // seconds from the release or throw-in to each goal
  std::string goal_sides;            // who scored each of them: h (human) or b (bot)
  std::map<std::string, int> scored_by;  // "human: bot header" -> goals after that last strike
  std::map<int, int> scored_from[2];     // where the ball was (x, in steps of 2) at the last
                                         // strike before each goal, human's and bot's
  int bot_combo_goals = 0;           // bot goals with the bot's super combo as the last strike
  int fast_bodies = 0;               // episodes of a body faster than kFastSpeed
  float top_speed[3] = {0, 0, 0};    // ball (outside a strike's first step), human, bot
  int ball_on_head_long = 0;         // episodes of the ball on a head's top over kOnHeadSeconds
  double on_head_max = 0;
  int shot_bursts = 0;               // episodes of kBurstStrikes strikes within kBurstSeconds
  int outside = 0;                   // frames with a position outside the pitch
  float lowest_ball = 1e9f;          // the ball's lowest centre in play
  double bot_own_half = 0, in_play = 0;  // seconds of play, and those the bot spent at x > 0
  int max_turns = 0;                 // the bot's most reversals of its walking way in a second
  std::vector<double> bot_goal_times;  // seconds from the release or throw-in to each bot goal
  std::vector<std::string> fast_notes;  // the first few fast bodies, for --verbose
  std::vector<std::string> burst_notes; // the strikes of the first few bursts, for --verbose
  std::vector<std::string> on_head_notes;  // the first few balls kept on a head, for --verbose
  std::vector<std::string> own_goal_notes;  // the bot's own goals, for --verbose
  bool kickoff_goal = false;         // a goal within kKickoffGoalSeconds of the opening kick-off
  int kickoff_scorer = -1;           // 0 human, 1 bot: who scored it
  std::string kickoff_strike;        // the last strike before it
  std::map<std::string, int> own_goal_strikes;  // the bot's own goals by its last strike
  int own_goals[2] = {0, 0};         // goals into a side's own net off its own last strike,
                                     // the ball not touching the other side's head since
  double bot_attacking = 0;          // seconds of play the bot spent in the human's half
  // The ball's path over the last kRepeatFrames before each goal, and who scored it.
  std::vector<std::vector<engine::Vec2>> goal_paths;
  std::vector<bool> goal_by_bot;
};

// On the ball: whether it began touching either character (any part of it, turned as it is)
// since it was last asked. The distance test of the loop sees a touch only in the frames that
// find the ball still against the head or shoe; a ball that bounces off in one step (off a head
// coming at it, off a shoe turned over in a super combo) is already away again.
class BallTouches : public engine::ComponentOf<BallTouches> {
 public:
  bool touched[2] = {false, false};  // the human's character, the bot
  void on_collision_enter(engine::Object& other) override {
    if (other.compare_tag("PlayerHead")) touched[0] = true;
    if (other.compare_tag("EnemyHead")) touched[1] = true;
  }
};

// A goal this soon after the opening kick-off counts as one scored from it.
constexpr double kKickoffGoalSeconds = 3;
// Two goals are the same goal again when the ball's path over this many frames before each
// was the same, to within kRepeatTolerance in x and y all the way.
constexpr int kRepeatFrames = 90;
constexpr float kRepeatTolerance = 0.01f;

// What no player should see.
constexpr float kFastSpeed = 20;        // units a second
constexpr double kOnHeadSeconds = 1;
constexpr float kOnHeadGap = 0.1f;      // the ball's underside this close to the head's top
constexpr int kBurstStrikes = 4;
constexpr double kBurstSeconds = 0.3;
// The pitch, as the soak checks it: the walls, the turf at y = -1.8, the ceiling at 4.6,
// with room for a radius.
constexpr float kPitchX = tuning::world::kWallX;
constexpr float kPitchMinY = tuning::world::kFieldTop - 0.2f;
constexpr float kPitchMaxY = tuning::world::kCeilingY + 0.2f;

std::string text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

double number(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : 0;
}

// A ball that stays within this of one spot counts as kept there (pinned, wedged, jiggling).
constexpr float kParkRadius = 0.5f;

using Overrides = std::vector<std::pair<std::string, float>>;

float get(const Overrides& o, const std::string& name, float fallback) {
  for (auto& [k, v] : o)
    if (k == name) return v;
  return fallback;
}

void apply(engine::Scene& s, const Overrides& o) {
  for (auto& [k, v] : o) {
    if (k.rfind("bot.", 0) == 0 || k.rfind("player.", 0) == 0) {
      std::string f = k.substr(k.find('.') + 1);
      if (k[0] == 'b') {
        auto* e = s.find_component<EnemyController>();
        if (f == "shootPower") e->shootPower = v;
        else if (f == "kickPower") e->kickPower = v;
        else if (f == "moveSpeed") e->moveSpeed = v;
        else if (f == "jumpSpeed") e->jumpSpeed = v;
        else if (f == "strikeGap") e->strikeGapSeconds = v;
        else if (f == "shotReady") e->shotReadySeconds = v;
        else if (f == "kickReady") e->kickReadySeconds = v;
        else if (f == "afterShot") e->afterShotSeconds = v;
        else if (f == "comboReady") e->comboReadySeconds = v;
        else if (f == "turnHold") e->turnHoldSeconds = v;
        else if (f == "headerSpread") e->headerSpread = v;
        else if (f == "shotSpread") e->shotSpread = v;
        else if (f == "comboSpread") e->comboSpread = v;
        else if (f == "holdMin") e->kickoffHoldMin = v;
        else if (f == "holdMax") e->kickoffHoldMax = v;
        else if (f == "spotMin") e->kickoffSpotMin = v;
        else if (f == "spotMax") e->kickoffSpotMax = v;
        else if (f == "openHoldMin") e->openingHoldMin = v;
        else if (f == "openHoldMax") e->openingHoldMax = v;
        else if (f == "openSpotMin") e->openingSpotMin = v;
        else if (f == "openSpotMax") e->openingSpotMax = v;
        else if (f == "openNear") e->openingNear = v;
        else if (f == "gapMin") e->pressGapMin = v;
        else if (f == "gapMax") e->pressGapMax = v;
        else if (f == "attack") e->attackChance = v;
        else if (f == "attackSeconds") e->attackSeconds = v;
        else if (f == "late") e->lateLevelSeconds = v;
        else if (f == "startingX") {
          e->startingX = v;
          e->startingPosition.x = v;
          e->transform().set_position(e->startingPosition);
        }
      } else {
        auto* p = s.find_component<PlayerController>();
        if (f == "shootPower") p->shootPower = v;
        else if (f == "kickPower") p->kickPower = v;
        else if (f == "moveSpeed") p->moveSpeed = v;
        else if (f == "startingX") {
          p->startingX = v;
          p->startingPosition.x = v;
          p->transform().set_position(p->startingPosition);
        }
      }
    } else if (k == "ball.drag") {
      s.find_with_tag("Ball")->get_component<engine::RigidBody>()->set_drag(v);
    } else if (k == "ball.angularDrag") {
      s.find_with_tag("Ball")->get_component<engine::RigidBody>()->set_angular_drag(v);
    } else if (k == "ball.sleep") {
      s.find_with_tag("Ball")->get_component<engine::RigidBody>()->set_sleep_threshold(v);
    } else if (k == "ball.mass") {
      s.find_with_tag("Ball")->get_component<engine::RigidBody>()->set_mass(v);
    } else if (k == "ball.throwSpeed") {
      s.find_component<BallController>()->throwSpeed = v;
    } else if (k == "ball.startY") {
      s.find_component<BallController>()->ballStartingPosition.y = v;
    } else if (k.rfind("bz.", 0) == 0 || k.rfind("pz.", 0) == 0) {
      // Zone geometry: bz.<zone>.<x|y|r|w|h> for the bot, pz.<zone>.<...> for the player, with
      // the zones head, shoot (the player's shoot and air-kick boxes together) and lob.
      bool bot = k[0] == 'b';
      std::string rest = k.substr(3);
      std::string zone = rest.substr(0, rest.find('.')), what = rest.substr(rest.find('.') + 1);
      engine::Object* root = s.find_with_tag(bot ? "EnemyHead" : "PlayerHead");
      std::vector<std::string> names;
      if (zone == "head") names = {bot ? "HeadKickTrigger" : "HeadKickZone"};
      else if (zone == "shoot") names = bot ? std::vector<std::string>{"ShootTrigger"}
                                            : std::vector<std::string>{"ShootZone", "AirKickZone"};
      else if (zone == "lob") names = {"LobCounter"};
      for (const std::string& name : names) {
        engine::Object* z = root ? root->find_child(name) : nullptr;
        if (!z) continue;
        engine::Vec3 at = z->transform().position() - root->transform().position();
        if (what == "x") at.x = v;
        if (what == "y") at.y = v;
        z->transform().set_position(root->transform().position() + at);
        if (auto* sphere = z->get_component<engine::SphereCollider>(); sphere && what == "r")
          sphere->radius = v;
        if (auto* box = z->get_component<engine::BoxCollider>()) {
          if (what == "w") box->size.x = v;
          if (what == "h") box->size.y = v;
        }
      }
    } else if (k.rfind("zones.", 0) == 0) {
      std::string f = k.substr(6);
      s.for_each_component<TriggerManagerBot>([&](TriggerManagerBot& z) {
        if (f == "LobComboChance") z.LobComboChance = v;
        else if (f == "LobShootChance") z.LobShootChance = v;
        else if (f == "shootChance") z.shootChance = v;
        else if (f == "superComboChance") z.superComboChance = v;
        else if (f == "reaction") z.reactionSeconds = v;
      });
    }
  }
}

MatchResult play(uint64_t seed, bool idle, app::Style style, int level, int reaction,
                 int time_index, int score_index, const Overrides& over, bool timeline) {
  engine::EngineConfig config;
  config.seed = seed;
  engine::Engine eng(config);
  eng.log().set_echo(false);
  eng.trace().set_capture(true);
  eng.settings().set_int("TimeMinutes", time_index);
  eng.settings().set_int("ScoreLimit", score_index);
  eng.settings().set_int("Tutorial", 1);
  if (level >= 0) eng.settings().set_int(keys::BotLevel, level);
  scenes::register_all(eng);
  std::unique_ptr<app::Driver> driver;
  if (idle) {
    app::Options o;
    o.idle = true;
    driver = app::make_driver(o);
  } else {
    app::AutopilotSkill skill = app::skill_for(style, reaction);
    skill.reaction_frames = int(get(over, "auto.reaction", float(skill.reaction_frames)));
    skill.reaction_jitter = int(get(over, "auto.jitter", float(skill.reaction_jitter)));
    skill.lead = get(over, "auto.lead", skill.lead);
    skill.stand_behind = get(over, "auto.behind", skill.stand_behind);
    skill.aim_error = get(over, "auto.aim", skill.aim_error);
    skill.combo_chance = get(over, "auto.combo", skill.combo_chance);
    skill.kickup_chance = get(over, "auto.kickup", skill.kickup_chance);
    driver = std::make_unique<app::Autopilot>(1, skill);
  }
  eng.add_frame_hook([d = driver.get()](engine::Engine& e) { d->frame(e); });
  eng.load_scene("Game");
  apply(eng.scene(), over);

  MatchResult m;
  double still = 0;
  double parked = 0;
  engine::Vec3 park_anchor;
  double perch[2] = {0, 0};
  double kickoff_t = -1;
  std::string last_strike = "none";
  float last_strike_x = 0;
  double last_strike_t = 0;
  engine::Object* chars[2] = {eng.scene().find_with_tag("PlayerHead"),
                              eng.scene().find_with_tag("EnemyHead")};
  engine::Object* ball_obj = eng.scene().find_with_tag("Ball");
  BallTouches& touches = ball_obj->add_component<BallTouches>();
  EnemyController* enemy = chars[1]->get_component<EnemyController>();
  engine::RigidBody* bodies[3] = {ball_obj->get_component<engine::RigidBody>(),
                                  chars[0]->get_component<engine::RigidBody>(),
                                  chars[1]->get_component<engine::RigidBody>()};
  bool fast[3] = {false, false, false};
  uint64_t strike_step = 0;  // physics steps when the latest strike was made (+1: none yet)
  bool struck = false;
  double on_head[2] = {0, 0};
  bool on_head_counted[2] = {false, false};
  std::vector<double> strike_times;
  std::vector<std::string> strike_names;
  bool in_burst = false;
  std::vector<double> turns;  // game times of the bot's reversals
  Direction2Move last_dir = enemy->MovingDir;
  std::vector<engine::Vec2> path;  // the ball's last kRepeatFrames positions, oldest first
  double opening_kickoff_t = -1;
  int last_touch = -1;             // 0 human, 1 bot: whose strike was the last (-1 none since
                                   // the kick-off or the throw-in)
  const int64_t limit = int64_t(60) * 60 * 12;  // 12 minutes of frames at most
  bool panel = false;
  while (!panel && eng.time().frame() < limit) {
    eng.run_frame();
    const double now = eng.time().time();
    const double dt = eng.time().delta_time();
    // Speeds: the ball may go faster than its cap in the step after a strike (the strike's
    // force acts during that step; the cap holds it from the next one).
    uint64_t steps = eng.scene().physics().steps();
    for (int b = 0; b < 3; ++b) {
      float speed = bodies[b]->velocity().length();
      bool excused = b == 0 && struck && steps <= strike_step + 2;
      if (!excused) m.top_speed[b] = std::max(m.top_speed[b], speed);
      bool over = speed > kFastSpeed && !excused;
      if (over && !fast[b]) {
        ++m.fast_bodies;
        if (m.fast_notes.size() < 6) {
          char note[160];
          engine::Vec3 p = bodies[b]->transform().position();
          std::snprintf(note, sizeof note, "%.2fs %s %.0f u/s at (%.2f, %.2f)", now,
                        b == 0 ? "ball" : b == 1 ? "human" : "bot", speed, p.x, p.y);
          m.fast_notes.push_back(note);
        }
      }
      fast[b] = over;
    }
    // Positions inside the pitch.
    for (engine::Object* o : {ball_obj, chars[0], chars[1]}) {
      engine::Vec3 p = o->transform().position();
      if (!(std::fabs(p.x) <= kPitchX && p.y >= kPitchMinY && p.y <= kPitchMaxY)) {
        ++m.outside;
        break;
      }
    }
    // The ball on top of a head: touching it, its underside within kOnHeadGap of the top.
    {
      engine::Vec3 bp = ball_obj->transform().position();
      const float r = tuning::world::kBallRadius;
      for (int c = 0; c < 2; ++c) {
        engine::Vec3 head = chars[c]->transform().position() + engine::Vec3{0, 0.2f, 0};
        const float R = 0.8f;
        bool touching = engine::distance(bp, head) <= R + r + kOnHeadGap;
        bool on_top = bp.y - r >= head.y + R - kOnHeadGap;
        bool held = touching && on_top && !bodies[0]->is_kinematic();
        on_head[c] = held ? on_head[c] + dt : 0;
        m.on_head_max = std::max(m.on_head_max, on_head[c]);
        if (on_head[c] > kOnHeadSeconds && !on_head_counted[c]) {
          ++m.ball_on_head_long;
          on_head_counted[c] = true;
          if (m.on_head_notes.size() < 6) {
            char note[160];
            GameController* g = GameController::instace.get();
            auto* bcon = ball_obj->get_component<BallController>();
            std::snprintf(note, sizeof note, "%.2fs on the %s's head since %.2fs, at (%.2f, %.2f)%s",
                          now, c == 0 ? "human" : "bot", now - on_head[c], bp.x, bp.y,
                          g && g->gameIsFinished ? ", after the final whistle"
                          : bcon && bcon->endOfMatch ? ", after a goal" : "");
            m.on_head_notes.push_back(note);
          }
        }
        if (!held) on_head_counted[c] = false;
      }
    }
    // The bot turning round.
    if (enemy->MovingDir != last_dir) {
      bool reversal = (enemy->MovingDir == Direction2Move::left && last_dir == Direction2Move::right) ||
                      (enemy->MovingDir == Direction2Move::right && last_dir == Direction2Move::left);
      if (reversal) {
        turns.push_back(now);
        size_t first = 0;
        while (turns[first] < now - 1) ++first;
        m.max_turns = std::max(m.max_turns, int(turns.size() - first));
      }
      if (enemy->MovingDir != Direction2Move::none) last_dir = enemy->MovingDir;
    }
    {
      engine::Vec3 bp = ball_obj->transform().position();
      path.push_back({bp.x, bp.y});
      if (path.size() > size_t(kRepeatFrames)) path.erase(path.begin());
      // A ball that touches the other character after a strike is no longer the
      // striker's own: what it does next is not an own goal.
      if (last_touch >= 0) {
        engine::Vec3 root = chars[1 - last_touch]->transform().position();
        const float r = tuning::world::kBallRadius + 0.03f;
        if (engine::distance(bp, root + engine::Vec3{0, 0.2f, 0}) < 0.8f + r ||
            engine::distance(bp, root + engine::Vec3{0, -0.85f, 0}) < 0.45f + r ||
            touches.touched[1 - last_touch])
          last_touch = -1;  // its head, or its shoe
      }
      touches.touched[0] = touches.touched[1] = false;
    }
    GameController* gc = GameController::instace.get();
    auto* ball = eng.scene().find_with_tag("Ball");
    auto* bc = ball ? ball->get_component<BallController>() : nullptr;
    if (gc && bc && gc->gameReady && !gc->gameIsFinished && !bc->endOfMatch) {
      float speed = ball->get_component<engine::RigidBody>()->velocity().length();
      still = speed < 0.05f ? still + 1.0 / 60 : 0;
      m.lowest_ball = std::min(m.lowest_ball, ball->transform().position().y);
      m.in_play += dt;
      if (chars[1]->transform().position().x > 0) m.bot_own_half += dt;
      if (chars[1]->transform().position().x < 0) m.bot_attacking += dt;
      if (still > m.still_seconds) {
        m.still_seconds = still;
        m.still_at = ball->transform().position();
        m.still_player = chars[0]->transform().position();
        m.still_bot = chars[1]->transform().position();
      }
      engine::Vec3 bp = ball->transform().position();
      if (engine::distance(bp, park_anchor) > kParkRadius) {
        park_anchor = bp;
        parked = 0;
      }
      parked += 1.0 / 60;
      if (parked > m.parked_seconds) {
        m.parked_seconds = parked;
        m.parked_at = park_anchor;
      }
      // A character standing still above the turf (on a roof, or on the other's head).
      for (int c = 0; c < 2; ++c) {
        engine::Vec3 p = chars[c]->transform().position();
        auto* body = chars[c]->get_component<engine::RigidBody>();
        bool standing = p.y > -0.55f && std::fabs(body->velocity().y) < 0.05f &&
                        !body->is_kinematic();  // not lifted by a super combo
        perch[c] = standing ? perch[c] + 1.0 / 60 : 0;
        if (perch[c] > m.perched[c]) {
          m.perched[c] = perch[c];
          m.perched_at[c] = p;
        }
      }
    } else {
      still = 0;
      parked = 0;
      park_anchor = {1e6f, 0, 0};
      perch[0] = perch[1] = 0;
    }
    if (timeline && eng.time().frame() % 6 == 0 && ball) {
      engine::Vec3 b = ball->transform().position();
      engine::Vec3 v = ball->get_component<engine::RigidBody>()->velocity();
      engine::Vec3 p = chars[0]->transform().position(), q = chars[1]->transform().position();
      std::printf("%6.2f ball (%6.2f, %5.2f) v (%6.2f, %6.2f)  human (%6.2f, %5.2f)  bot (%6.2f, "
                  "%5.2f)\n", eng.time().time(), b.x, b.y, v.x, v.y, p.x, p.y, q.x, q.y);
    }
    for (const std::string& line : eng.trace().captured()) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded()) continue;
      std::string ev = text(j, "event");
      if (timeline && ev != "state" && ev != "log" && ev != "setting")
        std::printf("%6.2f   %s\n", eng.time().time(), line.c_str());
      if (ev == "goal") {
        bool human = number(j, "side") == 1;
        (human ? m.player_goals : m.bot_goals) += 1;
        double since = number(j, "t") - kickoff_t;
        m.goal_times.push_back(since);
        m.goal_sides += human ? 'h' : 'b';
        if (!human) m.bot_goal_times.push_back(since);
        if (!human && last_strike == "bot combo") ++m.bot_combo_goals;
        if (opening_kickoff_t >= 0 && number(j, "t") - opening_kickoff_t < kKickoffGoalSeconds)
          if (!m.kickoff_goal) {
            m.kickoff_goal = true;
            m.kickoff_scorer = human ? 0 : 1;
            m.kickoff_strike = last_strike;
          }
        // Into the bot's net off the bot's own strike (a human goal), or the other way round.
        if (last_touch == (human ? 1 : 0)) {
          ++m.own_goals[human ? 1 : 0];
          if (human) {
            m.own_goal_strikes[last_strike] += 1;
            char note[160];
            std::snprintf(note, sizeof note, "%.2fs off the %s at %.2fs, struck at x %.2f",
                          number(j, "t"), last_strike.c_str(), last_strike_t, last_strike_x);
            m.own_goal_notes.push_back(note);
          }
        }
        m.goal_paths.push_back(path);
        m.goal_by_bot.push_back(!human);
        m.scored_by[std::string(human ? "human" : "bot") + " after " + last_strike] += 1;
        if (last_strike != "none")
          m.scored_from[human ? 0 : 1][int(std::floor(last_strike_x / 2)) * 2] += 1;
        last_strike = "none";
      } else if (ev == "kickoff" || ev == "throwin") {
        kickoff_t = number(j, "t");
        if (ev == "kickoff" && opening_kickoff_t < 0) opening_kickoff_t = kickoff_t;
        last_touch = -1;
      } else if (ev == "strike") {
        m.strikes[text(j, "by") + " " + text(j, "kind")] += 1;
        if (ball) last_touch = text(j, "by") == "bot" ? 1 : 0;
        last_strike = text(j, "by") + " " + text(j, "kind");
        last_strike_x = ball ? ball->transform().position().x : 0;
        last_strike_t = number(j, "t");
        struck = true;
        strike_step = steps;
        strike_times.push_back(now);
        strike_names.push_back(last_strike);
        size_t n = strike_times.size();
        bool burst = n >= size_t(kBurstStrikes) &&
                     now - strike_times[n - kBurstStrikes] <= kBurstSeconds + 1e-9;
        if (burst && !in_burst) {
          ++m.shot_bursts;
          if (m.burst_notes.size() < 6) {
            std::string note;
            for (size_t k = n - kBurstStrikes; k < n; ++k) {
              char one[80];
              std::snprintf(one, sizeof one, "%s%.2fs %s", note.empty() ? "" : ", ",
                            strike_times[k], strike_names[k].c_str());
              note += one;
            }
            m.burst_notes.push_back(note);
          }
        }
        in_burst = burst;
      } else if (ev == "stun") {
        (text(j, "who") == "player" ? m.stuns_player : m.stuns_bot) += 1;
      } else if (ev == "timeup") {
        m.timeup = true;
      } else if (ev == "panel") {
        m.winner = int(number(j, "winner"));
        m.end_t = number(j, "t");
        panel = true;
      }
    }
    eng.trace().clear_captured();
  }
  return m;
}

}  // namespace

constexpr const char* kUsage =
    "usage: noggin_feel [options]\n"
    "Plays seeded one-minute matches headless and prints how they felt.\n"
    "  --matches N        matches to play (default 100), seeds S, S+1, ...\n"
    "  --seed-base S      the first seed (default 1)\n"
    "  --level L          the bot's level: 0 Easy, 1 Normal, 2 Hard, 3 Champion (default: a new\n"
    "                     settings file's)\n"
    "  --style NAME       the human side: autopilot (default), chaser, keeper, novice, or idle\n"
    "  --idle             the human side stands still (as --style idle)\n"
    "  --reaction F       the human side's reaction time in frames, 0 to 40\n"
    "  --time-index I     the match time option, 0 to 3 (default 0: one minute)\n"
    "  --score-index I    the score limit option, 0 to 3 (default 0)\n"
    "  --json             one JSON object with the headline figures instead of the table\n"
    "  --verbose          a line for each match\n"
    "  --timeline         where the ball and the characters are ten times a second, and every\n"
    "                     event\n"
    "  --set NAME=VALUE   change a value on the built scene before each match (repeatable)\n"
    "  --help             this text\n";

// A whole number from `lo` to `hi`, all of `s`.
bool whole(const char* s, long long lo, long long hi, long long& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

int bad(const std::string& why) {
  std::fprintf(stderr, "noggin_feel: %s (see --help)\n", why.c_str());
  return 2;
}

int main(int argc, char** argv) {
  int matches = 100;
  bool idle = false;
  bool verbose = false, timeline = false, json = false;
  int level = -1, reaction = -1;  // -1: the game's and the autopilot's own
  app::Style style = app::Style::autopilot;
  std::string style_label = "autopilot";
  uint64_t base = 1;
  int time_index = 0, score_index = 0;
  Overrides over;
  // The flags that take a whole number in a range.
  struct IntOption {
    const char* flag;
    long long lo, hi;
    int* to;
  };
  const IntOption int_options[] = {{"--matches", 1, 10000000, &matches},
                                   {"--level", 0, 3, &level},
                                   {"--reaction", 0, 40, &reaction},
                                   {"--time-index", 0, 3, &time_index},
                                   {"--score-index", 0, 3, &score_index}};
  auto int_option = [&](const std::string& flag) -> const IntOption* {
    for (const IntOption& o : int_options)
      if (flag == o.flag) return &o;
    return nullptr;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    long long n = 0;
    auto number_of = [&](long long lo, long long hi) {
      if (!whole(v, lo, hi, n)) return false;
      ++i;
      return true;
    };
    // ", not "VALUE"" when a value was given.
    auto given = [&] { return v ? std::string(", not \"") + v + "\"" : std::string(); };
    auto range = [&](long long lo, long long hi) {
      return a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
             given();
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--idle") {
      idle = true;
      style_label = "idle";
    } else if (a == "--verbose") verbose = true;
    else if (a == "--timeline") timeline = true;
    else if (a == "--json") json = true;
    else if (const IntOption* o = int_option(a)) {
      if (!number_of(o->lo, o->hi)) return bad(range(o->lo, o->hi));
      *o->to = int(n);
    } else if (a == "--seed-base") {
      const long long most = std::numeric_limits<long long>::max();
      if (!number_of(0, most)) return bad(range(0, most));
      base = uint64_t(n);
    } else if (a == "--style") {
      std::string name = v ? v : "";
      if (name == "idle") {
        idle = true;
      } else if (auto st = app::style_by_name(name)) {
        style = *st;
        idle = false;
      } else {
        return bad("--style needs one of " + app::style_names() + ", idle" + given());
      }
      style_label = name;
      ++i;
    } else if (a == "--set") {
      std::string kv = v ? v : "";
      size_t eq = kv.find('=');
      char* end = nullptr;
      float f = eq == std::string::npos ? 0 : std::strtof(kv.c_str() + eq + 1, &end);
      if (eq == std::string::npos || eq == 0 || end == kv.c_str() + eq + 1 || *end ||
          !std::isfinite(f))
        return bad("--set needs NAME=VALUE with a number" + given());
      over.emplace_back(kv.substr(0, eq), f);
      ++i;
    } else {
      return bad("unknown option \"" + a + "\"");
    }
  }
  std::vector<MatchResult> all;
  for (int i = 0; i < matches; ++i) {
    all.push_back(
        play(base + i, idle, style, level, reaction, time_index, score_index, over, timeline));
    const MatchResult& m = all.back();
    if (!verbose) continue;
    std::printf("seed %llu: %d-%d%s  on head %.1fs  parked %.1fs at (%.2f, %.2f)"
                "  still %.1fs at (%.2f, %.2f) [player %.2f, %.2f; bot %.2f, %.2f]"
                "  perched %.1fs (%.2f, %.2f) / %.1fs (%.2f, %.2f)  goals at",
                (unsigned long long)(base + i), m.player_goals, m.bot_goals,
                m.timeup ? " time-up" : "", m.on_head_max, m.parked_seconds, m.parked_at.x, m.parked_at.y,
                m.still_seconds, m.still_at.x, m.still_at.y,
                m.still_player.x, m.still_player.y, m.still_bot.x, m.still_bot.y, m.perched[0],
                m.perched_at[0].x, m.perched_at[0].y, m.perched[1], m.perched_at[1].x,
                m.perched_at[1].y);
    for (size_t i = 0; i < m.goal_times.size(); ++i)
      std::printf(" %c%.1f", m.goal_sides[i], m.goal_times[i]);
    for (const std::string& note : m.fast_notes) std::printf("\n    fast: %s", note.c_str());
    for (const std::string& note : m.burst_notes) std::printf("\n    burst: %s", note.c_str());
    for (const std::string& note : m.on_head_notes) std::printf("\n    on head: %s", note.c_str());
    for (const std::string& note : m.own_goal_notes) std::printf("\n    own goal: %s", note.c_str());
    std::printf("\n");
  }

  int human_wins = 0, bot_wins = 0, unfinished = 0, timeups = 0, pg = 0, bg = 0;
  int draws = 0, bot_ahead = 0;
  double still_max = 0, still_sum = 0;
  std::map<std::string, int> strikes, scored_by;
  std::map<int, int> scored_from[2];
  int stun_p = 0, stun_b = 0;
  int max_goals = 0, min_goals = 1 << 30;
  double perched_max[2] = {0, 0};
  int perched_long[2] = {0, 0};  // matches in which a character stood above the turf over 2 s
  std::map<int, int> totals;     // goals in a match -> matches
  int stuck_matches = 0;         // matches in which the ball lay still over 4 s
  double parked_max = 0, parked_sum = 0;
  int parked_long = 0;           // matches in which the ball stayed in one spot over 5 s
  int quick[2] = {0, 0};         // goals within 3 s of a release or throw-in, human and bot
  double play_sum = 0;
  int bot_outright = 0, combo_goals = 0, fast = 0, on_head = 0, bursts = 0, outside = 0;
  int most_turns = 0;
  float top_speed[3] = {0, 0, 0}, lowest_ball = 1e9f;
  double on_head_max = 0, own_half = 0, in_play = 0;
  std::map<long, int> bot_goal_moments;  // bot goals by time from the throw-in, in frames
  int kickoff_goal_matches = 0, own_goals[2] = {0, 0};
  std::map<std::string, int> kickoff_by;  // "human after player combo" -> matches
  std::map<std::string, int> own_by;      // the bot's own goals by its last strike
  double attacking = 0;
  for (auto& m : all) {
    kickoff_goal_matches += m.kickoff_goal;
    for (auto& [k, v] : m.own_goal_strikes) own_by[k] += v;
    if (m.kickoff_goal)
      kickoff_by[std::string(m.kickoff_scorer ? "bot" : "human") + " after " + m.kickoff_strike]++;
    own_goals[0] += m.own_goals[0];
    own_goals[1] += m.own_goals[1];
    attacking += m.bot_attacking;
    bot_outright += m.winner == 2 && m.bot_goals > m.player_goals;
    combo_goals += m.bot_combo_goals;
    fast += m.fast_bodies;
    on_head += m.ball_on_head_long;
    bursts += m.shot_bursts;
    outside += m.outside;
    most_turns = std::max(most_turns, m.max_turns);
    for (int b = 0; b < 3; ++b) top_speed[b] = std::max(top_speed[b], m.top_speed[b]);
    lowest_ball = std::min(lowest_ball, m.lowest_ball);
    on_head_max = std::max(on_head_max, m.on_head_max);
    own_half += m.bot_own_half;
    in_play += m.in_play;
    for (double t : m.bot_goal_times) bot_goal_moments[std::lround(t * 60)] += 1;
    human_wins += m.winner == 1;
    bot_wins += m.winner == 2;
    unfinished += m.winner == 0;
    draws += m.player_goals == m.bot_goals;
    bot_ahead += m.bot_goals > m.player_goals;
    timeups += m.timeup;
    pg += m.player_goals;
    bg += m.bot_goals;
    max_goals = std::max(max_goals, m.player_goals + m.bot_goals);
    min_goals = std::min(min_goals, m.player_goals + m.bot_goals);
    still_max = std::max(still_max, m.still_seconds);
    stuck_matches += m.still_seconds > 4;
    parked_max = std::max(parked_max, m.parked_seconds);
    parked_sum += m.parked_seconds;
    parked_long += m.parked_seconds > 5;
    totals[m.player_goals + m.bot_goals] += 1;
    for (double t : m.goal_times) {
      play_sum += t;
      if (t < 3) quick[0] += 1;  // counted for both sides together
    }
    for (int c = 0; c < 2; ++c) {
      perched_max[c] = std::max(perched_max[c], m.perched[c]);
      perched_long[c] += m.perched[c] > 2;
    }
    still_sum += m.still_seconds;
    for (auto& [k, v] : m.strikes) strikes[k] += v;
    for (auto& [k, v] : m.scored_by) scored_by[k] += v;
    for (int side = 0; side < 2; ++side)
      for (auto& [k, v] : m.scored_from[side]) scored_from[side][k] += v;
    stun_p += m.stuns_player;
    stun_b += m.stuns_bot;
  }
  double n = std::max<size_t>(1, all.size());
  if (json) {
    // The bot's goals whose ball path over its last kRepeatFrames matched another goal's in the
    // run. Goals are bucketed by where the path ended, so only near ones are compared in full.
    struct Path {
      const std::vector<engine::Vec2>* at;
      bool bot;
    };
    std::map<std::pair<long, long>, std::vector<Path>> by_end;
    std::vector<Path> paths;
    for (auto& m : all)
      for (size_t g = 0; g < m.goal_paths.size(); ++g) {
        if (m.goal_paths[g].size() < size_t(kRepeatFrames)) continue;
        paths.push_back({&m.goal_paths[g], m.goal_by_bot[g]});
      }
    auto key = [](engine::Vec2 p) {
      return std::pair<long, long>{std::lround(std::floor(p.x / 0.05f)),
                                   std::lround(std::floor(p.y / 0.05f))};
    };
    for (const Path& p : paths) by_end[key(p.at->front())].push_back(p);
    auto same = [](const std::vector<engine::Vec2>& a, const std::vector<engine::Vec2>& b) {
      for (size_t k = 0; k < a.size(); ++k)
        if (std::fabs(a[k].x - b[k].x) > kRepeatTolerance ||
            std::fabs(a[k].y - b[k].y) > kRepeatTolerance)
          return false;
      return true;
    };
    int repeated_goals = 0;
    for (const Path& p : paths) {
      if (!p.bot) continue;
      bool again = false;
      long kx = key(p.at->front()).first, ky = key(p.at->front()).second;
      for (long dx = -1; dx <= 1 && !again; ++dx)
        for (long dy = -1; dy <= 1 && !again; ++dy) {
          auto it = by_end.find({kx + dx, ky + dy});
          if (it == by_end.end()) continue;
          for (const Path& q : it->second)
            if (q.at != p.at && same(*p.at, *q.at)) {
              again = true;
              break;
            }
        }
      repeated_goals += again;
    }
    nlohmann::json per_side = {{"human", nlohmann::json::object()},
                               {"bot", nlohmann::json::object()}};
    for (const char* kind : {"header", "shoot", "kickup", "combo"}) {
      per_side["human"][kind] = strikes["player " + std::string(kind)] / n;
      per_side["bot"][kind] = strikes["bot " + std::string(kind)] / n;
    }
    // Wins are outright: a draw is neither side's (though the human loses it).
    nlohmann::json out = {
        {"style", style_label},
        {"level", level},
        {"reaction", reaction},
        {"seed_base", base},
        {"human_win_share", human_wins / n},
        {"draw_share", draws / n},
        {"kickoff_goal_share", kickoff_goal_matches / n},
        {"kickoff_goals_by", kickoff_by},
        {"repeat_goal_share", bg ? double(repeated_goals) / bg : 0.0},
        {"repeated_goals", repeated_goals},
        {"own_goals", own_goals[1]},
        {"human_own_goals", own_goals[0]},
        {"own_goals_by", own_by},
        {"bot_attack_share", in_play > 0 ? attacking / in_play : 0.0},
        {"bot_goals", bg},
        {"human_goals", pg},
        {"bot_combo_goals", combo_goals},
        {"strikes_per_match", per_side},
        {"matches", matches},
        {"human_wins", human_wins},
        {"bot_wins", bot_outright},
        {"draws", draws},
        {"goals_per_match", (pg + bg) / n},
        {"bot_combo_goal_share", bg ? double(combo_goals) / bg : 0.0},
        {"fast_bodies", fast},
        {"ball_on_head_over_1s", on_head},
        {"shot_bursts", bursts},
        {"outside_pitch", outside},
    };
    std::printf("%s\n", out.dump().c_str());
    return 0;
  }
  // The bot's goals that came at the very same moment after a throw-in: one scripted sequence
  // replayed.
  int repeated = 0;
  double repeated_at = 0;
  for (auto& [frames, k] : bot_goal_moments)
    if (k > repeated) {
      repeated = k;
      repeated_at = frames / 60.0;
    }
  std::printf("%d matches (%s), seeds %llu..%llu\n", matches, idle ? "idle human side" : "autopilot",
              (unsigned long long)base, (unsigned long long)(base + matches - 1));
  std::printf("goals a match: %.2f (human %.2f, bot %.2f), fewest %d, most %d\n", (pg + bg) / n,
              pg / n, bg / n, min_goals, max_goals);
  std::printf("wins: human %d, bot %d (bot share %.0f%%), unfinished %d, reached time-up %d\n",
              human_wins, bot_wins, 100.0 * bot_wins / n, unfinished, timeups);
  std::printf("draws (lost by the human at the time-up): %d; bot ahead on goals %d\n", draws,
              bot_ahead);
  std::printf("goals in a match:");
  for (auto& [g, k] : totals) std::printf("  %d:%d", g, k);
  std::printf("\nball lying still in play: longest %.1f s, mean of each match's longest %.1f s, "
              "over 4 s in %d matches\n", still_max, still_sum / n, stuck_matches);
  std::printf("ball kept in one spot (within %.1f) in play: longest %.1f s, mean of each match's "
              "longest %.1f s, over 5 s in %d matches\n", kParkRadius, parked_max,
              parked_sum / n, parked_long);
  std::printf("standing above the turf: human longest %.1f s (over 2 s in %d matches), "
              "bot %.1f s (%d)\n", perched_max[0], perched_long[0], perched_max[1],
              perched_long[1]);
  std::printf("strikes a match:");
  for (auto& [k, v] : strikes) std::printf("  %s %.2f", k.c_str(), v / n);
  std::printf("\nstuns a match: human %.2f, bot %.2f\n", stun_p / n, stun_b / n);
  std::printf("bot super-combo goals: %d of %d (%.0f%%)\n", combo_goals, bg,
              bg ? 100.0 * combo_goals / bg : 0.0);
  std::printf("bodies over %.0f u/s: %d; top speeds: ball %.1f (outside a strike's step), "
              "human %.1f, bot %.1f\n", kFastSpeed, fast, top_speed[0], top_speed[1],
              top_speed[2]);
  std::printf("ball on a head's top over %.0f s: %d (longest %.2f s); bursts of %d strikes in "
              "%.1f s: %d; frames with something outside the pitch: %d; lowest ball %.2f\n",
              kOnHeadSeconds, on_head, on_head_max, kBurstStrikes, kBurstSeconds, bursts,
              outside, lowest_ball);
  std::printf("bot in its own half %.0f%% of play; most turns round in a second %d; bot goals "
              "at one same moment after the throw-in: %d (%.2f s)\n",
              in_play > 0 ? 100 * own_half / in_play : 0.0, most_turns, repeated, repeated_at);
  std::printf("seconds of play per goal: %.1f; goals within 3 s of the ball's release: %d\n",
              (pg + bg) ? play_sum / (pg + bg) : 0.0, quick[0]);
  std::printf("goals by the last strike before them:");
  for (auto& [k, v] : scored_by) std::printf("  %s %d", k.c_str(), v);
  for (int side = 0; side < 2; ++side) {
    std::printf("\n%s goals by where that strike was (x from):", side ? "bot" : "human");
    for (auto& [k, v] : scored_from[side]) std::printf("  %d:%d", k, v);
  }
  std::printf("\n");
  return 0;
}
