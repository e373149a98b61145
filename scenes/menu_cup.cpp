/*
 * Builds the cup's part of the menu: the control that opens its panel, the panel with a card for
 * each stage, and the badge that counts what is still locked. build_cup_panel places the widgets
 * and hands them to a CupView, leaving the texts that depend on progress empty for that view. The
 * view and the Play control go back through view_out and play_out, because build_menu still has to
 * connect them to the option texts, the controller and the pad focus. Taps reach MenuController
 * through Refs tested at the moment of the tap.
 */
#include "scenes/menu_cup.h"

#include <string>

#include "art/catalog.h"
#include "engine/ui.h"
#include "match/cup.h"
#include "menu/cup_view.h"
#include "menu/menu_controller.h"
#include "scenes/roster.h"
#include "scenes/show_ui.h"

namespace scenes {

namespace {

// Every ui::place call here anchors to this point, so positions are offsets from the middle of the
// parent, with y growing upward.
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
// Canvas units, the panel as big as the settings and the records (1400 x 1000). Every label at
// least kFont: letters 2 mm tall on a 326 ppi 1334x750 phone. Four cards across under the title
// ribbon; under them what opens the pictures and the match to come; Back and Play along the
// bottom, 48 dp tall there.
constexpr float kFont = 58;
constexpr engine::Vec2 kPanelSize{1400, 1000};
// The step is 8 more than a card's width, which is the gap between cards. Four cards reach 660
// either side of the middle, inside the panel's 700.
constexpr float kCardY = 100, kCardStep = 332;
constexpr engine::Vec2 kCardSize{324, 470};
constexpr float kCardTop = kCardSize.y / 2;
constexpr float kNameY = kCardTop - 48;
constexpr float kPrizeY = 12;
constexpr float kStateY = -kCardTop + 52;
constexpr engine::Vec2 kLabelBox{318, 72};
// The two lines touch without overlapping: -154 to -226, then -226 to -298. They fit between the
// cards' bottom edge at -135 and the buttons' top at -323, so a taller card or line needs these
// moved too.
constexpr float kHowToY = -190, kNextLineY = -262;
constexpr engine::Vec2 kLineBox{1260, 72};
constexpr engine::Vec2 kBackSize{288, 144};
constexpr engine::Vec2 kBackAt{-510, -395};
constexpr engine::Vec2 kPlaySize{370, 144};
constexpr engine::Vec2 kPlayAt{0, -395};
// The settings panel's badge: a padlock and how many more there are, on a picture's corner.
constexpr engine::Vec2 kBadgeLock{54, 68}, kBadgeText{90, 72};

engine::UIText& text(engine::Scene& s, const std::string& name, engine::Object* parent,
                     engine::Vec2 pos, engine::Vec2 size, const std::string& value, float font,
                     engine::Color color = {1, 1, 1, 1}) {
  engine::Object& o = ui::place(s, name, parent, kCentre, pos, size);
  return ui::text(o, value, font, color);
}

// A picture in its frame; the padlock over it, hidden until the view says it is shut.
CupView::Prize prize(engine::Scene& s, engine::Object* card, const cup::Unlock& u,
                     engine::Vec2 pos, float scale) {
  CupView::Prize p;
  p.unlock = u;
  const bool avatar = u.kind == cup::Kind::Avatar;
  const engine::Vec2 size = avatar ? engine::Vec2{200 * scale, 200 * scale}
                                   : engine::Vec2{250 * scale, 156 * scale};
  engine::Object& frame = ui::place(s, avatar ? "PrizeAvatar" : "PrizeArena", card, kCentre, pos,
                                    size);
  // The rim's thickness, taken off each side so that the picture stays within its frame. An avatar
  // at scale 1.1 is 220 across, with a rim of 17.6 and a picture of 184.8.
  const float inset = (avatar ? 0.08f * size.x : 0.09f * size.y);
  engine::Object& pic = ui::place(s, "Picture", &frame, kCentre, {0, 0},
                                  {size.x - 2 * inset, size.y - 2 * inset});
  auto& img = pic.add_component<engine::UIRawImage>();
  img.raycast_target = false;
  if (avatar) {
    // The index is used unchecked, so an unlock's index must be a valid position in the list for
    // its kind.
    img.texture = avatar_portraits()[size_t(u.index)];
    img.preserve_aspect = true;
  } else {
    // The middle of the arena's stands and sky, as the settings show it.
    img.texture = art::arenas()[size_t(u.index)].background;
    img.uv_rect = {0.3f, 0, 0.4f, 0.72f};
  }
  ui::image(ui::stretch(s, "Frame", &frame),
            art::picture(avatar ? art::Pic::PortraitFrame : art::Pic::PictureFrame), false)
      .raycast_target = false;
  // The cap matters only for large pictures: a 220 tall avatar would give 136 and gets 110, while
  // a 144 tall one gets about 89.
  const float lock_h = std::min(size.y * 0.62f, 110.0f);
  engine::Object& lock = ui::place(s, "Padlock", &frame, kCentre, {0, -size.y * 0.04f},
                                   {lock_h * 0.8f, lock_h});
  ui::image(lock, art::picture(art::Pic::Padlock)).raycast_target = false;
  p.picture = &img;
  p.lock = &lock;
  return p;
}

}  // namespace

engine::Object& add_cup_button(engine::Scene& s, engine::Object& start_panel,
                               engine::Ref<MenuController> menu, engine::Vec2 pos,
                               engine::Vec2 size) {
  engine::Object& b = ui::place(s, "CupButton", &start_panel, kCentre, pos, size);
  ui::image(b, art::picture(art::Pic::ButtonCup));
  b.add_component<engine::UIButton>().on_click = [menu] { if (menu) menu->showCup(true); };
  return b;
}

void add_locked_badge(engine::Scene& s, engine::Object& picture, cup::Kind kind, int count) {
  int shut = 0;
  // Counted once, while the badge is built; a later unlock does not change the number on it.
  for (int i = 0; i < count; ++i) shut += cup::is_open(kind, i) ? 0 : 1;
  if (shut == 0) return;
  const engine::Rect r = picture.transform().rect();
  const engine::Vec2 size{r.width, r.height};
  // The badge is 144 x 72. These offsets put its bottom edge on the picture's bottom edge and its
  // right edge 10 units beyond the picture's right. On a 280 x 280 portrait its centre is at (78,
  // -104).
  engine::Object& badge = ui::place(s, "LockedBadge", &picture, kCentre,
                                    {size.x / 2 - 62, -size.y / 2 + 36},
                                    {kBadgeLock.x + kBadgeText.x, kBadgeText.y});
  // Lock and number share the badge's width exactly: the lock takes -72 to -18, the text -18 to
  // 72.
  engine::Object& lock = ui::place(s, "Padlock", &badge, kCentre,
                                   {-kBadgeText.x / 2, 0}, kBadgeLock);
  ui::image(lock, art::picture(art::Pic::Padlock)).raycast_target = false;
  text(s, "Count", &badge, {kBadgeLock.x / 2, 0}, kBadgeText, "+" + std::to_string(shut), kFont,
       engine::Color::rgb(0xffe27a));
}

engine::Object& build_cup_panel(engine::Scene& s, engine::Object& canvas,
                                engine::Ref<MenuController> menu, CupView*& view_out,
                                engine::Object*& play_out) {
  engine::Object& panel = ui::place(s, "CupPanel", &canvas, kCentre, {0, 0}, kPanelSize);
  ui::image(panel, art::picture(art::Pic::CupPanel), false).raycast_target = false;
  auto& view = panel.add_component<CupView>();
  for (int i = 0; i < cup::kStages; ++i) {
    const int stage = i + 1;
    // Centres the row for whatever number of stages there is; four give -498, -166, 166 and 498.
    const float x = kCardStep * (float(i) - (cup::kStages - 1) / 2.0f);
    engine::Object& card = ui::place(s, "Stage" + std::to_string(stage), &panel, kCentre,
                                     {x, kCardY}, kCardSize);
    ui::image(card, art::picture(art::Pic::StageCard), false).raycast_target = false;
    CupView::Stage& st = view.stages[size_t(i)];
    text(s, "Level", &card, {0, kNameY}, kLabelBox, cup::stage_name(stage), kFont);
    // What the stage opens; the trophy's stage opens the rest, one over the other.
    std::vector<cup::Unlock> opens;
    // Stage numbers in the unlock table start at 1, while the view's stages are indexed from 0.
    for (const cup::Unlock& u : cup::kUnlocks)
      if (u.stage == stage) opens.push_back(u);
    if (opens.size() == 1) {
      st.prizes.push_back(prize(s, &card, opens[0], {0, kPrizeY}, 1.1f));
    } else {
      // At this scale an avatar above an arena spans 8 to 152 and the arena about -118 to -6. Only
      // two places exist, so a third unlock for a stage would not be drawn; a stage with none gets
      // no picture.
      for (size_t k = 0; k < opens.size() && k < 2; ++k)
        st.prizes.push_back(prize(s, &card, opens[k], {0, k == 0 ? 80.0f : -62.0f}, 0.72f));
    }
    st.state = &text(s, "State", &card, {0, kStateY}, kLabelBox, "", kFont);
  }
  view.howTo = &text(s, "CupHowTo", &panel, {0, kHowToY}, kLineBox, "", kFont);
  view.nextLine = &text(s, "CupNext", &panel, {0, kNextLineY}, kLineBox, "", kFont,
                        engine::Color::rgb(0xffe27a));
  engine::Object& back = ui::place(s, "CupBack", &panel, kCentre, kBackAt, kBackSize);
  ui::image(back, art::picture(art::Pic::ButtonBack));
  back.add_component<engine::UIButton>().on_click = [menu] { if (menu) menu->showCup(false); };
  engine::Object& play = ui::place(s, "CupPlay", &panel, kCentre, kPlayAt, kPlaySize);
  ui::image(play, art::picture(art::Pic::ButtonPlay));
  // The callback outlives this function, so it holds a Ref to its own button, which startCup takes
  // as an argument.
  engine::Ref<engine::Object> play_ref(play);
  play.add_component<engine::UIButton>().on_click = [menu, play_ref] {
    if (menu && play_ref) menu->startCup(*play_ref);
  };
  view_out = &view;
  play_out = &play;
  return panel;
}

}  // namespace scenes
