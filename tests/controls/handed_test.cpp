// The layout for either hand: left-handed, the movement area and the action buttons change sides,
// mirrored, and the tutorial card shows it so; the switches on the card and on the pause panel
// change it at once, store it and tell the trace where the controls now are.
#include "art/catalog.h"
#include "controls/handed_layout.h"
#include "player/game_fixture.h"

namespace {

using engine::Rect;
using player_test::Game;

const char* kControls[] = {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot", "BallDrag",
                           "JoystickArea"};

Rect rect_of(Game& g, const char* name) {
  engine::Object* o = g.eng.scene().find_any(name);
  EXPECT_NE(o, nullptr) << name;
  return engine::screen_rect(*o);
}

}  // namespace

TEST(Handed, LeftHandedMirrorsEveryControlAcrossTheScreen) {
  struct Layout {
    std::vector<Rect> rects;
    engine::TexturePtr card;
  };
  auto layout = [](const char* settings, engine::Vec2 frame) {
    Game g(settings, frame);
    g.frames(1);
    Layout out;
    for (const char* name : kControls) out.rects.push_back(rect_of(g, name));
    out.card = g.eng.scene().find_any("TutorialCard")->get_component<engine::UIImage>()->sprite;
    return out;
  };
  for (engine::Vec2 frame : {engine::Vec2{1280, 720}, engine::Vec2{2340, 1080}}) {
    SCOPED_TRACE(frame.x);
    Layout right = layout("", frame), left = layout("LeftHanded=1\n", frame);
    for (size_t i = 0; i < std::size(kControls); ++i) {
      const Rect &r = right.rects[i], &l = left.rects[i];
      EXPECT_NEAR(l.x_min(), frame.x - r.x_max(), 0.01f) << kControls[i];
      EXPECT_NEAR(l.y_min(), r.y_min(), 0.01f) << kControls[i];
      EXPECT_NEAR(l.width, r.width, 0.01f) << kControls[i];
    }
    // Right-handed the buttons are right of the middle and the movement area left; and the
    // other way round.
    const size_t shoot = 4, area = 6;
    EXPECT_GT(right.rects[shoot].x_min(), frame.x / 2);
    EXPECT_LT(right.rects[area].x_max(), frame.x / 2);
    EXPECT_LT(left.rects[shoot].x_max(), frame.x / 2);
    EXPECT_GT(left.rects[area].x_min(), frame.x / 2);
    EXPECT_EQ(right.card, art::picture(art::Pic::TutorialCard));
    EXPECT_EQ(left.card, art::picture(art::Pic::TutorialCardLeft));
  }
}

TEST(Handed, TheSwitchesChangeTheLayoutAtOnceStoreItAndRetraceTheControls) {
  Game g;
  g.frames(1);
  const float w = g.eng.screen_size().x;
  const Rect jump = rect_of(g, "Jump");
  const size_t traced = g.events("controls").size();
  auto tap = [&](const char* name) {
    engine::Vec2 c = engine::screen_rect(g.object(name)).center();
    g.eng.input().push_pointer(engine::PointerPhase::Down, 5, c);
    g.eng.input().push_pointer(engine::PointerPhase::Up, 5, c);
    g.frames(1);
  };
  tap("TutorialHandSwitch");
  EXPECT_EQ(g.eng.settings().get_int(keys::LeftHanded, -1), 1);
  EXPECT_NEAR(rect_of(g, "Jump").x_min(), w - jump.x_max(), 0.01f);
  EXPECT_EQ(g.events("controls").size(), traced + 1) << "scripts learn where the controls went";
  EXPECT_NE(g.events("controls").back().find("\"name\":\"Jump\""), std::string::npos);
  auto sprite = [&](const char* name) {
    return g.eng.scene().find_any(name)->get_component<engine::UIImage>()->sprite;
  };
  EXPECT_EQ(sprite("TutorialHandSwitch"), art::picture(art::Pic::ButtonHandLeft));
  EXPECT_EQ(sprite("HandSwitch"), art::picture(art::Pic::ButtonHandLeft));

  // Left-handed, a finger on the mirrored Jump jumps.
  g.dismiss();
  g.kick_off();
  engine::Vec2 at = rect_of(g, "Jump").center();
  g.eng.input().push_pointer(engine::PointerPhase::Down, 6, at);
  g.frames(3);
  EXPECT_TRUE(g.player().pressedJump);
  g.eng.input().push_pointer(engine::PointerPhase::Up, 6, at);
  g.frames(2);

  // And back from the pause panel.
  g.find<PauseManager>().PauseGame();
  g.frames(1);
  tap("HandSwitch");
  EXPECT_EQ(g.eng.settings().get_int(keys::LeftHanded, -1), 0);
  EXPECT_NEAR(rect_of(g, "Jump").x_min(), jump.x_min(), 0.01f);
  EXPECT_EQ(sprite("HandSwitch"), art::picture(art::Pic::ButtonHandRight));
}
