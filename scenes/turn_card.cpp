#include "scenes/turn_card.h"

#include "art/catalog.h"
#include "match/turn_device_card.h"
#include "scenes/show_ui.h"

namespace scenes {

namespace {

// Above every other canvas of every scene, the fade from dark at a scene's start too: a scene
// held at its first tick stands still where that fade begins, all dark.
constexpr int kCardCanvasOrder = 2000;
// The card is laid out for an upright frame, the only kind it shows on, and fills most of it.
constexpr engine::Vec2 kCardReference{1080, 1400};
constexpr engine::Vec2 kCardSize{900, 1000};
// Nearly opaque: the game stands still behind it, and only just shows through.
constexpr engine::Color kSheet{0.05f, 0.08f, 0.2f, 0.93f};

}  // namespace

void add_turn_device_card(engine::Scene& s) {
  engine::Object& root = s.create_ui("TurnCanvas", nullptr);
  auto& canvas = root.add_component<engine::Canvas>();
  canvas.reference_resolution = kCardReference;
  canvas.expand = true;
  canvas.sort_order = kCardCanvasOrder;

  // The sheet takes every touch, so nothing under it can be pressed while it shows.
  engine::Object& sheet = ui::stretch(s, "TurnDeviceCard", &root);
  auto& dim = sheet.add_component<engine::UIImage>();
  dim.color = kSheet;
  dim.raycast_target = true;
  engine::Object& card = ui::place(s, "TurnDevicePicture", &sheet, {0.5f, 0.5f}, {0, 0}, kCardSize);
  ui::image(card, art::picture(art::Pic::TurnDevice)).raycast_target = false;
  sheet.set_active(false);

  root.add_component<TurnDeviceCard>().card = &sheet;
}

}  // namespace scenes
