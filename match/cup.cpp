/*
 * Keeps the cup's progress in the stored settings and shows it in a cup match. The free functions
 * work out from one stored count which stage comes next and the bot's level, and from a key per
 * entry what is open; they read the settings afresh on each call. CupMatch reads the playing flag
 * once in awake. matchDecided then stores the outcome through decide and keeps it in result_,
 * which endPanelShown turns into a line of text or the trophy panel, so matchDecided has to come
 * first.
 */
#include "match/cup.h"

#include "engine/engine.h"
#include "match/match_options.h"

namespace cup {

namespace {
const char* kind_name(Kind kind) { return kind == Kind::Avatar ? "Avatar" : "Arena"; }
}  // namespace

std::string unlock_key(Kind kind, int index) {
  return std::string("Unlock") + kind_name(kind) + std::to_string(index);
}

std::vector<std::string> unlock_keys() {
  std::vector<std::string> out;
  for (const Unlock& u : kUnlocks) out.push_back(unlock_key(u.kind, u.index));
  return out;
}

bool is_open(Kind kind, int index) {
  if (index < 0) return false;
  if (index < kOpenFromStart) return true;
  return engine::settings().get_int(unlock_key(kind, index), 0) != 0;
}

int first_open(Kind kind, int count) {
  for (int i = 0; i < count; ++i)
    if (is_open(kind, i)) return i;
  return 0;
}

int open_or_first(Kind kind, int index, int count) {
  // The range is tested as well as is_open, since an entry can be stored as open and still lie
  // past the end of this list.
  return index >= 0 && index < count && is_open(kind, index) ? index : first_open(kind, count);
}

int opened_by(Kind kind, int index) {
  if (index < kOpenFromStart) return 0;
  for (const Unlock& u : kUnlocks)
    if (u.kind == kind && u.index == index) return u.stage;
  return kStages;
}

int stages_won() {
  int n = engine::settings().get_int(kStageKey, 0);
  return n >= 0 && n <= kStages ? n : 0;
}

int next_stage() {
  int won = stages_won();
  return won >= kStages ? 1 : won + 1;
}

bool playing() { return engine::settings().get_int(kPlayingKey, 0) != 0; }

int match_level() {
  // Stages count from 1 and levels from 0: with two stages won the next stage is 3 and the level
  // is 2, the same entry that stage_name(3) reads.
  if (playing()) return next_stage() - 1;
  return bot_level(engine::settings().get_int(keys::BotLevel, kDefaultBotLevel));
}

const char* stage_name(int stage) {
  return stage >= 1 && stage <= kStages ? kBotLevelNames[size_t(stage - 1)] : "";
}

StageResult decide(bool won) {
  StageResult r;
  // Read and written in one go, as the records are: a second game on the same settings file
  // never sees half of it.
  engine::settings().update([&] {
    // Starting from an empty result keeps a repeated run of this function from listing the same
    // unlocks twice.
    r = {};
    r.stage = next_stage();
    r.won = won;
    r.trophy = won && r.stage == kStages;
    // A loss in stage 3 writes 2, the count already there, so stage 3 comes again. A loss in the
    // first match after a trophy turns the stored 4 into 0, and the new cup is then under way.
    engine::settings().set_int(kStageKey, won ? r.stage : r.stage - 1);
    if (!won) return;
    for (const Unlock& u : kUnlocks) {
      // The trophy opens the rest, whatever stage the table gives them.
      if (u.stage != r.stage && !r.trophy) continue;
      // Unlocks outlast a cup, so a later cup passes over what is already open, and the list can
      // stay empty even for a win.
      if (is_open(u.kind, u.index)) continue;
      engine::settings().set_int(unlock_key(u.kind, u.index), 1);
      r.opened.push_back(u);
    }
  });
  engine::trace().emit("cup", {{"stage", r.stage}, {"won", r.won}});
  return r;
}

}  // namespace cup

void CupMatch::awake() {
  active_ = cup::playing();
  if (stageLabel)
    stageLabel->text = active_ ? "CUP STAGE " + std::to_string(cup::next_stage()) + " OF " +
                                     std::to_string(cup::kStages) + ": " +
                                     cup::stage_name(cup::next_stage())
                               : "";
  if (line) line->set_active(false);
  if (trophyPanel) trophyPanel->set_active(false);
}

std::string CupMatch::name_of(const cup::Unlock& u) const {
  const auto& names = u.kind == cup::Kind::Avatar ? avatarNames : arenaNames;
  return size_t(u.index) < names.size() ? names[size_t(u.index)] : "";
}

void CupMatch::matchDecided(int winner) {
  if (!active_ || decided_) return;  // one result a match
  decided_ = true;
  result_ = cup::decide(winner == 1);
}

void CupMatch::endPanelShown(engine::Object* shown, int playerScore, int enemyScore) {
  if (!active_ || !decided_) return;
  std::string text;
  if (result_.trophy) {
    if (shown) shown->set_active(false);
    if (trophyPanel) trophyPanel->set_active(true);
    if (newBest) newBest->set_active(false);
    if (trophyScore)
      trophyScore->text = std::to_string(playerScore) + " - " + std::to_string(enemyScore);
    // The stored avatar may be shut or out of range. With no faces at all this gives 0, which the
    // size check below turns away.
    int avatar = cup::open_or_first(cup::Kind::Avatar,
                                    engine::settings().get_int(keys::selectedAvatar, 0),
                                    int(happyFaces.size()));
    if (trophyAvatar && size_t(avatar) < happyFaces.size())
      trophyAvatar->texture = happyFaces[size_t(avatar)];
    std::string opened;
    for (size_t i = 0; i < result_.opened.size(); ++i)
      opened += (i == 0 ? "" : ", ") + name_of(result_.opened[i]);
    if (trophyWon) trophyWon->text = opened.empty() ? "ALL FOUR STAGES WON" : "NOW OPEN:";
    if (trophyNote) trophyNote->text = opened;
    text = "PLAY AGAIN FOR A NEW CUP";
  } else if (result_.won) {
    // The stage's number is on the how-to-play card of the next match.
    std::string opened;
    for (const cup::Unlock& u : result_.opened) opened += name_of(u) + " OPEN! ";
    // A win in stage 4 took the trophy branch above, so the stage named here is at most 4.
    text = opened + "NEXT: " + cup::stage_name(result_.stage + 1);
  } else {
    text = std::string("TRY AGAIN: ") + cup::stage_name(result_.stage);
  }
  if (lineText) lineText->text = text;
  if (line) line->set_active(true);
  engine::trace().emit("cup_panel", {{"stage", result_.stage}, {"won", result_.won},
                                    {"trophy", result_.trophy}, {"text", text}});
}
