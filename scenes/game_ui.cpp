// The Game scene's user interface: the four canvases, the HUD across the top, the pause
// control, the pause plane, the end-of-match panel and the tutorial card; and the two
// components that drive them, the pause manager and the match controller.
#include <iterator>
#include <vector>

#include "art/catalog.h"
#include "engine/engine.h"
#include "match/end_score_card.h"
#include "controls/controls_trace.h"
#include "match/clock_label.h"
#include "match/end_screen_avatar_updater.h"
#include "match/game_controller.h"
#include "match/ball_controller.h"
#include "match/instant_replay.h"
#include "match/match_records.h"
#include "match/haptics.h"
#include "match/how_to_keys.h"
#include "match/pause_manager.h"
#include "menu/input_kind.h"
#include "match/waiting_ambience.h"
#include "menu/pad_focus.h"
#include "menu/sound_options.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"
#include "scenes/roster.h"
#include "scenery/presentation.h"

namespace {

namespace th = tuning::hud;
using engine::Vec2;

const Vec2 kCentre{0.5f, 0.5f};

engine::Object& make_canvas(engine::Scene& s, const char* name, int sort_order) {
  engine::Object& o = s.create_ui(name, nullptr);
  auto& c = o.add_component<engine::Canvas>();
  c.reference_resolution = {1920, 1080};
  // The whole 16:9 layout on any frame: matched on height where the frame is wider (phones),
  // on width where it is narrower (a tablet, a window made squarer), so that the HUD, the
  // pause control and the touch controls never crowd into each other or off the edges.
  c.expand = true;
  c.sort_order = sort_order;
  return o;
}

// A rectangle anchored at one point of its parent (by default its centre).
engine::Object& rect(engine::Scene& s, const char* name, engine::Object* parent, Vec2 size,
                     Vec2 position, Vec2 anchor = kCentre, Vec2 pivot = kCentre) {
  engine::Object& o = s.create_ui(name, parent);
  engine::Transform& t = o.transform();
  t.set_anchors(anchor, anchor);
  t.set_pivot(pivot);
  t.set_size_delta(size);
  t.set_anchored_position(position);
  return o;
}

// A rectangle that covers its parent.
engine::Object& fill(engine::Scene& s, const char* name, engine::Object* parent) {
  engine::Object& o = s.create_ui(name, parent);
  o.transform().set_anchors({0, 0}, {1, 1});
  o.transform().set_size_delta({0, 0});
  return o;
}

engine::UIImage& image(engine::Object& o, art::Pic pic, bool raycast = false) {
  auto& img = o.add_component<engine::UIImage>();
  img.sprite = art::picture(pic);
  img.raycast_target = raycast;
  return img;
}

engine::UIText& label(engine::Object& o, std::string text, float font_size,
                      engine::TextAlign align = engine::TextAlign::Center) {
  auto& t = o.add_component<engine::UIText>();
  t.text = std::move(text);
  t.font_size = font_size;
  t.align = align;
  return t;
}

// A dark sheet over the whole screen that catches every touch, so that nothing below it (the
// pause control above all) can be pressed while it shows.
engine::Object& screen_sheet(engine::Scene& s, const char* name, engine::Object* parent) {
  engine::Object& o = fill(s, name, parent);
  auto& img = o.add_component<engine::UIImage>();
  img.sprite = art::picture(art::Pic::Dim);
  img.color = th::kDim;
  img.raycast_target = true;
  return o;
}

engine::UIButton& button(engine::Scene& s, const char* name, engine::Object* parent, art::Pic pic,
                         Vec2 size, Vec2 position) {
  engine::Object& o = rect(s, name, parent, size, position);
  auto& img = image(o, pic, true);
  img.preserve_aspect = true;
  return o.add_component<engine::UIButton>();
}

void build_hud(engine::Scene& s, GameRefs& r) {
  engine::Object* hud = r.hud_canvas;
  // The bar hangs from the top edge, centred; its groups are placed from its centre.
  engine::Object& top = rect(s, "HudTop", hud, {th::kBarWidth, th::kBarHeight},
                             {0, -th::kBarTop}, {0.5f, 1}, {0.5f, 1});

  engine::Object& bar = fill(s, "HudBackground", &top);
  image(bar, art::Pic::HudBar);
  r.hud_background = &bar;

  engine::Object& timer = rect(s, "Timer", &top, th::kTimerSize, {0, th::kTimerY});
  auto& clock = timer.add_component<engine::UISlider>();
  clock.background = art::picture(art::Pic::ClockBack);
  clock.fill = art::picture(art::Pic::ClockFill);
  clock.background_color = {1, 1, 1, 1};
  clock.min_value = 0;
  clock.set_max_value(1);
  clock.set_value(1);  // full until the clock starts at the kick-off
  r.hud_timer = &timer;
  // The clock in figures, in the tab right of the bar; a child of the bar, so it slides in with
  // it.
  engine::Object& figures = rect(s, "ClockText", &timer, th::kClockTextSize,
                                 {th::kClockTextX, th::kClockTextY}, {1, 0.5f}, {0, 0.5f});
  label(figures, "", th::kClockTextFont);
  auto& clock_label = figures.add_component<ClockLabel>();
  clock_label.bar = &clock;
  clock_label.label = figures.get_component<engine::UIText>();

  const auto portraits = scenes::avatar_portraits();
  for (int side : {-1, 1}) {
    bool player = side < 0;
    engine::Object& avatar = rect(s, player ? "PlayerAvatar" : "EnemyAvatar", &top,
                                  {th::kPortraitSize, th::kPortraitSize},
                                  {side * th::kPortraitX, th::kBodyY});
    auto& portrait = avatar.add_component<engine::UIImage>();
    portrait.sprite = portraits.empty() ? nullptr : portraits.front();
    portrait.preserve_aspect = true;
    portrait.raycast_target = false;
    image(fill(s, "Frame", &avatar), art::Pic::PortraitFrame);
    (player ? r.hud_player_avatar : r.hud_enemy_avatar) = &avatar;
  }
  for (int side : {-1, 1}) {
    bool player = side < 0;
    // Mirrored at rest: the score pulse returns the background to (-1, 1, 1).
    engine::Object& bg = rect(s, player ? "PlayerScoreBG" : "EnemyScoreBG", &top, th::kScoreBgSize,
                              {side * th::kScoreX, th::kBodyY});
    image(bg, player ? art::Pic::ScoreBgPlayer : art::Pic::ScoreBgEnemy);
    bg.transform().set_local_scale({-1, 1, 1});
    (player ? r.player_score_bg : r.enemy_score_bg) = &bg;
  }
  for (int side : {-1, 1}) {
    bool player = side < 0;
    engine::Object& score = rect(s, player ? "PlayerScore" : "EnemyScore", &top, th::kScoreBgSize,
                                 {side * th::kScoreX, th::kBodyY});
    label(score, "0", th::kScoreFont);
    (player ? r.hud_player_score : r.hud_enemy_score) = &score;
  }
  for (int side : {-1, 1}) {
    bool player = side < 0;
    engine::Object& name = rect(s, player ? "PlayerName" : "EnemyName", &top,
                                {th::kNameWidth, th::kNameFont * 1.5f},
                                {side * th::kNameX, th::kBodyY});
    label(name, "", th::kNameFont);
    (player ? r.hud_player_name : r.hud_enemy_name) = &name;
  }
}

void build_end_panel(engine::Scene& s, GameRefs& r) {
  engine::Object& end = screen_sheet(s, "EndOfMatchPanel", r.panels_canvas);
  end.set_active(false);
  r.end_panel = &end;

  // With two players three more, that name the winner (or the draw): the winner's face in the
  // spotlight, the other's portrait beside it.
  enum Kind { Win, Lose, Draw, LeftWins, RightWins, Draw2 };
  std::vector<Kind> kinds = {Win, Lose, Draw};
  if (r.two_players) kinds.insert(kinds.end(), {LeftWins, RightWins, Draw2});
  for (Kind kind : kinds) {
    const char* names[][2] = {{"WinPanel", "WinAvatar"},           {"LosePanel", "LoseAvatar"},
                              {"DrawPanel", "DrawAvatar"},         {"LeftWinsPanel", "WinnerAvatar"},
                              {"RightWinsPanel", "WinnerAvatar"},  {"TwoPlayerDrawPanel", "WinnerAvatar"}};
    const art::Pic pics[] = {art::Pic::WinPanel,      art::Pic::LosePanel,
                             art::Pic::DrawPanel,     art::Pic::LeftWinsPanel,
                             art::Pic::RightWinsPanel, art::Pic::DrawPanel};
    engine::Object& panel = rect(s, names[kind][0], &end, th::kEndPanelSize, {0, 0});
    image(panel, pics[kind]);
    engine::Object& face = rect(s, names[kind][1], &panel,
                                {th::kEndAvatarSize, th::kEndAvatarSize}, {0, th::kEndAvatarY});
    auto& picture = face.add_component<engine::UIRawImage>();
    picture.preserve_aspect = true;
    picture.raycast_target = false;

    // Round the avatar in its spotlight: the time played on the left, the opponent on the right
    // and the final score below.
    auto& card = panel.add_component<EndScoreCard>();
    card.opponentIsLeft = kind == RightWins;
    engine::Object& opp = rect(s, "Opponent", &panel, {th::kEndOpponentSize, th::kEndOpponentSize},
                               {th::kEndSideX, th::kEndSideY});
    auto& opp_pic = rect(s, "Portrait", &opp, {th::kEndOpponentSize * 0.84f,
                                               th::kEndOpponentSize * 0.84f}, {0, 0})
                        .add_component<engine::UIRawImage>();
    opp_pic.preserve_aspect = true;
    opp_pic.raycast_target = false;
    image(fill(s, "Frame", &opp), art::Pic::PortraitFrame);
    card.opponent = &opp_pic;
    card.enemyName = &label(rect(s, "EnemyName", &panel, th::kEndNameBox,
                                 {th::kEndSideX, th::kEndSideY - th::kEndOpponentSize / 2 - 40}),
                            "", th::kEndNameFont);
    card.time = &label(rect(s, "TimePlayed", &panel, th::kEndTimeBox,
                            {-th::kEndSideX, th::kEndTimeY}),
                       "", th::kEndNameFont);
    card.time->color = engine::Color::rgb(0xffe27a);
    card.score = &label(rect(s, "FinalScore", &panel, th::kEndScoreBox, {0, th::kEndScoreY}),
                        "0 - 0", th::kEndScoreFont);
    if (kind == Draw)
      label(rect(s, "DrawNote", &panel, th::kEndBestBox, {0, th::kEndBestY}),
            "A DRAW IS A LOSS", th::kEndBestFont)
          .color = engine::Color::rgb(0xffe27a);
    // It arrives with a spring rather than a cut.
    auto& pop = panel.add_component<PopIn>();
    pop.from = th::kPanelPopFrom;
    pop.duration = th::kPanelPopTime;
    panel.set_active(false);
    switch (kind) {
      case Win: r.win_panel = &panel, r.win_avatar = &picture; break;
      case Lose: r.lose_panel = &panel, r.lose_avatar = &picture; break;
      case Draw: r.draw_panel = &panel, r.draw_avatar = &picture; break;
      case LeftWins: r.left_wins_panel = &panel; break;
      case RightWins: r.right_wins_panel = &panel; break;
      case Draw2: r.two_player_draw_panel = &panel; break;
    }
  }

  const Vec2 size{th::kEndButtonSize, th::kEndButtonSize};
  r.end_restart = &button(s, "EndRestart", &end, art::Pic::ButtonRestart, size,
                          {-th::kEndButtonsX, th::kEndButtonsY});
  r.end_menu = &button(s, "EndMenu", &end, art::Pic::ButtonMenu, size,
                       {th::kEndButtonsX, th::kEndButtonsY});
  for (engine::UIButton* b : {r.end_restart, r.end_menu}) {
    // Never from nothing: a finger that comes down on it at once still finds it.
    auto& pop = b->object().add_component<PopIn>();
    pop.from = th::kPanelPopFrom;
    pop.duration = th::kPanelPopTime * 1.3f;
  }

  // Under the final score, inside the panel (above it, it ran into the HUD's clock). It pops in
  // about the panel's centre, its pivot there, so that it grows in with the panel.
  const Vec2 best_pivot{0.5f, 0.5f - th::kEndBestY / th::kEndBestBox.y};
  engine::Object& best =
      rect(s, "UiFpNewBestScore", &end, th::kEndBestBox, {0, 0}, kCentre, best_pivot);
  label(best, "NEW BEST SCORE!", th::kEndBestFont).color = engine::Color::rgb(0xffe27a);
  auto& best_pop = best.add_component<PopIn>();
  best_pop.from = th::kPanelPopFrom;
  best_pop.duration = th::kPanelPopTime;
  r.new_best_score = &best;

  auto& updater = end.add_component<EndScreenAvatarUpdater>();
  updater.avaibleAvatars = scenes::avatar_roster();
  updater.winScreenAvatar = r.win_avatar;
  updater.loseScreenAvatar = r.lose_avatar;
  updater.drawScreenAvatar = r.draw_avatar;
}

void build_pause_plane(engine::Scene& s, GameRefs& r) {
  engine::Object& plane = screen_sheet(s, "PausePlane", r.panels_canvas);
  r.pause_plane = &plane;
  engine::Object& panel = rect(s, "PausePanel", &plane, th::kPausePanelSize, {0, 0});
  image(panel, art::Pic::PausePanel);
  auto& pop = panel.add_component<PopIn>();
  pop.from = th::kPanelPopFrom;
  pop.duration = th::kPanelPopTime * 0.8f;
  const Vec2 size{th::kPanelButtonSize, th::kPanelButtonSize};
  const float dx = th::kPauseButtonsSpacing;
  r.pause_resume = &button(s, "Resume", &panel, art::Pic::ButtonResume, size,
                           {-dx, th::kPauseButtonsY});
  r.pause_restart = &button(s, "Restart", &panel, art::Pic::ButtonRestart, size,
                            {0, th::kPauseButtonsY});
  r.pause_menu = &button(s, "Menu", &panel, art::Pic::ButtonMenu, size,
                         {dx, th::kPauseButtonsY});
  // The mute toggle, the layout switch and the vibration toggle, inside the panel under its
  // three buttons, each with its caption under it.
  const struct {
    const char* name;
    art::Pic pic;
    const char* caption_name;
    const char* caption;
    engine::UIButton** out;
  } toggles[] = {{"SoundToggle", art::Pic::ButtonSoundOn, "SoundCaption", "SOUND", &r.pause_sound},
                 {"HandSwitch", art::Pic::ButtonHandRight, "HandCaption", "HAND", &r.pause_hand},
                 {"HapticsToggle", art::Pic::ButtonBuzzOn, "HapticsCaption", "VIBRATE",
                  &r.pause_haptics}};
  for (int i = 0; i < 3; ++i) {
    const float x = dx * float(i - 1);
    *toggles[i].out = &button(s, toggles[i].name, &panel, toggles[i].pic,
                              {th::kPauseSoundSize, th::kPauseSoundSize}, {x, th::kPauseSoundY});
    label(rect(s, toggles[i].caption_name, &panel, th::kPauseCaptionBox, {x, th::kPauseCaptionY}),
          toggles[i].caption, th::kPauseCaptionFont);
  }
}

void build_tutorial(engine::Scene& s, GameRefs& r) {
  engine::Object& sheet = screen_sheet(s, "Tutorial", r.panels_canvas);
  r.tutorial_panel = &sheet;
  engine::Object& card = rect(s, "TutorialCard", &sheet, th::kCardSize, {0, th::kCardY});
  image(card, art::Pic::TutorialCard).preserve_aspect = true;
  // The dismiss control is under the card's sheet, so it goes away with it.
  engine::Object& dismiss = rect(s, "TutorialDismiss", &sheet, th::kDismissSize,
                                 {0, th::kDismissY});
  image(dismiss, art::Pic::TapToStart, true).preserve_aspect = true;
  dismiss.add_component<engine::UIButton>();
  r.tutorial_dismiss = &dismiss;
  // On a desktop: the keys, or a game controller's buttons, over the card's touch pictures.
  auto& how = sheet.add_component<HowToKeys>();
  const char* keys_lines[] = {"A / D  WALK     W  JUMP", "J  SHOOT     K  HEADER",
                              "L  KICK UP     I  SUPER", "ESC  PAUSE     ENTER  START"};
  const char* pad_lines[] = {"STICK  WALK     A  JUMP", "B  SHOOT     X  HEADER",
                             "Y  KICK UP     LB / RB  SUPER", "START  PAUSE AND START"};
  constexpr int kLines = int(std::size(keys_lines));
  // Two players: each one's keys, and a controller each.
  if (r.two_players) {
    keys_lines[0] = "LEFT  A / D  W  J K L I";
    keys_lines[1] = "RIGHT  ARROWS  , . / ;";
    keys_lines[2] = "UP OR '  JUMP";
    pad_lines[3] = "1ST PAD LEFT, 2ND RIGHT";
  }
  for (bool pad : {false, true}) {
    engine::Object& band = rect(s, pad ? "HowToPad" : "HowToKeys", &card, th::kHowToBandSize,
                                {0, th::kHowToBandY});
    auto& back = band.add_component<engine::UIImage>();
    back.color = th::kHowToBandColor;
    back.raycast_target = false;
    const char* const* lines = pad ? pad_lines : keys_lines;
    for (int i = 0; i < kLines; ++i)
      label(rect(s, "Line", &band, {th::kHowToBandSize.x - 40, th::kHowToLineStep},
                 {0, th::kHowToLineStep * ((kLines - 1) / 2.0f - float(i))}),
            lines[i], th::kHowToFont);
    band.set_active(false);
    (pad ? how.padPanel : how.keysPanel) = &band;
  }
  // Which hand plays the buttons, in the card's lower corner: the card shows the layout chosen.
  r.tutorial_hand = &button(s, "TutorialHandSwitch", &sheet, art::Pic::ButtonHandRight,
                            {th::kPauseSoundSize, th::kPauseSoundSize},
                            {th::kCardHandX, th::kDismissY});
}

}  // namespace

void build_game_ui(engine::Scene& s, GameRefs& r) {
  r.announce_under_canvas = &make_canvas(s, "AnnouncementsUnder", -1);
  r.hud_canvas = &make_canvas(s, "HUD", 0);
  r.controls_canvas = &make_canvas(s, "Controls", 1);
  // The HUD and the controls keep clear of a notch and rounded corners; the sheets of the
  // panels cover the whole screen.
  for (engine::Object* c : {r.hud_canvas, r.controls_canvas})
    c->get_component<engine::Canvas>()->within_safe_area = true;
  r.announce_canvas = &make_canvas(s, "Announcements", 2);
  r.panels_canvas = &make_canvas(s, "Panels", 3);
  build_hud(s, r);
  // On the panels canvas the later sibling is on top: the pause plane over the end panel (a
  // pause after the final whistle can still be resumed) and the tutorial card over both.
  build_end_panel(s, r);
  build_pause_plane(s, r);
  build_tutorial(s, r);
}

void add_pause_manager(engine::Scene& s, GameRefs& r) {
  // Made after the touch controls so that it is on top of them on the controls canvas.
  engine::UIButton& pause_button =
      button(s, "PauseButton", r.controls_canvas, art::Pic::ButtonPause,
             {th::kPauseButtonSize, th::kPauseButtonSize},
             {-th::kPauseButtonMargin, -th::kPauseButtonMargin});
  engine::Transform& t = pause_button.transform();
  t.set_anchors({1, 1}, {1, 1});
  t.set_pivot({1, 1});
  r.pause_button = &pause_button.object();

  engine::Object& o = s.create("PauseManager");
  // The pause's click is started just before the pause silences everything: it is heard
  // through the hold, or a pause would never click.
  o.add_component<engine::SoundSource>().set_heard_in_pause(true);
  auto& pm = o.add_component<PauseManager>();
  pm.pausePlane = r.pause_plane;
  pm.buttonClick = art::sounds().click;
  pm.tutorialPanel = r.tutorial_panel->get_component<engine::UIImage>();
  r.pause = &pm;

  engine::Ref<PauseManager> ref(pm);
  pause_button.on_click = [ref] { ref->PauseGame(); };
  r.tutorial_dismiss->get_component<engine::UIButton>()->on_click = [ref] {
    ref->tutorialFinished();
  };
  r.pause_resume->on_click = [ref] { ref->UnPauseGame(); };
  r.pause_restart->on_click = [ref] { ref->restart(); };
  r.pause_menu->on_click = [ref] { ref->menu(); };

  // The mute toggle of the pause panel, and the M key at any time.
  engine::Object& sound = s.create("SoundControl");
  sound.add_component<engine::SoundSource>();
  sound.add_component<InputKindWatch>();
  auto& toggle = sound.add_component<SoundToggle>();
  toggle.icon = r.pause_sound->object().get_component<engine::UIImage>();
  toggle.soundOn = art::picture(art::Pic::ButtonSoundOn);
  toggle.soundOff = art::picture(art::Pic::ButtonSoundOff);
  toggle.tapSfx = art::sounds().click;
  engine::Ref<SoundToggle> toggle_ref(toggle);
  r.pause_sound->on_click = [toggle_ref] {
    if (toggle_ref) toggle_ref->toggle();
  };

  // The vibration toggle of the pause panel.
  engine::Object& feel = s.create("HapticsControl");
  feel.add_component<engine::SoundSource>();
  auto& haptics = feel.add_component<HapticsToggle>();
  haptics.icon = r.pause_haptics->object().get_component<engine::UIImage>();
  haptics.buzzOn = art::picture(art::Pic::ButtonBuzzOn);
  haptics.buzzOff = art::picture(art::Pic::ButtonBuzzOff);
  haptics.tapSfx = art::sounds().click;
  engine::Ref<HapticsToggle> haptics_ref(haptics);
  r.pause_haptics->on_click = [haptics_ref] {
    if (haptics_ref) haptics_ref->toggle();
  };

  // A game controller drives the tutorial card, the pause and the end panels (A presses).
  engine::Object& ring = rect(s, "FocusRing", r.panels_canvas, {10, 10}, {0, 0});
  image(ring, art::Pic::FocusRing);
  ring.set_active(false);
  auto& focus = sound.add_component<PadFocus>();
  focus.ring = &ring;
  focus.scopes = {{r.tutorial_panel, r.tutorial_dismiss},
                  {r.pause_plane, &r.pause_resume->object()},
                  {r.end_panel, &r.end_restart->object()}};
  r.end_restart->on_click = [ref] { ref->restart(); };
  r.end_menu->on_click = [ref] { ref->menu(); };
}

// Over the scene built again for a replay: the badge, and how to leave it.
void decorate_replay(engine::Scene& s, int pass) {
  // Framed as a replay: the touch controls and the HUD out of sight (the recorded touches still
  // reach the controls), no offer of a replay within it, bars across the top and the bottom.
  s.for_each_component<InstantReplay>([](InstantReplay& r) { r.inReplay = true; });
  for (const char* name : {"Controls", "HUD"})
    if (engine::Object* o = s.find(name))
      if (auto* c = o->get_component<engine::Canvas>()) c->hidden = true;
  engine::Object& canvas = make_canvas(s, "ReplayCanvas", 10);
  for (bool top : {true, false}) {
    const Vec2 edge{0.5f, top ? 1.0f : 0.0f};
    engine::Object& bar = rect(s, top ? "ReplayBarTop" : "ReplayBarBottom", &canvas,
                               {4000, th::kReplayBarHeight}, {0, 0}, edge, edge);
    auto& img = bar.add_component<engine::UIImage>();
    img.color = th::kReplayBarColor;
    img.raycast_target = false;
  }
  engine::Object& badge = rect(s, "ReplayBadge", &canvas, th::kReplayBadgeSize,
                               {0, th::kReplayBadgeY}, {0.5f, 0}, {0.5f, 0});
  image(badge, art::Pic::ReplayBadge).preserve_aspect = true;
  engine::Object& hint = rect(s, "ReplayHint", &canvas, th::kReplayHintBox,
                              {0, th::kReplayHintY}, {0.5f, 0}, {0.5f, 0});
  label(hint, pass == 0 ? "TAP TO SKIP" : "HALF SPEED  -  TAP TO SKIP", th::kSmallestFont);
}

void add_instant_replay(engine::Scene& s, GameRefs& r) {
  // Under the goal's announcement, on the announcements' own canvas so that it is in front of
  // them, over the middle of the pitch while play waits for the ball.
  engine::UIButton& offer = button(s, "ReplayButton", r.announce_canvas, art::Pic::ButtonReplay,
                                   {th::kReplayButtonSize, th::kReplayButtonSize},
                                   {0, th::kReplayButtonY});
  engine::Object& caption = rect(s, "ReplayCaption", &offer.object(), {300, 76},
                                 {0, -th::kReplayButtonSize / 2 - 40});
  label(caption, "REPLAY", th::kSmallestFont);
  offer.object().set_active(false);
  engine::Object& o = s.create("InstantReplay");
  auto& replay = o.add_component<InstantReplay>();
  replay.gc = r.gc;
  replay.ball = r.ball_controller;
  replay.button = &offer.object();
  replay.decorate = decorate_replay;
  engine::Ref<InstantReplay> ref(replay);
  offer.on_click = [ref] {
    if (ref) ref->request();
  };
  r.replay_button = &offer.object();

  // SHARE beside it, captioned as REPLAY is; and on the end panel to the right of its two
  // controls, bare as they are.
  auto share_button = [&](const char* name, engine::Object* parent, Vec2 at,
                          bool caption) -> engine::UIButton& {
    engine::UIButton& b = button(s, name, parent, art::Pic::ButtonShare,
                                 {th::kShareButtonSize, th::kShareButtonSize}, at);
    if (caption)
      label(rect(s, "ShareCaption", &b.object(), {300, th::kShareCaptionFont * 1.25f},
                 {0, -th::kShareButtonSize / 2 - th::kShareCaptionFont * 0.7f}),
            "SHARE", th::kShareCaptionFont);
    b.object().set_active(false);
    b.on_click = [ref] {
      if (ref) ref->share();
    };
    return b;
  };
  engine::UIButton& share = share_button("ShareButton", r.announce_canvas,
                                         {th::kShareButtonX, th::kReplayButtonY}, true);
  engine::UIButton& end_share = share_button("EndShare", r.end_panel,
                                             {th::kEndShareX, th::kEndButtonsY}, false);
  // It springs in with the end panel's own controls.
  auto& pop = end_share.object().add_component<PopIn>();
  pop.from = th::kPanelPopFrom;
  pop.duration = th::kPanelPopTime * 1.3f;
  replay.shareButton = &share.object();
  replay.endShareButton = &end_share.object();
  replay.endPanel = r.end_panel;
  // Scripts can aim at them too.
  if (auto* report = r.controls_canvas->get_component<ControlsTrace>()) {
    report->items.push_back({"ReplayButton", &offer.object()});
    report->items.push_back({"ShareButton", &share.object()});
    report->items.push_back({"EndShare", &end_share.object()});
  }
}

void add_game_controller(engine::Scene& s, GameRefs& r) {
  engine::Object& o = s.create("GameController");
  o.add_component<engine::SoundSource>();
  auto& gc = o.add_component<GameController>();
  gc.AvaibleNames = scenes::avatar_names();
  gc.AvaibleAvatars = scenes::avatar_portraits();
  gc.avaibleFields = scenes::arena_pitches();
  gc.minViewHalfWidth = tuning::world::kMinViewHalfWidth;
  gc.minViewBottom = tuning::world::kViewBottom;
  gc.maxViewHalfWidth = tuning::world::kMaxViewHalfWidth;
  const art::Sounds& sounds = art::sounds();
  gc.startWistle = sounds.start_whistle;
  gc.endWistle = sounds.end_whistle;
  gc.LoseSound = sounds.lose_jingle;
  gc.WinSound = sounds.win_jingle;
  gc.OutOfTime = sounds.out_of_time;
  gc.whistleVoice = &o.add_component<engine::SoundSource>();
  gc.clockVoice = &o.add_component<engine::SoundSource>();
  gc.clockTick = sounds.clock_tick;
  gc.timeUpSound = sounds.time_up;
  // The crowd's bed is heard under the tutorial card, where everything else waits silent.
  auto& waiting = o.add_component<WaitingAmbience>();
  waiting.card = r.tutorial_panel;
  waiting.ambience = r.camera->get_component<engine::SoundSource>();
  gc.hudPlayerScore = r.hud_player_score;
  gc.hudEnemyScore = r.hud_enemy_score;
  gc.EndOfMatchPanel = r.end_panel;
  gc.winPanel = r.win_panel;
  gc.losePanel = r.lose_panel;
  gc.drawPanel = r.draw_panel;
  gc.twoPlayers = r.two_players;
  gc.leftWinsPanel = r.left_wins_panel;
  gc.rightWinsPanel = r.right_wins_panel;
  gc.twoPlayerDrawPanel = r.two_player_draw_panel;
  gc.UiFpNewBestScore = r.new_best_score;
  gc.ball = r.ball_body;
  gc.ThrophyTimer = r.hud_timer->get_component<engine::UISlider>();
  gc.PlayerImage = r.hud_player_name->get_component<engine::UIText>();
  gc.EnemyImage = r.hud_enemy_name->get_component<engine::UIText>();
  gc.PlayerAvatarImage = r.hud_player_avatar->get_component<engine::UIImage>();
  gc.EnemyAvatarImage = r.hud_enemy_avatar->get_component<engine::UIImage>();
  gc.Field = r.field_material;
  gc.pauseManager = r.pause;
  for (engine::Object* p : {r.win_panel, r.lose_panel, r.draw_panel, r.left_wins_panel,
                            r.right_wins_panel, r.two_player_draw_panel})
    if (auto* card = p ? p->get_component<EndScoreCard>() : nullptr) card->gc = &gc;
  // Two players' matches are no one's record against the bot.
  if (!r.two_players) gc.records = &o.add_component<MatchRecords>();
  r.pause->gc = &gc;
  r.gc = &gc;
}
