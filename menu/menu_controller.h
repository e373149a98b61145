// MenuController: the main menu. A start panel and a configuration panel with five option rows
// (match time, score limit, arena, avatar, the bot's level); every change is stored at once as
// an index. The start button swells and loads "Game" one second later.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "match/match_options.h"

class MenuController : public engine::ComponentOf<MenuController> {
 public:
  engine::ClipPtr tapSfx;
  std::vector<engine::TexturePtr> availableAvatars;
  engine::Ref<engine::UIText> TimeText, ScoreText, ArenaText, AvatarText, LevelText;
  engine::Ref<engine::UIRawImage> AvatarTexture;
  std::vector<int> AvaibleTimesInSecondsArray;
  std::vector<int> ScoreLimitArray;
  std::vector<std::string> arenaNamesArray;
  std::vector<std::string> avatarNamesArray;
  std::vector<std::string> levelNamesArray;  // by "BotLevel" index
  engine::Ref<engine::Object> StartPanel, ConfigPanel;
  // The start panel's start button: Enter presses it on a desktop.
  engine::Ref<engine::Object> startButton;
  // Optional panels of our own: the records, and the question asked before quitting (Esc on
  // the start panel asks it; Esc again, or its quit control, quits).
  engine::Ref<engine::Object> RecordsPanel, QuitPrompt;
  // Optional: the cup's panel (its stages and what each opens) and its play control.
  engine::Ref<engine::Object> CupPanel, cupPlayButton;

  void next(int mode);
  void prev(int mode);
  void start(engine::Object& btn);
  void PlaySplashScreeBtn(int mode);
  // The records panel over the start panel, and back.
  void showRecords(bool on);
  // The cup's panel over the start panel, and back; its play control starts the cup's stage.
  void showCup(bool on);
  void startCup(engine::Object& btn);
  void askQuit();
  void cancelQuit();
  void quitGame();

  bool canTapNow() const { return canTap; }
  // The start has been accepted: the Game scene loads a second later.
  bool starting() const { return gameStarted; }

  void awake() override;  // init
  void start() override;
  void update() override;  // desktop keys

 private:
  void init();
  void changeItemIndex(int _inc, int mode);
  void changeAvatar(int _inc);
  engine::Routine enableTapping();
  engine::Routine animateButton(engine::Ref<engine::Object> _btn);
  engine::Routine loadScene(std::string scene);
  void playSfx(const engine::ClipPtr& _clip);

  float buttonAnimationSpeed = 9;
  bool canTap = false;
  int selectedAvatarIndex = 0, timeIndex = 0, scoreIndex = 0, arenaIndex = 0;
  int levelIndex = kDefaultBotLevel;
  bool gameStarted = false;
};
