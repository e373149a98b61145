// The menu: a turning sunburst and drifting clouds over the backdrop, the start panel (logo,
// start, settings) and the configuration panel with its five option rows and the avatar's
// picture. Its lists come from the roster and the match tables that the Game scene reads.
#include <iterator>
#include <string>

#include "art/catalog.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "match/cup.h"
#include "match/match_options.h"
#include "controls/controls_trace.h"
#include "menu/input_kind.h"
#include "menu/cup_view.h"
#include "menu/menu_controller.h"
#include "menu/pad_focus.h"
#include "menu/menu_preview.h"
#include "menu/records_view.h"
#include "menu/sound_options.h"
#include "menu/stored_choice.h"
#include "scenery/bg_anim.h"
#include "scenery/heart_beat_animation_effect.h"
#include "scenery/texture_scroller.h"
#include "scenes/menu_cup.h"
#include "scenes/roster.h"
#include "scenes/game_tuning.h"
#include "scenes/scenes.h"
#include "scenery/presentation.h"
#include "scenes/show_ui.h"
#include "scenes/turn_card.h"

namespace scenes {

namespace {

constexpr float kCameraSize = 5;
constexpr float kRaysSpeed = 12;          // degrees a second
constexpr float kCloudsCoef = 1.5f;       // times the scroller's base rate
constexpr float kLogoBeat = 1.06f;        // the logo's beat, gentle
constexpr float kLogoBeatSpeed = 0.8f;
// The start button beats a little, as the one thing to press; the gear stands still.
constexpr float kPlayBeat = 1.05f;
constexpr float kPlayBeatSpeed = 0.7f;

// Canvas units (1080 tall; a tap target needs 141 to be 48 dp on a 326 ppi phone of 750 rows,
// and letters 2 mm tall need a size of 56 there). The settings panel: its option rows down the
// left, a row's caption, arrows either side of its value (wide enough for the longest arena name
// at full size), and on the right the chosen avatar over the chosen arena; under the rows a band
// with the back button and the two sound rows. Nearly the screen's height, and no wider than a
// 4:3 screen.
constexpr engine::Vec2 kConfigSize{1420, 1070};
constexpr engine::Vec2 kRowSize{1020, 136};
constexpr float kRowX = -157;
constexpr float kRowTop = 326;  // under the title's ribbon
constexpr float kRowStep = 147;
// The caption clear of the row's rounded end.
constexpr float kCaptionX = -367, kCaptionWidth = 216;
constexpr float kArrowSize = 144;
constexpr float kPrevX = -168, kNextX = 433;
constexpr float kValueX = 132, kValueWidth = 440;
constexpr float kSideX = 535;
constexpr float kPortraitY = 190, kPortraitSize = 280;
constexpr engine::Vec2 kArenaFrameSize{290, 181};
constexpr float kArenaFrameY = -150;
constexpr engine::Vec2 kBackSize{144, 144};
constexpr engine::Vec2 kBackAt{-590, -420};
// The smallest lettering of the menu's panels: 2 mm tall on a 326 ppi 1334x750 phone.
constexpr float kLabelFont = 58;
// The start panel's band between the logo and the start button holds the match it will
// start; the avatar and the arena flank the button.
constexpr engine::Vec2 kSummaryAt{0, 50}, kSummarySize{1200, 90};
constexpr float kSummaryFont = kLabelFont;
constexpr float kStartSideX = 372, kStartSideY = -150;
constexpr float kStartPortrait = 190;
constexpr engine::Vec2 kStartArena{236, 148};
// The cup's control, at the right end of the row of round buttons.
constexpr engine::Vec2 kCupAt{386, -342}, kCupSize{270, 144};
constexpr float kMusicVolume = 1.0f;  // the menu's tune (the taps are bright enough over it)
// The sound rows share the band of the back button, under the option rows.
constexpr float kSoundRowY = kBackAt.y;
constexpr float kSoundRowX[] = {-220, 380};
constexpr engine::Vec2 kSoundRowSize{560, 136};

// The option rows, top to bottom, with the mode their buttons pass.
struct RowSpec {
  const char* name;
  const char* caption;
  int mode;
};
constexpr RowSpec kRows[] = {{"Time", "TIME", 1},     {"Score", "GOALS", 2},
                             {"Arena", "ARENA", 3},   {"Avatar", "PLAYER", 4},
                             {"Level", "LEVEL", 5}};
constexpr int kRowCount = int(std::size(kRows));

engine::Object& quad(engine::Scene& s, const char* name, engine::TexturePtr pic,
                     engine::Vec3 pos, engine::Vec2 size, int order) {
  engine::Object& o = s.create(name);
  o.transform().set_position(pos);
  auto& r = o.add_component<engine::Renderer>();
  r.shared_material = engine::make_material(name, std::move(pic));
  r.size = size;
  r.sorting_order = order;
  return o;
}

// A picture inside a frame: the picture's raw image is returned. `inset` is the frame's rim.
engine::UIRawImage& framed(engine::Scene& s, const char* name, engine::Object* parent,
                           engine::Vec2 pos, engine::Vec2 size, art::Pic frame_pic, float inset) {
  engine::Object& frame = ui::place(s, name, parent, {0.5f, 0.5f}, pos, size);
  engine::Object& pic = ui::place(s, "Picture", &frame, {0.5f, 0.5f}, {0, 0},
                                  {size.x - 2 * inset, size.y - 2 * inset});
  auto& img = pic.add_component<engine::UIRawImage>();
  img.raycast_target = false;
  ui::image(ui::stretch(s, "Frame", &frame), art::picture(frame_pic), false).raycast_target =
      false;
  return img;
}

// An arena's picture: its stands and sky over a strip of its pitch.
std::pair<engine::UIRawImage*, engine::UIRawImage*> arena_picture(engine::Scene& s,
                                                                  const char* name,
                                                                  engine::Object* parent,
                                                                  engine::Vec2 pos,
                                                                  engine::Vec2 size) {
  const float inset = size.y * 0.09f;
  engine::UIRawImage& back = framed(s, name, parent, pos, size, art::Pic::PictureFrame, inset);
  // The picture shows the middle of the arena, at about the shape it is seen in a match.
  back.uv_rect = {0.3f, 0, 0.4f, 0.72f};
  engine::Object& strip = ui::place(s, "Pitch", &back.object(), {0.5f, 0}, {0, 0},
                                    {size.x - 2 * inset, (size.y - 2 * inset) * 0.3f});
  strip.transform().set_pivot({0.5f, 0});
  strip.transform().set_anchored_position({0, 0});
  auto& pitch = strip.add_component<engine::UIRawImage>();
  pitch.uv_rect = {0.3f, 0, 0.4f, 1};
  pitch.raycast_target = false;
  return {&back, &pitch};
}

// A framed picture that takes taps: its frame catches them.
void tappable(engine::Object& framed_pic, std::function<void()> click) {
  if (engine::Object* frame = framed_pic.find_child("Frame"))
    if (auto* img = frame->get_component<engine::UIImage>()) img->raycast_target = true;
  framed_pic.add_component<engine::UIButton>().on_click = std::move(click);
}

engine::Object& button(engine::Scene& s, const char* name, engine::Object* parent,
                       engine::TexturePtr pic, engine::Vec2 pos, engine::Vec2 size,
                       std::function<void()> click) {
  engine::Object& o = ui::place(s, name, parent, {0.5f, 0.5f}, pos, size);
  ui::image(o, std::move(pic));
  o.add_component<engine::UIButton>().on_click = std::move(click);
  return o;
}

// The sound rows of the settings panel: a picture for what they set, and the stored key.
struct VolumeSpec {
  const char* name;
  art::Pic icon;
  const char* key;
};
constexpr VolumeSpec kVolumes[] = {{"Music", art::Pic::IconMusic, keys::MusicVolume},
                                   {"Effects", art::Pic::IconEffects, keys::EffectsVolume}};

// A short row: the picture, previous, the value, next.
StoredChoice& volume_row(engine::Scene& s, const VolumeSpec& spec, engine::Object* parent,
                         engine::Vec2 pos) {
  engine::Object& row = ui::place(s, std::string("Row") + spec.name, parent, {0.5f, 0.5f}, pos,
                                  kSoundRowSize);
  ui::image(row, art::picture(art::Pic::OptionRow), false).raycast_target = false;
  row.add_component<engine::SoundSource>();
  auto& choice = row.add_component<StoredChoice>();
  engine::Ref<StoredChoice> ref(choice);
  engine::Object& icon = ui::place(s, "Icon", &row, {0.5f, 0.5f}, {-222, 0}, {84, 84});
  ui::image(icon, art::picture(spec.icon)).raycast_target = false;
  button(s, "Prev", &row, art::picture(art::Pic::ArrowPrev), {-105, 0}, {kArrowSize, kArrowSize},
         [ref] { if (ref) ref->prev(); });
  engine::Object& value = ui::place(s, "Value", &row, {0.5f, 0.5f}, {50, 0}, {150, 110});
  engine::UIText& text = ui::text(value, "", kLabelFont, engine::Color::rgb(0xffe27a));
  button(s, "Next", &row, art::picture(art::Pic::ArrowNext), {205, 0}, {kArrowSize, kArrowSize},
         [ref] { if (ref) ref->next(); });
  choice.key = spec.key;
  choice.defaultValue = 100;
  for (int v = 0; v <= 100; v += sound_options::kVolumeStep) {
    choice.values.push_back(v);
    choice.labels.push_back(std::to_string(v) + "%");
  }
  choice.label = &text;
  choice.tapSfx = art::sounds().tap;
  // The row has stored the value; the mix follows at once.
  choice.changed = [](int) { sound_options::apply(); };
  return choice;
}

// The records of one level at a time: the level's name between arrows that turn to the
// others, and under it its six records in two columns, each a caption and its number.
void build_records(engine::Scene& s, engine::Object& canvas, engine::Ref<MenuController> menu,
                   engine::Object*& panel_out) {
  engine::Object& panel =
      ui::place(s, "RecordsPanel", &canvas, {0.5f, 0.5f}, {0, 0}, {1400, 1000});
  ui::image(panel, art::picture(art::Pic::RecordsPanel), false).raycast_target = false;
  panel.add_component<engine::SoundSource>();
  auto& view = panel.add_component<RecordsView>();
  view.tapSfx = art::sounds().tap;
  engine::Ref<RecordsView> ref(view);
  constexpr float kLevelY = 272, kLevelArrowX = 318;
  constexpr engine::Vec2 kLevelRow{780, 136};
  engine::Object& level_row = ui::place(s, "RecordsLevelRow", &panel, {0.5f, 0.5f},
                                        {0, kLevelY}, kLevelRow);
  ui::image(level_row, art::picture(art::Pic::OptionRow), false).raycast_target = false;
  button(s, "RecordsPrev", &level_row, art::picture(art::Pic::ArrowPrev), {-kLevelArrowX, 0},
         {kArrowSize, kArrowSize}, [ref] { if (ref) ref->step(-1); });
  view.levelName = &ui::text(ui::place(s, "RecordsLevel", &level_row, {0.5f, 0.5f}, {0, 0},
                                       {kLevelArrowX * 2 - kArrowSize - 20, 110}),
                             "", kLabelFont);
  button(s, "RecordsNext", &level_row, art::picture(art::Pic::ArrowNext), {kLevelArrowX, 0},
         {kArrowSize, kArrowSize}, [ref] { if (ref) ref->step(1); });
  // Three rows a column; each row's caption from its left end, its number at its right.
  constexpr float kColumnX = 330, kFirstRow = 105, kRowGap = 140;
  constexpr engine::Vec2 kBand{640, 112};
  constexpr size_t kPerColumn = 3;
  for (size_t row = 0; row < RecordsView::kCaptions.size(); ++row) {
    const float x = row < kPerColumn ? -kColumnX : kColumnX;
    const float y = kFirstRow - kRowGap * float(row % kPerColumn);
    engine::Object& band = ui::place(s, std::string("RecordRow") + std::to_string(row), &panel,
                                     {0.5f, 0.5f}, {x, y}, kBand);
    ui::image(band, art::picture(art::Pic::OptionRow), false).raycast_target = false;
    engine::Object& caption =
        ui::place(s, "Caption", &band, {0.5f, 0.5f}, {-55, 0}, {470, 90});
    ui::text(caption, RecordsView::kCaptions[row], kLabelFont).align = engine::TextAlign::Left;
    engine::Object& cell = ui::place(s, "Value", &band, {0.5f, 0.5f}, {245, 0}, {110, 90});
    view.values[row] = &ui::text(cell, "0", kLabelFont, engine::Color::rgb(0xffe27a));
  }
  view.refresh();
  button(s, "RecordsBack", &panel, art::picture(art::Pic::ButtonBack), {-585, -395}, kBackSize,
         [menu] { if (menu) menu->showRecords(false); });
  panel_out = &panel;
}

// The question before quitting: a dark sheet that takes every touch, a card, and its controls.
engine::Object& build_quit_prompt(engine::Scene& s, engine::Object& canvas,
                                  engine::Ref<MenuController> menu) {
  engine::Object& sheet = ui::stretch(s, "QuitPrompt", &canvas);
  ui::image(sheet, art::picture(art::Pic::Dim), false);
  engine::Object& card = ui::place(s, "QuitCard", &sheet, {0.5f, 0.5f}, {0, 0}, {800, 520});
  ui::image(card, art::picture(art::Pic::QuitPanel)).raycast_target = false;
  engine::Object& hint = ui::place(s, "QuitHint", &card, {0.5f, 0.5f}, {0, 55}, {700, 130});
  ui::text(hint, "TAP QUIT, OR\nPRESS ESC AGAIN", kLabelFont);
  // Neither control lies over the Play button below, so a tap meant for it quits nothing.
  button(s, "QuitBack", &card, art::picture(art::Pic::ButtonBack), {-160, -120}, {144, 144},
         [menu] { if (menu) menu->cancelQuit(); });
  button(s, "QuitButton", &card, art::picture(art::Pic::ButtonQuit), {170, -120}, {354, 144},
         [menu] { if (menu) menu->quitGame(); });
  return sheet;
}

void build_world(engine::Scene& s) {
  engine::Object& cam = s.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 0, -10});
  auto& camera = cam.add_component<engine::Camera>();
  camera.orthographic_size = kCameraSize;
  camera.background = engine::Color::rgb(0x14233a);

  // Wide enough for the widest phone (2.34 : 1); narrower screens see its middle.
  quad(s, "Backdrop", art::picture(art::Pic::MenuBackground), {0, 0, 10}, {24, 10.4f}, 0);

  engine::Object& rays =
      quad(s, "Rays", art::picture(art::Pic::MenuRays), {0, 1.6f, 8}, {15, 15}, 1);
  rays.get_component<engine::Renderer>()->shared_material->blend = engine::BlendMode::Additive;
  rays.add_component<BG_Anim>().speed = kRaysSpeed;

  const art::ArenaArt& arena = art::arenas().front();
  engine::TexturePtr clouds_pic = arena.scroller;
  clouds_pic->wrap = engine::WrapMode::Repeat;
  const engine::Vec2 clouds_size{24, 2.6f};
  engine::Object& clouds = quad(s, "Clouds", clouds_pic, {0, 3.7f, 6}, clouds_size, 2);
  // As many tiles across as keep the picture's own proportions.
  float tile_width = clouds_size.y * float(clouds_pic->width()) / float(clouds_pic->height());
  clouds.get_component<engine::Renderer>()->shared_material->texture_scale = {
      clouds_size.x / tile_width, 1};
  clouds.add_component<TextureScroller>().coef = kCloudsCoef;

  quad(s, "Pitch", arena.pitch, {0, -4.3f, 5}, {24, 2.4f}, 3);
}

}  // namespace

void build_menu(engine::Scene& s) {
  sound_options::apply();
  build_world(s);

  engine::Object& music = s.create("MenuMusic");
  auto& tune = music.add_component<engine::SoundSource>();
  tune.set_clip(art::sounds().menu_tune);
  tune.loop = true;
  tune.volume = kMusicVolume;
  tune.bus = engine::SoundBus::Music;
  tune.play_on_awake = true;

  engine::Object& holder = s.create("MenuController");
  holder.add_component<engine::SoundSource>();
  auto& mc = holder.add_component<MenuController>();
  engine::Ref<MenuController> menu(mc);
  auto& preview = holder.add_component<MenuPreview>();

  engine::Object& canvas = ui::canvas(s, "MenuCanvas", 0);

  // Start panel.
  engine::Object& start_panel = ui::stretch(s, "StartPanel", &canvas);
  engine::Object& card =
      ui::place(s, "StartCard", &start_panel, {0.5f, 0.5f}, {0, -60}, {1100, 880});
  ui::image(card, art::picture(art::Pic::StartPanel)).raycast_target = false;
  engine::Object& logo = ui::place(s, "Logo", &start_panel, {0.5f, 0.5f}, {0, 250}, {1100, 420});
  ui::image(logo, art::picture(art::Pic::Logo)).raycast_target = false;
  auto& beat = logo.add_component<HeartBeatAnimationEffect>();
  beat.intensity = kLogoBeat;
  beat.animSpeed = kLogoBeatSpeed;
  engine::Object& summary = ui::place(s, "MatchSummary", &start_panel, {0.5f, 0.5f}, kSummaryAt,
                                      kSummarySize);
  preview.Summary = &ui::text(summary, "", kSummaryFont, engine::Color::rgb(0xffe27a));
  // The beat is on a holder of the button, so that it never fights the press animation.
  engine::Object& play_beat = ui::place(s, "StartBeat", &start_panel, {0.5f, 0.5f},
                                        {0, kStartSideY}, {480, 210});
  auto& play_pulse = play_beat.add_component<HeartBeatAnimationEffect>();
  play_pulse.intensity = kPlayBeat;
  play_pulse.animSpeed = kPlayBeatSpeed;
  // Play shows from the moment it takes a tap (the menu takes none in its first second), and
  // pops in then.
  engine::Object& play_reveal = ui::stretch(s, "StartReveal", &play_beat);
  auto& play_pop = play_reveal.add_component<PopIn>();
  play_pop.from = tuning::hud::kPanelPopFrom;
  play_pop.duration = tuning::hud::kPanelPopTime;
  auto& reveal = play_beat.add_component<ShowWhenReady>();
  reveal.target = &play_reveal;
  reveal.ready = [menu] { return !menu || menu->canTapNow() || menu->starting(); };
  engine::Object& start_btn = ui::place(s, "StartButton", &play_reveal, {0.5f, 0.5f},
                                        {0, 0}, {480, 210});
  ui::image(start_btn, art::picture(art::Pic::ButtonPlay));
  engine::Ref<engine::Object> start_ref(start_btn);
  start_btn.add_component<engine::UIButton>().on_click = [menu, start_ref] {
    if (menu && start_ref) menu->start(*start_ref);
  };
  engine::UIRawImage& start_avatar =
      framed(s, "StartAvatar", &start_panel, {-kStartSideX, kStartSideY},
             {kStartPortrait, kStartPortrait}, art::Pic::PortraitFrame, kStartPortrait * 0.08f);
  start_avatar.preserve_aspect = true;
  auto start_arena = arena_picture(s, "StartArena", &start_panel, {kStartSideX, kStartSideY},
                                   kStartArena);
  // The framed pictures look like buttons, and are: each opens the settings.
  for (engine::Object* framed_pic : {start_panel.find_child("StartAvatar"),
                                     start_panel.find_child("StartArena")})
    tappable(*framed_pic, [menu] { if (menu) menu->PlaySplashScreeBtn(1); });
  // The gear's own round size, so that the mute toggle and the records either side of it take
  // their own taps.
  button(s, "SettingsButton", &start_panel, art::picture(art::Pic::ButtonSettings),
         {0, -342}, {144, 144}, [menu] { if (menu) menu->PlaySplashScreeBtn(1); });
  engine::Object& records_btn =
      button(s, "RecordsButton", &start_panel, art::picture(art::Pic::ButtonRecords),
             {170, -342}, {144, 144}, [menu] { if (menu) menu->showRecords(true); });
  (void)records_btn;
  add_cup_button(s, start_panel, menu, kCupAt, kCupSize);
  // One player against the bot, or two people on this device: the stored "Players", kept between
  // visits. Over the card's upper left corner, in the sky above the logo, where every frame
  // from 4:3 to 21:9 shows it whole.
  engine::Object& players_btn = ui::place(s, "PlayersButton", &start_panel, {0.5f, 0.5f},
                                          {-520, 452}, {340, 144});
  ui::image(players_btn, art::picture(art::Pic::ButtonPill), false);
  engine::Object& players_label = ui::stretch(s, "PlayersLabel", &players_btn);
  auto players_text = [] {
    return players_count(engine::settings().get_int(keys::Players, 1)) == 2 ? "2 PLAYERS"
                                                                             : "1 PLAYER";
  };
  engine::Ref<engine::UIText> players_ref(ui::text(players_label, players_text(), 58));
  players_btn.add_component<engine::UIButton>().on_click = [players_ref, players_text] {
    const int now = players_count(engine::settings().get_int(keys::Players, 1));
    engine::settings().set_int(keys::Players, now == 2 ? 1 : 2);
    if (players_ref) players_ref->text = players_text();
  };
  // The mute toggle; the M key works on every panel, so the toggle's behaviour lives on an
  // object of its own that is always there.
  engine::Object& sound_btn = ui::place(s, "SoundToggle", &start_panel, {0.5f, 0.5f},
                                        {-170, -342}, {144, 144});
  auto& sound_img = ui::image(sound_btn, art::picture(art::Pic::ButtonSoundOn));
  engine::Object& sound_control = s.create("SoundControl");
  sound_control.add_component<engine::SoundSource>();
  sound_control.add_component<InputKindWatch>();
  auto& toggle = sound_control.add_component<SoundToggle>();
  toggle.icon = &sound_img;
  toggle.soundOn = art::picture(art::Pic::ButtonSoundOn);
  toggle.soundOff = art::picture(art::Pic::ButtonSoundOff);
  toggle.tapSfx = art::sounds().tap;
  engine::Ref<SoundToggle> toggle_ref(toggle);
  sound_btn.add_component<engine::UIButton>().on_click = [toggle_ref] {
    if (toggle_ref) toggle_ref->toggle();
  };

  // Configuration panel.
  engine::Object& config = ui::place(s, "ConfigPanel", &canvas, {0.5f, 0.5f}, {0, 0}, kConfigSize);
  // The panel's picture carries its own title ribbon.
  ui::image(config, art::picture(art::Pic::ConfigPanel), false).raycast_target = false;

  engine::Ref<engine::UIText> values[kRowCount];
  for (int i = 0; i < kRowCount; ++i) {
    const RowSpec& spec = kRows[i];
    const int mode = spec.mode;
    engine::Object& row = ui::place(s, std::string("Row") + spec.name, &config, {0.5f, 0.5f},
                                    {kRowX, kRowTop - kRowStep * float(i)}, kRowSize);
    ui::image(row, art::picture(art::Pic::OptionRow), false).raycast_target = false;
    engine::Object& caption = ui::place(s, "Caption", &row, {0.5f, 0.5f}, {kCaptionX, 0},
                                        {kCaptionWidth, kRowSize.y - 24});
    ui::text(caption, spec.caption, kLabelFont).align = engine::TextAlign::Left;
    button(s, "Prev", &row, art::picture(art::Pic::ArrowPrev), {kPrevX, 0},
           {kArrowSize, kArrowSize}, [menu, mode] { if (menu) menu->prev(mode); });
    engine::Object& value = ui::place(s, "Value", &row, {0.5f, 0.5f}, {kValueX, 0},
                                      {kValueWidth, kRowSize.y - 24});
    values[i] = &ui::text(value, "", kLabelFont, engine::Color::rgb(0xffe27a));
    button(s, "Next", &row, art::picture(art::Pic::ArrowNext), {kNextX, 0},
           {kArrowSize, kArrowSize}, [menu, mode] { if (menu) menu->next(mode); });
  }
  engine::UIRawImage& portrait_img =
      framed(s, "PortraitFrame", &config, {kSideX, kPortraitY}, {kPortraitSize, kPortraitSize},
             art::Pic::PortraitFrame, kPortraitSize * 0.08f);
  portrait_img.object().set_name("AvatarPicture");
  portrait_img.preserve_aspect = true;
  auto config_arena = arena_picture(s, "ArenaPicture", &config, {kSideX, kArenaFrameY},
                                    kArenaFrameSize);
  add_locked_badge(s, *config.find_child("PortraitFrame"), cup::Kind::Avatar,
                   int(avatar_names().size()));
  add_locked_badge(s, *config.find_child("ArenaPicture"), cup::Kind::Arena,
                   int(arena_names().size()));
  // A tap on the player's or the arena's picture steps to the next one, as its row's arrow does.
  tappable(*config.find_child("PortraitFrame"), [menu] { if (menu) menu->next(4); });
  tappable(*config.find_child("ArenaPicture"), [menu] { if (menu) menu->next(3); });
  // The sound rows.
  for (size_t i = 0; i < std::size(kVolumes); ++i)
    volume_row(s, kVolumes[i], &config, {kSoundRowX[i], kSoundRowY});
  button(s, "BackButton", &config, art::picture(art::Pic::ButtonBack), kBackAt, kBackSize,
         [menu] { if (menu) menu->PlaySplashScreeBtn(2); });

  engine::Object* records_panel = nullptr;
  build_records(s, canvas, menu, records_panel);
  CupView* cup_view = nullptr;
  engine::Object* cup_play = nullptr;
  engine::Object& cup_panel = build_cup_panel(s, canvas, menu, cup_view, cup_play);
  engine::Object& quit_prompt = build_quit_prompt(s, canvas, menu);
  // Every panel springs in as the Game scene's do, each time it is shown.
  for (engine::Object* p : {&start_panel, &config, records_panel, &cup_panel,
                            quit_prompt.find_child("QuitCard")}) {
    auto& pop = p->add_component<PopIn>();
    pop.from = tuning::hud::kPanelPopFrom;
    pop.duration = tuning::hud::kPanelPopTime;
  }

  // A game controller drives the panels: the one in front is navigated.
  engine::Object& focus_ring = ui::place(s, "FocusRing", &canvas, {0.5f, 0.5f}, {0, 0}, {10, 10});
  ui::image(focus_ring, art::picture(art::Pic::FocusRing), false).raycast_target = false;
  focus_ring.set_active(false);
  auto& pad_focus = holder.add_component<PadFocus>();
  pad_focus.ring = &focus_ring;
  pad_focus.scopes = {{&quit_prompt, quit_prompt.find_descendant("QuitBack")},
                      {records_panel, records_panel->find_descendant("RecordsBack")},
                      {&cup_panel, cup_play},
                      {&config, config.find_descendant("RowTime")->find_child("Next")},
                      {&start_panel, &start_btn}};

  ui::fade_in(s);
  // Play pressed: the Game scene loads a second later, the menu darkening over its last 0.35 s.
  ui::fade_out(s, [menu] { return menu && menu->starting(); }, 0.65f, 0.35f);

  mc.tapSfx = art::sounds().tap;
  mc.availableAvatars = avatar_portraits();
  mc.avatarNamesArray = avatar_names();
  mc.arenaNamesArray = arena_names();
  mc.AvaibleTimesInSecondsArray.assign(kMatchTimes.begin(), kMatchTimes.end());
  mc.ScoreLimitArray.assign(kScoreLimits.begin(), kScoreLimits.end());
  mc.TimeText = values[0];
  mc.ScoreText = values[1];
  mc.ArenaText = values[2];
  mc.AvatarText = values[3];
  mc.LevelText = values[4];
  mc.levelNamesArray.assign(kBotLevelNames.begin(), kBotLevelNames.end());
  mc.AvatarTexture = &portrait_img;
  mc.StartPanel = &start_panel;
  mc.ConfigPanel = &config;
  mc.startButton = &start_btn;

  preview.TimeText = values[0];
  preview.ScoreText = values[1];
  preview.ArenaText = values[2];
  preview.AvatarTexture = &portrait_img;
  preview.Avatars = {&start_avatar};
  preview.ArenaBackgrounds = {start_arena.first, config_arena.first};
  preview.ArenaPitches = {start_arena.second, config_arena.second};
  preview.arenaNames = arena_names();
  for (const art::ArenaArt& a : art::arenas()) {
    preview.arenaBackgrounds.push_back(a.background);
    preview.arenaPitches.push_back(a.pitch);
  }
  mc.RecordsPanel = records_panel;
  mc.CupPanel = &cup_panel;
  mc.cupPlayButton = cup_play;
  cup_view->TimeText = values[0];
  cup_view->ScoreText = values[1];
  mc.QuitPrompt = &quit_prompt;

  // Where each control is, for scripts that aim at them (as in the Game scene).
  auto& report = holder.add_component<ControlsTrace>();
  // Each measured at the size its panel springs in to.
  engine::Object* quit_card = quit_prompt.find_child("QuitCard");
  const std::pair<engine::Object*, engine::Object*> items[] = {
      {&start_btn, &start_panel},
      {start_panel.find_descendant("SettingsButton"), &start_panel},
      {start_panel.find_descendant("SoundToggle"), &start_panel},
      {start_panel.find_descendant("RecordsButton"), &start_panel},
      {start_panel.find_descendant("PlayersButton"), &start_panel},
      {config.find_descendant("BackButton"), &config},
      {records_panel->find_descendant("RecordsBack"), records_panel},
      {start_panel.find_descendant("CupButton"), &start_panel},
      {cup_play, &cup_panel},
      {cup_panel.find_descendant("CupBack"), &cup_panel},
      {records_panel->find_descendant("RecordsPrev"), records_panel},
      {records_panel->find_descendant("RecordsNext"), records_panel},
      {quit_prompt.find_descendant("QuitButton"), quit_card},
      {quit_prompt.find_descendant("QuitBack"), quit_card}};
  for (auto [o, panel] : items)
    if (o) report.items.push_back({o->name(), o, panel});
  std::vector<std::string> rows;
  for (const RowSpec& r : kRows) rows.push_back(r.name);
  for (const VolumeSpec& v : kVolumes) rows.push_back(v.name);
  for (const std::string& name : rows)
    if (engine::Object* row = config.find_descendant("Row" + name))
      for (const char* part : {"Prev", "Next"})
        if (engine::Object* b = row->find_child(part))
          report.items.push_back({name + part, b, &config});

  add_turn_device_card(s);
}

}  // namespace scenes
