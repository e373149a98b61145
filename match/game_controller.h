// GameController: the one match controller of the Game scene. It applies the stored options,
// sizes the camera, holds the ball behind the tutorial card, runs the kick-off, the clock and
// the end of the match, and keeps and shows the scores.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"

class GoalAnimation;
class PauseManager;
class guiStartLoad;

class GameController : public engine::ComponentOf<GameController> {
 public:
  // The live controller; reads as none once its scene is gone.
  static engine::Ref<GameController> instace;
  // Length of the kick-off countdown in seconds.
  static float startDelay;

  std::vector<std::string> AvaibleNames;
  std::vector<engine::TexturePtr> AvaibleAvatars;
  std::vector<engine::TexturePtr> avaibleFields;

  int playerScore = 0;
  int EnemyScore = 0;
  bool gameIsFinished = false;
  bool gameReady = false;
  bool isFirstRun = true;
  int timeSeconds = 0;
  int scoreLimit = 0;

  engine::ClipPtr startWistle, endWistle, LoseSound, WinSound, OutOfTime;
  engine::Ref<engine::Object> counter;  // countdown template
  engine::Ref<engine::Object> hudPlayerScore, hudEnemyScore;  // objects with a UIText
  engine::Ref<engine::Object> EndOfMatchPanel;
  engine::Ref<engine::Object> winPanel, losePanel;
  engine::Ref<engine::Object> UiFpNewBestScore;
  engine::Ref<engine::RigidBody> ball, enemy, player;
  engine::Ref<engine::UISlider> ThrophyTimer;
  engine::Ref<engine::UIText> PlayerImage, EnemyImage;
  engine::Ref<engine::UIImage> PlayerAvatarImage, EnemyAvatarImage;
  engine::MaterialPtr Field;
  engine::Ref<GoalAnimation> goalAnim;
  engine::Ref<PauseManager> pauseManager;
  engine::Ref<guiStartLoad> GUIAnim;

  // Options (match_options.h).
  void updateName(int mode, int index);
  void setTimeByIndex();
  void setScoreByIndex();
  void updateMap();

  void manageStatus();
  void startInit();

  void awake() override;
  void update() override;

 private:
  void setCameraSizeByScreenResolution();
  engine::Routine init();
  engine::Routine startTimer();
  void checkScore();
  engine::Routine delayEndOFMatch(float time, int mode);
  void startEndOfGamePanel(int mode);
  void playSfx(const engine::ClipPtr& clip);
  void traceState();
};
