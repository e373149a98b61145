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

class CupMatch;
class GoalAnimation;
class MatchRecords;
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
  // The clock has run out (from the time-up announcement on): no more replays are offered, the
  // clock's figures read 0:00.
  bool timeIsUp = false;
  int timeSeconds = 0;
  int scoreLimit = 0;
  // Half the width of the narrowest view the camera may show, in world units (0: no limit).
  // Frames narrower than the sizing table foresees (below 4:3) see this much across, so that
  // both goals stay in view; the table decides on all others.
  float minViewHalfWidth = 0;
  // When the view widens so, its lower edge stays at or above this world height (where the
  // scenery ends); the view grows upward into the sky instead.
  float minViewBottom = -1e9f;
  // Half the width of the widest view, in world units (0: no limit): the scenery's own. A frame
  // wider than the sizing table foresees sees no more than this across (no flat sky beyond the
  // backdrop's ends), the view shrinking from its top edge down.
  float maxViewHalfWidth = 0;

  engine::ClipPtr startWistle, endWistle, LoseSound, WinSound, OutOfTime;
  // The end whistle's own voice: at a time-out it follows the out-of-time buzzer (on the
  // controller's source) instead of cutting it. Without it the whistle takes the source.
  engine::SoundSource* whistleVoice = nullptr;
  // The clock's voice: a tick each second of the last clockTickFrom, then timeUpSound at 0.
  engine::SoundSource* clockVoice = nullptr;
  engine::ClipPtr clockTick, timeUpSound;
  int clockTickFrom = 10;
  engine::Ref<engine::Object> counter;  // countdown template
  engine::Ref<engine::Object> hudPlayerScore, hudEnemyScore;  // objects with a UIText
  engine::Ref<engine::Object> EndOfMatchPanel;
  engine::Ref<engine::Object> winPanel, losePanel;
  // Optional: shown instead of losePanel when the clock ran out on a level score, to say why a
  // draw is lost.
  engine::Ref<engine::Object> drawPanel;
  // Two players (the right-hand character a second human): the panel names the winner, a draw
  // at time-up is a draw, and no records are kept.
  bool twoPlayers = false;
  engine::Ref<engine::Object> leftWinsPanel, rightWinsPanel, twoPlayerDrawPanel;
  engine::Ref<engine::Object> UiFpNewBestScore;
  engine::Ref<engine::RigidBody> ball, enemy, player;
  engine::Ref<engine::UISlider> ThrophyTimer;
  engine::Ref<engine::UIText> PlayerImage, EnemyImage;
  engine::Ref<engine::UIImage> PlayerAvatarImage, EnemyAvatarImage;
  engine::MaterialPtr Field;
  engine::Ref<GoalAnimation> goalAnim;
  engine::Ref<PauseManager> pauseManager;
  engine::Ref<guiStartLoad> GUIAnim;
  // Optional: the player's records, told of each decided match; a record that falls shows
  // UiFpNewBestScore on the end panel.
  engine::Ref<MatchRecords> records;
  // Optional: a match of the cup, told of the result like the records; on the end panel it says
  // what comes next, or brings the trophy.
  engine::Ref<CupMatch> cup;

  // Options (match_options.h).
  void updateName(int mode, int index);
  void setTimeByIndex();
  void setScoreByIndex();
  void updateMap();

  void manageStatus();
  void startInit();

  void awake() override;
  void update() override;
  // How the match went up to the end of the scene's tick `tick` (1 for its first): a hash of the
  // exact positions and velocities of the ball and both heads at every tick up to there; 0 for
  // a tick not yet run. A goal's
  // link carries one, so that a build whose match runs otherwise refuses it instead of
  // replaying another match.
  uint64_t stateAt(int64_t tick) const;
  // A window resized or turned mid-match: the camera is sized for the new aspect.
  void on_frame_resized() override;
  // After the end panel is up, each body is put to sleep once it has come to rest on something.
  void fixed_update() override;

 private:
  void setCameraSizeByScreenResolution();
  engine::Routine init();
  engine::Routine startTimer();
  void checkScore();
  engine::Routine delayEndOFMatch(float time, int mode);
  void startEndOfGamePanel(int mode);
  void startTwoPlayerPanel(int mode);
  void playSfx(const engine::ClipPtr& clip);
  void traceState();

  // The camera as the scene set it, which the sizing starts from every time, so that a table
  // row that leaves the size or the position unchanged leaves the scene's, not the last aspect's.
  std::vector<engine::Ref<engine::RigidBody>> settling_;
  std::vector<uint64_t> states_;  // stateAt(), by tick
  double whistleAt_ = -1;  // game time at which the end whistle follows the buzzer
  bool cameraSaved_ = false;
  float sceneCameraSize_ = 0;
  engine::Vec3 sceneCameraPosition_;
};
