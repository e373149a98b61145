// The cup: four matches in a row against the bot, Easy, Normal, Hard and Champion, each at the
// time and score limit chosen in the menu. A lost match (a draw at time-up is lost) is played
// again; each stage won opens one more avatar or arena, and the fourth brings the trophy and
// opens the rest.
//
// Stored: "CupStage" (stages won in the cup under way, 0 to 4: 4 is the cup won, and the next
// cup starts over at Easy), "CupPlaying" (1 while the menu has sent the player into the cup, so
// that the Game scene plays its stage; the menu clears it at each visit) and one key for each
// avatar and arena the cup opens ("UnlockAvatar2", "UnlockArena3", ...; 1 once open). The first
// two avatars and arenas are open from the start and have no key.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace cup {

inline constexpr const char* kStageKey = "CupStage";
inline constexpr const char* kPlayingKey = "CupPlaying";
inline constexpr int kStages = 4;       // one a level of the bot, Easy first
inline constexpr int kOpenFromStart = 2;  // avatars and arenas open on a new settings file

enum class Kind { Avatar, Arena };

// What the cup opens: an avatar or an arena, by its index in the roster or the arena list, and
// the stage (1 to 4) whose win opens it. The fourth stage is the trophy, which opens the rest.
struct Unlock {
  Kind kind;
  int index;
  int stage;
};
inline constexpr Unlock kUnlocks[] = {{Kind::Avatar, 2, 1},
                                      {Kind::Arena, 2, 2},
                                      {Kind::Avatar, 3, 3},
                                      {Kind::Arena, 3, 4},
                                      {Kind::Avatar, 4, 4}};

// The stored key of an avatar's or an arena's unlock, like "UnlockAvatar2".
std::string unlock_key(Kind kind, int index);
// Every such key, for the list of keys the game keeps.
std::vector<std::string> unlock_keys();
// Open: one of the first two, or stored as opened.
bool is_open(Kind kind, int index);
// The first open entry of a list of `count`; 0 when none is (a list with no first entries).
int first_open(Kind kind, int count);
// `index` if it is an open entry of the list, else the first open one.
int open_or_first(Kind kind, int index, int count);
// The stage whose win opens an entry: 1 to 4 (0: open from the start; an entry the table does
// not name comes with the trophy).
int opened_by(Kind kind, int index);

// Stages won in the cup under way, 0 to 4 (other stored values read as 0).
int stages_won();
// The stage the next cup match plays, 1 to 4: after the trophy a new cup begins at 1.
int next_stage();
// The Game scene plays the cup's stage (the menu's CUP sent it).
bool playing();
// The bot's level of the match to come: the cup's stage while in the cup, else the stored
// "BotLevel".
int match_level();
// The level's name of a stage, "EASY" to "CHAMPION".
const char* stage_name(int stage);

// The result of a cup match, stored in one go: the stage won or not, what it opened.
struct StageResult {
  int stage = 0;
  bool won = false;
  bool trophy = false;               // the fourth stage won
  std::vector<Unlock> opened;        // what this win opened that was shut
};
StageResult decide(bool won);

}  // namespace cup

// The cup's side of a Game scene played in the cup: told when the match is decided, it stores
// the stage's result and traces it, and on the end panel says what comes next (the next stage,
// or the same one again), or shows the trophy when the fourth is won.
class CupMatch : public engine::ComponentOf<CupMatch> {
 public:
  engine::Ref<engine::Object> line;         // under the end panel's buttons: what comes next
  engine::Ref<engine::UIText> lineText;
  engine::Ref<engine::Object> trophyPanel;  // shown instead of the win panel for the cup won
  engine::Ref<engine::UIText> trophyWon;    // on it: "NOW OPEN:" (or "ALL FOUR STAGES WON")
  engine::Ref<engine::UIText> trophyNote;   // and what the trophy opened
  engine::Ref<engine::UIRawImage> trophyAvatar;  // the player's happy face beside the cup
  engine::Ref<engine::UIText> trophyScore;       // the last match's score, on the other side
  engine::Ref<engine::Object> newBest;           // the records' line, which the trophy covers
  std::vector<engine::TexturePtr> happyFaces;    // by avatar index
  std::vector<std::string> avatarNames, arenaNames;
  // Optional: a HUD label that names the stage during the match.
  engine::Ref<engine::UIText> stageLabel;

  bool active() const { return active_; }
  // The match was decided: side 1 (the player) or 2 won.
  void matchDecided(int winner);
  // The end panel is up with `shown`, the panel the controller chose: for the cup won it gives
  // way to the trophy. Nothing outside the cup.
  void endPanelShown(engine::Object* shown, int playerScore, int enemyScore);
  const cup::StageResult& result() const { return result_; }

  void awake() override;

 private:
  std::string name_of(const cup::Unlock& u) const;
  bool active_ = false;
  bool decided_ = false;
  cup::StageResult result_;
};
