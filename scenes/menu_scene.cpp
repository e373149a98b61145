// The menu: a turning sunburst and drifting clouds over the backdrop, the start panel (logo,
// start, settings) and the configuration panel with its five option rows and the avatar's
// picture. Its lists come from the roster and the match tables that the Game scene reads.
#include <iterator>
#include <string>

#include "art/catalog.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "match/match_options.h"
#include "menu/menu_controller.h"
#include "scenery/bg_anim.h"
#include "scenery/heart_beat_animation_effect.h"
#include "scenery/texture_scroller.h"
#include "scenes/roster.h"
#include "scenes/scenes.h"
#include "scenes/show_ui.h"

namespace scenes {

namespace {

constexpr float kCameraSize = 5;
constexpr float kRaysSpeed = 12;          // degrees a second
constexpr float kCloudsCoef = 1.5f;       // times the scroller's base rate
constexpr float kLogoBeat = 1.06f;        // the logo's beat, gentle
constexpr float kLogoBeatSpeed = 0.8f;
constexpr float kSettingsBeat = 1.08f;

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
constexpr float kFirstRowY = 290;
constexpr float kRowSpacing = 134;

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

engine::Object& button(engine::Scene& s, const char* name, engine::Object* parent,
                       engine::TexturePtr pic, engine::Vec2 pos, engine::Vec2 size,
                       std::function<void()> click) {
  engine::Object& o = ui::place(s, name, parent, {0.5f, 0.5f}, pos, size);
  ui::image(o, std::move(pic));
  o.add_component<engine::UIButton>().on_click = std::move(click);
  return o;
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
  build_world(s);

  engine::Object& holder = s.create("MenuController");
  holder.add_component<engine::SoundSource>();
  auto& mc = holder.add_component<MenuController>();
  engine::Ref<MenuController> menu(mc);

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
  engine::Object& start_btn = ui::place(s, "StartButton", &start_panel, {0.5f, 0.5f},
                                        {0, -150}, {480, 210});
  ui::image(start_btn, art::picture(art::Pic::ButtonPlay));
  engine::Ref<engine::Object> start_ref(start_btn);
  start_btn.add_component<engine::UIButton>().on_click = [menu, start_ref] {
    if (menu && start_ref) menu->start(*start_ref);
  };
  engine::Object& settings_btn =
      button(s, "SettingsButton", &start_panel, art::picture(art::Pic::ButtonSettings),
             {0, -342}, {400, 130}, [menu] { if (menu) menu->PlaySplashScreeBtn(1); });
  settings_btn.add_component<HeartBeatAnimationEffect>().intensity = kSettingsBeat;

  // Configuration panel.
  engine::Object& config = ui::place(s, "ConfigPanel", &canvas, {0.5f, 0.5f}, {0, 0}, {1400, 1000});
  // The panel's picture carries its own title ribbon.
  ui::image(config, art::picture(art::Pic::ConfigPanel), false).raycast_target = false;

  engine::Ref<engine::UIText> values[kRowCount];
  for (int i = 0; i < kRowCount; ++i) {
    const RowSpec& spec = kRows[i];
    const int mode = spec.mode;
    engine::Object& row = ui::place(s, std::string("Row") + spec.name, &config, {0.5f, 0.5f},
                                    {-200, kFirstRowY - kRowSpacing * float(i)}, {900, 130});
    ui::image(row, art::picture(art::Pic::OptionRow), false).raycast_target = false;
    engine::Object& caption =
        ui::place(s, "Caption", &row, {0.5f, 0.5f}, {-300, 0}, {260, 100});
    ui::text(caption, spec.caption, 44).align = engine::TextAlign::Left;
    button(s, "Prev", &row, art::picture(art::Pic::ArrowPrev), {-100, 0}, {110, 110},
           [menu, mode] { if (menu) menu->prev(mode); });
    engine::Object& value = ui::place(s, "Value", &row, {0.5f, 0.5f}, {135, 0}, {300, 100});
    values[i] = &ui::text(value, "", 52, engine::Color::rgb(0xffe27a));
    button(s, "Next", &row, art::picture(art::Pic::ArrowNext), {370, 0}, {110, 110},
           [menu, mode] { if (menu) menu->next(mode); });
  }
  engine::Object& frame =
      ui::place(s, "PortraitFrame", &config, {0.5f, 0.5f}, {470, 30}, {400, 400});
  ui::image(frame, art::picture(art::Pic::PortraitFrame), false).raycast_target = false;
  engine::Object& portrait = ui::place(s, "AvatarPicture", &frame, {0.5f, 0.5f}, {0, 0},
                                       {340, 340});
  auto& portrait_img = portrait.add_component<engine::UIRawImage>();
  portrait_img.preserve_aspect = true;
  portrait_img.raycast_target = false;
  button(s, "BackButton", &config, art::picture(art::Pic::ButtonBack), {-510, -395}, {260, 120},
         [menu] { if (menu) menu->PlaySplashScreeBtn(2); });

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
}

}  // namespace scenes
