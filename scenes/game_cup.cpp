// The cup's part of the Game scene: the stage named on the tutorial sheet, the line under the
// end panel's buttons that says what comes next, and the trophy panel for the cup won. Outside
// the cup they are built all the same and stay hidden.
#include <vector>

#include "art/catalog.h"
#include "engine/engine.h"
#include "match/cup.h"
#include "match/game_controller.h"
#include "match/match_options.h"
#include "scenery/presentation.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"
#include "scenes/roster.h"
#include "scenes/show_ui.h"

namespace {
using namespace scenes;
namespace th = tuning::hud;
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
// Every label at least kFont: letters 2 mm tall on a 326 ppi 1334x750 phone.
constexpr float kFont = 58;
// Under the end panel's two buttons, clear of them once they have sprung in, and of the
// movement strip at the widest phone's lower left.
constexpr engine::Vec2 kLineAt{0, -497}, kLineSize{940, 80};
// Over the how-to-play card.
constexpr engine::Vec2 kStageAt{0, 482}, kStageSize{900, 80};
const engine::Color kGoldText = engine::Color::rgb(0xffe27a);
}  // namespace

void keep_to_open_choices() {
  auto settle = [](const char* key, cup::Kind kind, int count) {
    const int stored = engine::settings().get_int(key, 0);
    // Only a choice the cup has still to open is put right; one the lists do not have is read
    // as the first entry by each of its readers already.
    if (stored < 0 || stored >= count || cup::is_open(kind, stored)) return;
    engine::settings().set_int(key, cup::first_open(kind, count));
  };
  settle(keys::selectedAvatar, cup::Kind::Avatar, int(art::avatars().size()));
  settle(keys::FieldIndex, cup::Kind::Arena, int(art::arenas().size()));
}

void add_cup_match(engine::Scene& s, GameRefs& r) {
  auto& cm = r.gc->object().add_component<CupMatch>();
  r.gc->cup = &cm;

  engine::Object& band = ui::place(s, "CupStage", r.tutorial_panel, kCentre, kStageAt, kStageSize);
  ui::image(band, art::picture(art::Pic::OptionRow), false).raycast_target = false;
  engine::Object& stage = ui::stretch(s, "Text", &band);
  cm.stageLabel = &ui::text(stage, "", kFont, kGoldText);
  band.set_active(cup::playing());

  engine::Object& line = ui::place(s, "CupLine", r.end_panel, kCentre, kLineAt, kLineSize);
  ui::image(line, art::picture(art::Pic::OptionRow), false).raycast_target = false;
  engine::Object& text = ui::stretch(s, "Text", &line);
  cm.lineText = &ui::text(text, "", kFont, kGoldText);
  auto& pop = line.add_component<PopIn>();
  pop.from = th::kPanelPopFrom;
  pop.duration = th::kPanelPopTime * 1.3f;
  cm.line = &line;

  // The trophy: the cup in the spotlight, the player's happy face beside it, what it opened.
  engine::Object& trophy =
      ui::place(s, "TrophyPanel", r.end_panel, kCentre, {0, 0}, th::kEndPanelSize);
  ui::image(trophy, art::picture(art::Pic::TrophyPanel)).raycast_target = false;
  engine::Object& face = ui::place(s, "TrophyAvatar", &trophy, kCentre, {-300, 60}, {190, 190});
  auto& face_img = face.add_component<engine::UIRawImage>();
  face_img.preserve_aspect = true;
  face_img.raycast_target = false;
  engine::Object& score = ui::place(s, "TrophyScore", &trophy, kCentre, {300, 60}, {220, 100});
  cm.trophyScore = &ui::text(score, "", th::kEndScoreFont);
  // Under the spotlight, inside the cloth: what the trophy opened.
  engine::Object& won = ui::place(s, "TrophyWon", &trophy, kCentre, {0, -205}, {700, 66});
  cm.trophyWon = &ui::text(won, "", kFont);
  engine::Object& note = ui::place(s, "TrophyNote", &trophy, kCentre, {0, -268}, {700, 66});
  cm.trophyNote = &ui::text(note, "", kFont, kGoldText);
  auto& trophy_pop = trophy.add_component<PopIn>();
  trophy_pop.from = th::kPanelPopFrom;
  trophy_pop.duration = th::kPanelPopTime;
  cm.trophyPanel = &trophy;
  cm.newBest = r.new_best_score;
  // The end panel's controls go over the trophy: each one made before it is moved to the end of
  // the panel's children, which are drawn in order (those made later come after it anyway).
  engine::Object& holder = ui::stretch(s, "CupReorder", r.end_panel);
  std::vector<engine::Object*> controls;
  for (engine::Object* c : r.end_panel->children())
    if (c->get_component<engine::UIButton>()) controls.push_back(c);
  for (engine::Object* c : controls) {
    c->set_parent(&holder);
    c->set_parent(r.end_panel);
  }
  holder.set_active(false);
  cm.trophyAvatar = &face_img;
  for (const StatusImage& a : avatar_roster()) cm.happyFaces.push_back(a.happyFace);
  cm.avatarNames = avatar_names();
  cm.arenaNames = arena_names();
}
