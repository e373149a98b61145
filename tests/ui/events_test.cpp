// Pointer routing: a down goes to the topmost element under the pointer that takes pointers;
// that element then gets the same pointer's drags and its up, wherever it goes, each pointer
// tracked by its id (two fingers hold two controls at once).
#include <sstream>

#include "ui_fixture.h"

using namespace engine;

namespace {

class Recorder : public ComponentOf<Recorder> {
 public:
  std::vector<std::string>* log = nullptr;
  void on_pointer_down(PointerEvent& e) override { add("down", e); }
  void on_drag(PointerEvent& e) override { add("drag", e); }
  void on_pointer_up(PointerEvent& e) override {
    add(e.released_over_target ? "up over" : "up away", e);
  }

 private:
  void add(const char* what, const PointerEvent& e) {
    std::ostringstream s;
    s << object().name() << " " << what << " " << e.pointer_id << " " << e.position.x << ","
      << e.position.y;
    log->push_back(s.str());
  }
};

using Lines = std::vector<std::string>;

Object& element(Scene& s, Object& parent, const char* name, Vec2 pos, Vec2 size, Lines* log) {
  Object& o = make_rect(s, parent, name, {0, 0}, {0, 0}, {0, 0}, pos, size);
  if (log) o.add_component<Recorder>().log = log;
  return o;
}

}  // namespace

TEST(PointerRouting, TwoFingersEachKeepTheirOwnElement) {
  UiRig rig;
  Lines log;
  Object *pad = nullptr, *action = nullptr;
  rig.load([&](Scene& s) {
    Object& canvas = make_canvas(s);
    pad = &element(s, canvas, "Pad", {0, 0}, {600, 600}, &log);
    action = &element(s, canvas, "Action", {1300, 0}, {600, 600}, &log);
  });
  EventSystem& ev = rig.eng.events();

  rig.pointer(PointerPhase::Down, 0, {100, 100});
  rig.pointer(PointerPhase::Down, 1, {1400, 200});
  rig.frames(1);
  EXPECT_EQ(ev.holder(0), pad);
  EXPECT_EQ(ev.holder(1), action);

  // Finger 0 slides over the other element: its drags still go to the pad.
  rig.pointer(PointerPhase::Move, 0, {1500, 300});
  rig.pointer(PointerPhase::Move, 1, {1410, 210});
  rig.frames(1);
  rig.pointer(PointerPhase::Up, 1, {1410, 210});
  rig.frames(1);
  EXPECT_EQ(ev.holder(1), nullptr);
  EXPECT_EQ(ev.holder(0), pad);
  rig.pointer(PointerPhase::Up, 0, {1500, 300});
  rig.frames(1);
  EXPECT_EQ(ev.held_count(), 0u);

  EXPECT_EQ(log, (Lines{"Pad down 0 100,100", "Action down 1 1400,200", "Pad drag 0 1500,300",
                        "Action drag 1 1410,210", "Action up over 1 1410,210",
                        "Pad up away 0 1500,300"}));
}

TEST(PointerRouting, TheTopmostTargetTakesTheDownAndHandlersAreFoundUpTheTree) {
  UiRig rig;
  Lines log;
  rig.load([&](Scene& s) {
    Object& canvas = make_canvas(s);
    element(s, canvas, "Back", {0, 0}, {1000, 1000}, &log);
    Object& front = element(s, canvas, "Front", {100, 100}, {400, 400}, &log);
    // A picture on the front element with no handler of its own: the front takes its hits.
    element(s, front, "Icon", {50, 50}, {100, 100}, nullptr);
    // A label over everything does not catch pointers (not a raycast target).
    Object& caption = s.create_ui("Caption", &canvas);
    caption.transform().set_anchors({0, 0}, {1, 1});
    caption.transform().set_size_delta({0, 0});
    caption.add_component<UIText>().text = "over all";
  });
  rig.pointer(PointerPhase::Down, -1, {200, 200});  // on Front
  rig.pointer(PointerPhase::Down, -1, {800, 800});  // the same pointer again: ignored
  rig.pointer(PointerPhase::Down, 3, {170, 170});   // on Icon, inside Front
  rig.pointer(PointerPhase::Down, 4, {800, 800});   // on Back only
  rig.pointer(PointerPhase::Down, 5, {1500, 900});  // on nothing
  rig.frames(1);
  rig.pointer(PointerPhase::Up, 5, {1500, 900});
  rig.pointer(PointerPhase::Up, -1, {210, 210});
  rig.frames(1);
  EXPECT_EQ(log, (Lines{"Front down -1 200,200", "Front down 3 170,170", "Back down 4 800,800",
                        "Front up over -1 210,210"}));
}

TEST(PointerRouting, AnElementSwitchedOffWhileHeldGetsNoMoreEvents) {
  UiRig rig;
  Lines log;
  Object* pad = nullptr;
  rig.load([&](Scene& s) { pad = &element(s, make_canvas(s), "Pad", {0, 0}, {500, 500}, &log); });
  rig.pointer(PointerPhase::Down, 7, {10, 10});
  rig.frames(1);
  pad->set_active(false);
  rig.pointer(PointerPhase::Move, 7, {20, 20});
  rig.pointer(PointerPhase::Up, 7, {20, 20});
  rig.frames(1);
  EXPECT_EQ(rig.eng.events().held_count(), 0u);
  EXPECT_EQ(log, (Lines{"Pad down 7 10,10"}));
}

TEST(Buttons, ClickOnlyWhenReleasedOverAndDrawnPressedWhileHeld) {
  UiRig rig;
  int clicks = 0;
  UIButton* button = nullptr;
  rig.load([&](Scene& s) {
    Object& b =
        make_rect(s, make_canvas(s), "Button", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    button = &b.add_component<UIButton>();
    button->on_click = [&] { ++clicks; };
  });
  struct Press {
    Vec2 up;
    int clicks;
  } presses[] = {{{150, 150}, 1}, {{299, 299}, 1}, {{300, 150}, 0}, {{900, 900}, 0}};
  for (const Press& p : presses) {
    clicks = 0;
    rig.pointer(PointerPhase::Down, 0, {120, 120});
    rig.frames(1);
    EXPECT_TRUE(button->pressed());
    rig.pointer(PointerPhase::Move, 0, p.up);
    rig.pointer(PointerPhase::Up, 0, p.up);
    rig.frames(1);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, p.clicks) << "released at " << p.up.x << "," << p.up.y;
  }

  // Two fingers on one button: pressed until both are up, one click for each release over it.
  clicks = 0;
  rig.pointer(PointerPhase::Down, 0, {120, 120});
  rig.pointer(PointerPhase::Down, 1, {200, 200});
  rig.frames(1);
  rig.pointer(PointerPhase::Up, 0, {120, 120});
  rig.frames(1);
  EXPECT_TRUE(button->pressed());
  rig.pointer(PointerPhase::Up, 1, {200, 200});
  rig.frames(1);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(clicks, 2);

  // Switched off while held, it never sees the up: it must not come back drawn pressed.
  rig.pointer(PointerPhase::Down, 0, {120, 120});
  rig.frames(1);
  button->object().set_active(false);
  rig.pointer(PointerPhase::Up, 0, {120, 120});
  rig.frames(1);
  button->object().set_active(true);
  EXPECT_FALSE(button->pressed());

  button->interactable = false;
  clicks = 0;
  rig.pointer(PointerPhase::Down, 0, {120, 120});
  rig.frames(1);
  EXPECT_FALSE(button->pressed());
  rig.pointer(PointerPhase::Up, 0, {120, 120});
  rig.frames(1);
  EXPECT_EQ(clicks, 0);
}
