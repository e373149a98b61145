// The start-up scene: the title card, for the half second before the menu.
#include "art/catalog.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "menu/init_manager.h"
#include "menu/sound_options.h"
#include "scenes/scenes.h"
#include "scenes/show_ui.h"
#include "scenes/turn_card.h"

namespace scenes {

void build_startup(engine::Scene& s) {
  sound_options::apply();
  engine::Object& cam = s.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 0, -10});
  cam.add_component<engine::Camera>().background = engine::Color::rgb(0x14233a);

  engine::Object& canvas = ui::canvas(s, "Canvas", 0);
  engine::Object& back = ui::stretch(s, "Backdrop", &canvas);
  ui::image(back, art::picture(art::Pic::MenuBackground), false).raycast_target = false;
  engine::Object& title = ui::place(s, "Title", &canvas, {0.5f, 0.5f}, {0, 0}, {1300, 760});
  ui::image(title, art::picture(art::Pic::Title)).raycast_target = false;

  s.create("InitManager").add_component<InitManager>();
  ui::fade_in(s);
  // The menu comes 0.5 s in: the title darkens over the last 0.2 s.
  ui::fade_out(s, [] { return true; }, 0.3f, 0.2f);
  add_turn_device_card(s);
}

}  // namespace scenes
