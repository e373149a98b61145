#include "menu/menu_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "match/cup.h"
#include "match/match_options.h"

void MenuController::awake() { init(); }

void MenuController::start() { start_routine(enableTapping()); }

// Desktop keys go through the same operations as the buttons. Each key does one thing: what
// the panel in front asks of it.
void MenuController::update() {
  const engine::Input& in = engine::input();
  // A game controller's B is Esc (back), its Start is Enter.
  const bool esc = in.key_pressed(engine::Key::Escape) || in.pad_pressed(engine::PadButton::B);
  const bool enter =
      in.key_pressed(engine::Key::Return) || in.pad_pressed(engine::PadButton::Start);
  if (QuitPrompt && QuitPrompt->active_self()) {
    if (esc) quitGame();
    else if (enter) cancelQuit();
    return;
  }
  if (RecordsPanel && RecordsPanel->active_self()) {
    if (esc || enter) showRecords(false);
    return;
  }
  if (CupPanel && CupPanel->active_self()) {
    if (esc) showCup(false);
    else if (enter && cupPlayButton) startCup(*cupPlayButton);
    return;
  }
  const bool on_config = ConfigPanel->active_self();
  const bool on_start = StartPanel->active_self();
  if (on_config && esc) PlaySplashScreeBtn(2);
  if (on_start && esc) askQuit();
  if (on_start && enter && startButton) start(*startButton);
}

void MenuController::showRecords(bool on) {
  if (!RecordsPanel) return;
  playSfx(tapSfx);
  RecordsPanel->set_active(on);
  // Closing the records lands on the start panel, and the configuration panel is hidden in both
  // directions.
  StartPanel->set_active(!on);
  ConfigPanel->set_active(false);
}

void MenuController::showCup(bool on) {
  if (!CupPanel || gameStarted) return;
  playSfx(tapSfx);
  CupPanel->set_active(on);
  StartPanel->set_active(!on);
  ConfigPanel->set_active(false);
}

void MenuController::startCup(engine::Object& btn) {
  if (!canTap) return;
  // The Game scene plays the cup's next stage (after a cup won, a new cup's first).
  engine::settings().set_int(cup::kPlayingKey, 1);
  start(btn);
}

void MenuController::askQuit() {
  // A page cannot close itself: there the question would lead to a dead page.
  if (!QuitPrompt || gameStarted || !engine::engine().platform().can_quit()) return;
  playSfx(tapSfx);
  QuitPrompt->set_active(true);
}

void MenuController::cancelQuit() {
  if (!QuitPrompt) return;
  playSfx(tapSfx);
  QuitPrompt->set_active(false);
}

void MenuController::quitGame() {
  engine::trace().emit("quit");
  engine::engine().request_quit();
}

void MenuController::init() {
  engine::time().set_time_scale(1);
  engine::time().set_fixed_delta_time(0.02f);
  selectedAvatarIndex = 0;
  timeIndex = 0;
  scoreIndex = 0;
  arenaIndex = 0;
  // Every visit of the menu starts over from the first entry of each row; "Tutorial" stays.
  engine::settings().set_int(keys::selectedAvatar, 0);
  engine::settings().set_int(keys::TimeMinutes, 0);
  engine::settings().set_int(keys::ScoreLimit, 0);
  engine::settings().set_int(keys::FieldIndex, 0);
  // Back in the menu, the next match is not the cup's until CUP says so (written only when set,
  // so that a visit changes nothing else).
  if (cup::playing()) engine::settings().set_int(cup::kPlayingKey, 0);
  // The bot's level is not a match option: it stays as the player last chose it.
  levelIndex = bot_level(engine::settings().get_int(keys::BotLevel, kDefaultBotLevel));
  if (levelIndex >= int(levelNamesArray.size())) levelIndex = 0;
  if (LevelText && !levelNamesArray.empty())
    LevelText->text = levelNamesArray[size_t(levelIndex)];
  AvatarTexture->texture = availableAvatars[0];
  TimeText->text = std::to_string(AvaibleTimesInSecondsArray[0]) + "S";
  ScoreText->text = std::to_string(ScoreLimitArray[0]);
  ArenaText->text = arenaNamesArray[0];
  AvatarText->text = avatarNamesArray[0];
  StartPanel->set_active(true);
  ConfigPanel->set_active(false);
  if (RecordsPanel) RecordsPanel->set_active(false);
  if (CupPanel) CupPanel->set_active(false);
  if (QuitPrompt) QuitPrompt->set_active(false);
}

engine::Routine MenuController::enableTapping() {
  // Until the second is over next(), prev() and start() do nothing; switching panels does not
  // depend on canTap.
  canTap = false;
  co_await engine::wait_seconds(1);
  canTap = true;
  gameStarted = false;
}

void MenuController::next(int mode) {
  if (!canTap) return;
  // Modes 1, 2, 3 and 5 are the text rows and 4 is the avatar, which also has a picture. Another
  // value is ignored without a sound.
  if ((mode >= 1 && mode <= 3) || mode == 5) {
    playSfx(tapSfx);
    changeItemIndex(1, mode);
  } else if (mode == 4) {
    playSfx(tapSfx);
    changeAvatar(1);
  }
}

void MenuController::prev(int mode) {
  if (!canTap) return;
  if ((mode >= 1 && mode <= 3) || mode == 5) {
    playSfx(tapSfx);
    changeItemIndex(-1, mode);
  } else if (mode == 4) {
    playSfx(tapSfx);
    changeAvatar(-1);
  }
}

namespace {
// One step along a list of `length` entries, wrapping at both ends.
int step_index(int index, int inc, int length) {
  index += inc;
  if (index == length)
    index = 0;
  else if (index < 0)
    index = length - 1;
  return index;
}

// The same over the entries the cup has opened: the shut ones are stepped over (the cup's
// panel shows them, with what opens each).
int step_open(cup::Kind kind, int index, int inc, int length) {
  for (int tries = 0; tries < length; ++tries) {
    index = step_index(index, inc, length);
    if (cup::is_open(kind, index)) return index;
  }
  return index;
}
}  // namespace

void MenuController::changeItemIndex(int _inc, int mode) {
  switch (mode) {
    case 1:
      timeIndex = step_index(timeIndex, _inc, int(AvaibleTimesInSecondsArray.size()));
      TimeText->text = std::to_string(AvaibleTimesInSecondsArray[size_t(timeIndex)]) + "S";
      engine::settings().set_int(keys::TimeMinutes, timeIndex);
      break;
    case 2:
      scoreIndex = step_index(scoreIndex, _inc, int(ScoreLimitArray.size()));
      ScoreText->text = std::to_string(ScoreLimitArray[size_t(scoreIndex)]);
      engine::settings().set_int(keys::ScoreLimit, scoreIndex);
      break;
    case 3:
      arenaIndex = step_open(cup::Kind::Arena, arenaIndex, _inc, int(arenaNamesArray.size()));
      ArenaText->text = arenaNamesArray[size_t(arenaIndex)];
      engine::settings().set_int(keys::FieldIndex, arenaIndex);
      break;
    case 5:
      if (levelNamesArray.empty()) break;
      levelIndex = step_index(levelIndex, _inc, int(levelNamesArray.size()));
      if (LevelText) LevelText->text = levelNamesArray[size_t(levelIndex)];
      engine::settings().set_int(keys::BotLevel, levelIndex);
      break;
    default:
      break;
  }
}

void MenuController::changeAvatar(int _inc) {
  selectedAvatarIndex =
      step_open(cup::Kind::Avatar, selectedAvatarIndex, _inc, int(availableAvatars.size()));
  engine::settings().set_int(keys::selectedAvatar, selectedAvatarIndex);
  AvatarTexture->texture = availableAvatars[size_t(selectedAvatarIndex)];
  AvatarText->text = avatarNamesArray[size_t(selectedAvatarIndex)];
}

void MenuController::start(engine::Object& btn) {
  if (!canTap) return;
  playSfx(tapSfx);
  // Cleared before the routines start, so a second press is refused and only one load is
  // scheduled.
  canTap = false;
  gameStarted = true;
  start_routine(animateButton(engine::Ref<engine::Object>(btn)));
  // Runs beside the animation: the load follows its own wait, whether or not the swell has
  // finished.
  start_routine(loadScene("Game"));
}

// The name is taken by value because the coroutine outlives the caller's temporary string across
// the wait.
engine::Routine MenuController::loadScene(std::string scene) {
  co_await engine::wait_seconds(1);
  engine::load_scene(scene);
}

// A swell to 110 % and back. Each blend is written target * s + source * (1 - s), so the last
// pass of each half (s exactly 1) lands exactly on its target and the test below can rely on it.
engine::Routine MenuController::animateButton(engine::Ref<engine::Object> _btn) {
  canTap = false;
  const engine::Vec3 startingScale = _btn->transform().local_scale();
  const engine::Vec3 destinationScale = startingScale * 1.1f;
  float t = 0;
  do {
    // At speed 9 and 60 frames a second t grows by 0.15 a pass, so the seventh pass reaches 1.05,
    // is clamped to 1 and ends the loop.
    t += engine::time().delta_time() * buttonAnimationSpeed;
    float a = engine::clamp01(t);
    // Smoothstep eases both ends: a = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    float s = 3 * a * a - 2 * a * a * a;
    engine::Vec3 cur = _btn->transform().local_scale();
    _btn->transform().set_local_scale({destinationScale.x * s + startingScale.x * (1 - s),
                                       destinationScale.y * s + startingScale.y * (1 - s),
                                       cur.z});
    co_await engine::next_frame();
  } while (t <= 1);
  float r = 0;
  if (_btn->transform().local_scale().x >= destinationScale.x) {
    do {
      r += engine::time().delta_time() * buttonAnimationSpeed;
      float a = engine::clamp01(r);
      float s = 3 * a * a - 2 * a * a * a;
      engine::Vec3 cur = _btn->transform().local_scale();
      _btn->transform().set_local_scale({startingScale.x * s + destinationScale.x * (1 - s),
                                         startingScale.y * s + destinationScale.y * (1 - s),
                                         cur.z});
      co_await engine::next_frame();
    } while (r <= 1);
  }
  // After start() gameStarted is set, so taps remain refused while the load is pending.
  if (r >= 1 && !gameStarted) canTap = true;
}

void MenuController::PlaySplashScreeBtn(int mode) {
  playSfx(tapSfx);
  // Mode 1 opens the configuration panel and 2 returns; another value only makes the sound.
  if (mode == 1) {
    StartPanel->set_active(false);
    ConfigPanel->set_active(true);
  } else if (mode == 2) {
    StartPanel->set_active(true);
    ConfigPanel->set_active(false);
  }
}

void MenuController::playSfx(const engine::ClipPtr& _clip) {
  engine::SoundSource* source = object().get_component<engine::SoundSource>();
  source->set_clip(_clip);
  if (!source->is_playing()) source->play();
}
