#include "match/game_controller.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "match/cup.h"
#include "match/end_screen_avatar_updater.h"
#include "match/goal_animation.h"
#include "match/gui_start_load.h"
#include "match/match_options.h"
#include "match/match_records.h"
#include "match/pause_manager.h"
#include "bot/enemy_controller.h"
#include "player/player_controller.h"

engine::Ref<GameController> GameController::instace;
float GameController::startDelay = 3;

namespace {

// An index into a list of `size` entries; a stored index the list does not have (a settings file
// from another version, or edited by hand) shows the first entry instead of reading past the end.
int index_or_first(int index, size_t size) {
  return index >= 0 && size_t(index) < size ? index : 0;
}

void set_label(const engine::Ref<engine::Object>& holder, int value) {
  if (auto* text = holder->get_component<engine::UIText>()) text->text = std::to_string(value);
}

// The main camera's sound source (the crowd) goes quiet when the clock runs out and when the
// match ends.
void switch_off_camera_sound() {
  if (engine::Camera* cam = engine::Camera::main())
    if (auto* src = cam->object().get_component<engine::SoundSource>()) src->set_enabled(false);
}

std::vector<float> position_of(const engine::Ref<engine::RigidBody>& body) {
  if (!body) return {0, 0};
  engine::Vec3 p = body->transform().position();
  return {p.x, p.y};
}

std::vector<float> velocity_of(const engine::Ref<engine::RigidBody>& body) {
  if (!body) return {0, 0};
  engine::Vec3 v = body->velocity();
  return {v.x, v.y};
}

// The walking direction a character is set to, as the trace names it.
const char* direction_name(int left_right_none) {
  switch (left_right_none) {
    case 0: return "left";
    case 1: return "right";
    default: return "none";
  }
}

// A character's world rotation as a quaternion (x, y, z, w): with its position, where every
// part of its body is (the super combo turns it over).
std::vector<float> rotation_of(const engine::Ref<engine::RigidBody>& body) {
  if (!body) return {0, 0, 0, 1};
  engine::Quat q = body->transform().rotation();
  return {q.x, q.y, q.z, q.w};
}

}  // namespace

// ------------------------------------------------------------------------------- options

void GameController::setTimeByIndex() {
  // An index outside the list reads as its first entry, as for the arena: left at 0, the
  // match would be over at once.
  int index = engine::settings().get_int(keys::TimeMinutes, 0);
  timeSeconds = kMatchTimes[size_t(index_or_first(index, kMatchTimes.size()))];
}

void GameController::setScoreByIndex() {
  // Left at 0, a limit the first frame already meets would end the match 0-0 at once.
  int index = engine::settings().get_int(keys::ScoreLimit, 0);
  scoreLimit = kScoreLimits[size_t(index_or_first(index, kScoreLimits.size()))];
}

void GameController::updateMap() {
  if (avaibleFields.empty()) return;
  int index = engine::settings().get_int(keys::FieldIndex, 0);
  Field->main_texture = avaibleFields[index_or_first(index, avaibleFields.size())];
}

void GameController::updateName(int mode, int index) {
  if (mode != 1 && mode != 2) return;
  engine::UIText& label = mode == 1 ? *PlayerImage : *EnemyImage;
  engine::UIImage& portrait = mode == 1 ? *PlayerAvatarImage : *EnemyAvatarImage;
  if (!AvaibleNames.empty()) label.text = AvaibleNames[index_or_first(index, AvaibleNames.size())];
  if (!AvaibleAvatars.empty())
    portrait.sprite = AvaibleAvatars[index_or_first(index, AvaibleAvatars.size())];
}

// ------------------------------------------------------------------------------- creation

void GameController::awake() {
  // A controller of a scene that has been unloaded reads as none, so each load installs its own.
  if (!instace) instace = this;
  gameIsFinished = false;
  playerScore = 0;
  EnemyScore = 0;
  setTimeByIndex();
  setScoreByIndex();
  updateMap();
  ball->set_use_gravity(false);
  ball->set_kinematic(true);
  UiFpNewBestScore->set_active(false);
  pauseManager->tutorial();
  setCameraSizeByScreenResolution();
}

void GameController::on_frame_resized() { setCameraSizeByScreenResolution(); }

void GameController::setCameraSizeByScreenResolution() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  if (!cameraSaved_) {
    cameraSaved_ = true;
    sceneCameraSize_ = cam->orthographic_size;
    sceneCameraPosition_ = cam->transform().position();
  }
  cam->orthographic_size = sceneCameraSize_;
  cam->transform().set_position(sceneCameraPosition_);
  const float aspect = cam->aspect();
  if (!(aspect > 0)) return;
  // The size follows the aspect smoothly, with no step anywhere (the heads keep their size
  // from one phone to a slightly wider one), through the sizes of the usual shapes: 7.5 at 4:3
  // and below, 6.8 at 3:2, 6.4 from 16:10 to 16:9, then down to 5.5 at 19.5:9 and beyond, the
  // camera coming down by 0.28 on the way so that the pitch keeps its place under the HUD.
  struct Stop {
    float aspect, size, drop;
  };
  static constexpr Stop kStops[] = {
      {4.0f / 3.0f, 7.5f, 0}, {1.6f, 6.4f, 0}, {16.0f / 9.0f, 6.4f, 0}, {2.16f, 5.5f, 0.28f}};
  float size = kStops[0].size, drop = 0;
  for (size_t i = 0; i + 1 < std::size(kStops); ++i) {
    const Stop& a = kStops[i];
    const Stop& b = kStops[i + 1];
    if (aspect <= a.aspect) break;
    const float t = std::min(1.0f, (aspect - a.aspect) / (b.aspect - a.aspect));
    size = a.size + (b.size - a.size) * t;
    drop = a.drop + (b.drop - a.drop) * t;
  }
  engine::Vec3 p = sceneCameraPosition_;
  const float top = p.y - drop + size;
  cam->orthographic_size = size;
  cam->transform().set_position({p.x, p.y - drop, p.z});
  // Wider still than the scenery: the view keeps to the scenery's width, its top edge where it
  // was.
  if (maxViewHalfWidth > 0 && size * aspect > maxViewHalfWidth) {
    cam->orthographic_size = maxViewHalfWidth / aspect;
    cam->transform().set_position({p.x, top - cam->orthographic_size, p.z});
  }
  // Narrower than 4:3: the view widens to keep both goals, upward from the scenery's foot.
  if (minViewHalfWidth > 0 && cam->orthographic_size * aspect < minViewHalfWidth) {
    cam->orthographic_size = minViewHalfWidth / aspect;
    engine::Vec3 q = cam->transform().position();
    if (q.y - cam->orthographic_size < minViewBottom)
      cam->transform().set_position({q.x, minViewBottom + cam->orthographic_size, q.z});
  }
}

// ------------------------------------------------------------------------------- kick-off

void GameController::startInit() { start_routine("init", init()); }

engine::Routine GameController::init() {
  if (!isFirstRun) co_return;
  ball->set_use_gravity(false);
  ball->set_kinematic(true);
  GUIAnim->startAnimationGUI();
  engine::Object& copy =
      scene().instantiate(*counter, {0, 1.8f, -1}, engine::Quat::euler(0, 180, 0));
  copy.set_name("Starting-Time-Counter");
  co_await engine::wait_seconds(startDelay);
  isFirstRun = false;
  playSfx(startWistle);
  co_await engine::wait_seconds(startWistle ? startWistle->length() : 0.0f);
  start_routine("startTimer", startTimer());
  gameReady = true;
  ball->set_use_gravity(true);
  ball->set_kinematic(false);
  ball->object().set_layer(0);
  engine::trace().emit("kickoff");
}

engine::Routine GameController::startTimer() {
  int counterSeconds = timeSeconds;
  ThrophyTimer->set_max_value(float(timeSeconds));
  while (counterSeconds > 0) {
    --counterSeconds;
    ThrophyTimer->set_value(float(counterSeconds));
    if (counterSeconds > 0 && counterSeconds <= clockTickFrom)
      engine::play_voice(clockVoice, clockTick);
    co_await engine::wait_seconds(1);
  }
  timeIsUp = true;
  goalAnim->startTimeUpAnimation();
  engine::play_voice(clockVoice, timeUpSound);
  engine::trace().emit("timeup");
  co_await engine::wait_seconds(1);
  switch_off_camera_sound();
  playSfx(OutOfTime);
  checkScore();
}

// ------------------------------------------------------------------------------- play

void GameController::update() {
  if (whistleAt_ >= 0 && engine::time().time() >= whistleAt_) {
    whistleAt_ = -1;
    engine::play_voice(whistleVoice, endWistle);
  }
  if (!gameIsFinished) manageStatus();
  if (engine::time().frame() % engine::trace().state_every() == 0) traceState();
  // FNV-1a over the floats' bits, going on from the tick before's: any tick that came out
  // otherwise changes every later one.
  const int64_t tick = engine::engine().scene_ticks();
  if (tick < 1) return;
  uint64_t h = tick >= 2 && size_t(tick) - 1 <= states_.size() && states_[size_t(tick) - 2] != 0
                   ? states_[size_t(tick) - 2]
                   : 1469598103934665603ull;
  auto add = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
  };
  for (const engine::Ref<engine::RigidBody>& b : {ball, player, enemy}) {
    if (!b) continue;
    const engine::Vec3 p = b->transform().position(), v = b->velocity();
    for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) add(f);
  }
  // And the random generator, which a match drawn otherwise has moved on otherwise.
  const engine::Random::State r = engine::engine().random().state();
  for (uint64_t word : {uint64_t(r.state), uint64_t(r.inc)})
    for (int i = 0; i < 8; ++i) h = (h ^ ((word >> (8 * i)) & 0xff)) * 1099511628211ull;
  if (states_.size() < size_t(tick)) states_.resize(size_t(tick), 0);
  states_[size_t(tick) - 1] = h == 0 ? 1 : h;
}

uint64_t GameController::stateAt(int64_t tick) const {
  return tick >= 1 && size_t(tick) <= states_.size() ? states_[size_t(tick) - 1] : 0;
}

void GameController::manageStatus() {
  set_label(hudPlayerScore, playerScore);
  set_label(hudEnemyScore, EnemyScore);
  // Tested for equality, the human player's side first.
  if (scoreLimit == playerScore)
    start_routine(delayEndOFMatch(2, 1));
  else if (scoreLimit == EnemyScore)
    start_routine(delayEndOFMatch(2, 2));
}

void GameController::checkScore() {
  // Two players: a level score at time-out is a draw (side 0).
  if (twoPlayers) {
    start_routine(delayEndOFMatch(2, playerScore > EnemyScore   ? 1
                                     : EnemyScore > playerScore ? 2
                                                                : 0));
    return;
  }
  // A draw at time-out is a loss for the human player.
  start_routine(delayEndOFMatch(2, playerScore > EnemyScore ? 1 : 2));
}

// ------------------------------------------------------------------------------- end

engine::Routine GameController::delayEndOFMatch(float time, int mode) {
  // All at once, so that this frame's manageStatus already sees the match finished and no
  // second end can start.
  switch_off_camera_sound();
  stop_routines("startTimer");
  auto* own = object().get_component<engine::SoundSource>();
  if (!whistleVoice) {
    playSfx(endWistle);
  } else if (own && own->is_playing() && own->playing_clip() == OutOfTime && OutOfTime) {
    // The buzzer was started this very frame: the whistle comes when it has sounded.
    whistleAt_ = engine::time().time() + OutOfTime->length();
  } else {
    engine::play_voice(whistleVoice, endWistle);
  }
  gameIsFinished = true;
  engine::trace().emit("finish", {{"winner", mode}});
  if (records) records->matchDecided(mode, playerScore, EnemyScore);
  if (cup) cup->matchDecided(mode);
  co_await engine::wait_seconds(time);
  // Put to sleep where they are, a body in flight would hang in the air under the panel: each
  // one sleeps once it has come down and stopped (fixed_update), in this order when they already
  // rest.
  settling_ = {player, enemy, ball};
  fixed_update();
  startEndOfGamePanel(mode);
}

void GameController::fixed_update() {
  // A body at rest: not held by a routine (a combo in its last steps), borne up by the ground or
  // another body, and barely moving.
  constexpr float kRestSpeed = 0.3f;
  std::erase_if(settling_, [](const engine::Ref<engine::RigidBody>& b) {
    if (!b) return true;
    if (b->is_kinematic() || !b->is_supported()) return false;
    engine::Vec3 v = b->velocity();
    if (v.x * v.x + v.y * v.y > kRestSpeed * kRestSpeed) return false;
    b->sleep();
    return true;
  });
}

void GameController::startEndOfGamePanel(int mode) {
  EndOfMatchPanel->set_active(true);
  gameIsFinished = true;
  if (twoPlayers) {
    startTwoPlayerPanel(mode);
    return;
  }
  const bool newBest = records && records->newBest();
  if (newBest) UiFpNewBestScore->set_active(true);
  if (newBest)
    engine::trace().emit("panel", {{"winner", mode},
                                   {"player", playerScore},
                                   {"bot", EnemyScore},
                                   {"best", "NEW BEST SCORE!"}});
  else
    engine::trace().emit("panel", {{"winner", mode}, {"player", playerScore}, {"bot", EnemyScore}});
  if (mode == 2 && drawPanel && timeIsUp && playerScore == EnemyScore) {
    // Lost all the same, and the panel says so.
    playSfx(LoseSound);
    drawPanel->set_active(true);
    EndOfMatchPanel->get_component<EndScreenAvatarUpdater>()->updateDrawScreen();
  } else if (mode == 2) {
    playSfx(LoseSound);
    losePanel->set_active(true);
    EndOfMatchPanel->get_component<EndScreenAvatarUpdater>()->updateLoseScreen();
  } else if (mode == 1) {
    playSfx(WinSound);
    winPanel->set_active(true);
    EndOfMatchPanel->get_component<EndScreenAvatarUpdater>()->updateWinScreen();
  }
  if (cup) cup->endPanelShown(mode == 1 ? winPanel.get() : nullptr, playerScore, EnemyScore);
}

// The winner's happy face on its panel (the left one's, sad, on a draw's).
void GameController::startTwoPlayerPanel(int mode) {
  const char* text = mode == 1 ? "LEFT WINS" : mode == 2 ? "RIGHT WINS" : "DRAW";
  engine::trace().emit("panel", {{"winner", mode},
                                 {"player", playerScore},
                                 {"bot", EnemyScore},
                                 {"text", text}});
  playSfx(mode == 0 ? LoseSound : WinSound);
  engine::Ref<engine::Object>& panel =
      mode == 1 ? leftWinsPanel : mode == 2 ? rightWinsPanel : twoPlayerDrawPanel;
  if (!panel) return;
  panel->set_active(true);
  const engine::Ref<engine::RigidBody>& face_of = mode == 2 ? enemy : player;
  auto* pc = face_of ? face_of->object().get_component<PlayerController>() : nullptr;
  engine::Object* holder = panel->find_child("WinnerAvatar");
  auto* picture = holder ? holder->get_component<engine::UIRawImage>() : nullptr;
  if (pc && picture) picture->texture = mode == 0 ? pc->avatar().sadFace : pc->avatar().happyFace;
}

void GameController::playSfx(const engine::ClipPtr& clip) {
  auto* source = object().get_component<engine::SoundSource>();
  if (!source) return;
  source->set_clip(clip);
  if (!source->is_playing()) source->play();
}

void GameController::traceState() {
  if (!ball) return;
  engine::Vec3 p = ball->transform().position();
  engine::Vec3 v = ball->velocity();
  auto* me = player ? player->object().get_component<PlayerController>() : nullptr;
  auto* bot = enemy ? enemy->object().get_component<EnemyController>() : nullptr;
  // With two players the right-hand character is the second player's.
  auto* second = enemy && !bot ? enemy->object().get_component<PlayerController>() : nullptr;
  engine::trace().emit(
      "state",
      {{"ball", std::vector<float>{p.x, p.y, v.x, v.y}},
       {"player", position_of(player)},
       {"bot", position_of(enemy)},
       {"paused", pauseManager && pauseManager->paused()},
       {"player_v", velocity_of(player)},
       {"bot_v", velocity_of(enemy)},
       {"player_dir", direction_name(me ? int(me->currentMoveDirection) : 2)},
       {"bot_dir", direction_name(bot      ? int(bot->MovingDir)
                                  : second ? int(second->currentMoveDirection)
                                           : 2)},
       {"player_rot", rotation_of(player)},
       {"bot_rot", rotation_of(enemy)}});
}
