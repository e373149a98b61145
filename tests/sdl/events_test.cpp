// SDL's events as the game sees them: keys, the mouse as one finger, real fingers each with an
// id of its own, positions in frame pixels with y upward, focus and quit.
#include "engine/sdl/sdl_events.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

// Checks how SDL events turn into the game's own input, first through a bare translator and then
// through the whole platform. Small builders make raw SDL events, and a feeding helper pushes them
// through one translator into one input object, keeping the window request each event gave. Queued
// events are read only after the input begins a frame, so the tests feed first, begin the frame
// and then compare. The last test sends fingers through a platform and an engine, and checks which
// scene object each one holds.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false, uint16_t mod = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// Motion and button events use different members of the SDL_Event union, so the type decides which
// one is filled. Passing SDL_TOUCH_MOUSEID as which marks a mouse event that SDL made up from a
// touch.
SDL_Event mouse(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// x and y are fractions of the window from 0 to 1 with y downward, as SDL reports touches, not
// pixels. A finger is told apart by touch and id together.
SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL sends one event type for all window changes; the kind of change is in window.event.
SDL_Event window(uint8_t what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Feeds events through a translator for a window of `win` units and a frame of `frame` pixels,
// and returns the frame's view of them.
struct Feed {
  SdlEventTranslator tr;
  Input input;
  // Equal sizes make one window unit one frame pixel. A test of high-density screens shrinks win
  // before feeding anything.
  Vec2 win{320, 180}, frame{320, 180};
  std::vector<SdlEventTranslator::WindowRequest> requests;
  // Every event adds one request, even when it is None, so requests[i] belongs to the i-th event
  // fed. Returning the feed lets events be chained in order.
  Feed& operator<<(const SDL_Event& e) {
    requests.push_back(tr.translate(e, input, win, frame));
    return *this;
  }
  // Begins a new frame so that what was fed becomes readable. Call it once after feeding and keep
  // the reference, which points into this feed's input.
  const std::vector<PointerInput>& pointers() {
    input.begin_frame();
    return input.pointer_events();
  }
};

// Positions may differ by just under a thousandth of a pixel, since they come from float scaling.
// On failure the message shows the actual event, which a plain EXPECT_TRUE would not.
testing::AssertionResult is(const PointerInput& p, PointerPhase phase, int64_t id, Vec2 at) {
  if (p.phase == phase && p.id == id && std::fabs(p.position.x - at.x) < 1e-3f &&
      std::fabs(p.position.y - at.y) < 1e-3f)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "phase " << int(p.phase) << " id " << p.id << " at "
                                     << p.position.x << ", " << p.position.y;
}

}  // namespace

TEST(SdlEvents, KeysMapToTheGamesKeysWithRepeatAndAlt) {
  struct Case {
    SDL_Scancode code;
    Key key;
  } cases[] = {{SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_D, Key::D},
               {SDL_SCANCODE_I, Key::I},           {SDL_SCANCODE_J, Key::J},
               {SDL_SCANCODE_K, Key::K},           {SDL_SCANCODE_L, Key::L},
               {SDL_SCANCODE_P, Key::P},           {SDL_SCANCODE_S, Key::S},
               {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_LEFT, Key::Left},
               {SDL_SCANCODE_RIGHT, Key::Right},   {SDL_SCANCODE_UP, Key::Up},
               {SDL_SCANCODE_DOWN, Key::Down},     {SDL_SCANCODE_SPACE, Key::Space},
               {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_RETURN, Key::Return},
               {SDL_SCANCODE_F11, Key::F11},       {SDL_SCANCODE_TAB, Key::Tab},
               {SDL_SCANCODE_Q, Key::Unknown},     {SDL_SCANCODE_F1, Key::Unknown}};
  for (const Case& c : cases) EXPECT_EQ(key_from_scancode(c.code), c.key) << int(c.code);

  Feed f;
  // Five events fall within one frame: D down, its repeat, Alt+Space, Q and D up. Q maps to
  // Unknown, so four remain.
  f << key(SDL_SCANCODE_D, true) << key(SDL_SCANCODE_D, true, true)
    << key(SDL_SCANCODE_SPACE, true, false, KMOD_LALT) << key(SDL_SCANCODE_Q, true)
    << key(SDL_SCANCODE_D, false);
  f.input.begin_frame();
  const auto& keys = f.input.key_events();
  ASSERT_EQ(keys.size(), 4u);  // the key the game does not use is dropped
  EXPECT_FALSE(keys[0].repeat);
  EXPECT_TRUE(keys[1].repeat);
  EXPECT_TRUE(keys[2].alt);
  EXPECT_FALSE(keys[3].down);
  // D went down and up before the frame began. The press must still be seen, though the key is no
  // longer held, or a quick tap between two frames would be lost.
  EXPECT_TRUE(f.input.key_pressed(Key::D));
  EXPECT_FALSE(f.input.key_held(Key::D));
}

TEST(SdlEvents, F11AndAltEnterToggleFullscreenAndNothingElse) {
  using R = SdlEventTranslator::WindowRequest;
  struct Case {
    SDL_Event e;
    R request;
    bool reaches_game;  // Alt+Enter must not also start a match from the menu
  } cases[] = {
      {key(SDL_SCANCODE_F11, true), R::ToggleFullscreen, false},
      {key(SDL_SCANCODE_F11, true, true), R::None, false},  // held down: once only
      {key(SDL_SCANCODE_F11, false), R::None, false},
      {key(SDL_SCANCODE_RETURN, true, false, KMOD_RALT), R::ToggleFullscreen, false},
      {key(SDL_SCANCODE_RETURN, false, false, KMOD_LALT), R::None, false},
      {key(SDL_SCANCODE_RETURN, true), R::None, true},
      {key(SDL_SCANCODE_KP_ENTER, true, false, KMOD_LALT), R::None, true},
  };
  for (const Case& c : cases) {
    // A fresh feed for each case keeps key state from carrying over and makes requests[0] this
    // case's answer.
    Feed f;
    f << c.e;
    EXPECT_EQ(f.requests[0], c.request) << int(c.e.key.keysym.scancode);
    f.input.begin_frame();
    // The releases of F11 and Alt+Enter are withheld as well as the presses, while Alt with the
    // keypad's Enter passes through as an ordinary key.
    EXPECT_EQ(!f.input.key_events().empty(), c.reaches_game) << int(c.e.key.keysym.scancode);
  }
}

TEST(SdlEvents, TheMouseIsOneFingerInFramePixelsWithYUp) {
  Feed f;
  f << mouse(SDL_MOUSEMOTION, 5, 5)  // not held: nothing
    << mouse(SDL_MOUSEBUTTONDOWN, 10, 20) << mouse(SDL_MOUSEMOTION, 30, 40)
    << mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT)  // other buttons: nothing
    << mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)  // from a touch
    << mouse(SDL_MOUSEBUTTONUP, 319, 0);
  const auto& p = f.pointers();
  ASSERT_EQ(p.size(), 3u);
  // A mouse position is taken at the middle of its unit and then flipped: x is 10 + 0.5 and y is
  // 180 - 20.5 = 159.5. The mouse's id is -1, apart from the fingers' ids, which count from 0.
  EXPECT_TRUE(is(p[0], PointerPhase::Down, -1, {10.5f, 159.5f}));
  EXPECT_TRUE(is(p[1], PointerPhase::Move, -1, {30.5f, 139.5f}));
  EXPECT_TRUE(is(p[2], PointerPhase::Up, -1, {319.5f, 179.5f}));
  EXPECT_EQ(f.tr.held_count(), 0u);

  // On a high-density screen the frame has more pixels than the window has units.
  Feed hi;
  // Each window unit is now two frame pixels, so (10, 20) gives x = 10.5 * 2 = 21 and y = 180 -
  // 20.5 * 2 = 139. The half unit is added before scaling.
  hi.win = {160, 90};
  hi << mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  EXPECT_TRUE(is(hi.pointers()[0], PointerPhase::Down, -1, {21, 139}));
}

TEST(SdlEvents, FingersEachKeepAnIdOfTheirOwn) {
  Feed f;
  f << finger(SDL_FINGERDOWN, 101, 0.25f, 0.5f) << finger(SDL_FINGERDOWN, 202, 0.75f, 0.25f)
    << finger(SDL_FINGERMOTION, 101, 0.3f, 0.5f) << finger(SDL_FINGERMOTION, 202, 0.8f, 0.2f)
    << finger(SDL_FINGERUP, 101, 0.3f, 0.5f)
    << finger(SDL_FINGERDOWN, 303, 1.0f, 1.0f)      // takes the id that was freed
    << finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f)    // never went down: nothing
    << finger(SDL_FINGERDOWN, 202, 0.1f, 0.1f, 2);  // same finger number, another screen
  const auto& p = f.pointers();
  ASSERT_EQ(p.size(), 7u);
  // Touch fractions scale straight to the frame with no half pixel added: 0.25 * 320 = 80 and (1 -
  // 0.5) * 180 = 90.
  EXPECT_TRUE(is(p[0], PointerPhase::Down, 0, {80, 90}));
  EXPECT_TRUE(is(p[1], PointerPhase::Down, 1, {240, 135}));
  EXPECT_TRUE(is(p[2], PointerPhase::Move, 0, {96, 90}));
  EXPECT_TRUE(is(p[3], PointerPhase::Move, 1, {256, 144}));
  EXPECT_TRUE(is(p[4], PointerPhase::Up, 0, {96, 90}));
  EXPECT_EQ(p[5].id, 0);
  // 1.0 * 320 would be 320, one past the last pixel column, so the position has to be pulled back
  // inside.
  EXPECT_LT(p[5].position.x, 320.0f);  // the far edge is still on the frame
  EXPECT_GE(p[5].position.y, 0.0f);
  // Ids 0 and 1 are held by finger 303 and by the first screen's 202, so the second screen's 202
  // gets 2. Matching on the finger number alone would confuse the two.
  EXPECT_EQ(p[6].id, 2);
  EXPECT_EQ(f.tr.held_count(), 3u);
}

TEST(SdlEvents, LosingFocusLiftsWhatIsHeldAndIsReported) {
  for (uint8_t what : {uint8_t(SDL_WINDOWEVENT_FOCUS_LOST), uint8_t(SDL_WINDOWEVENT_MINIMIZED)}) {
    Feed f;
    f << mouse(SDL_MOUSEBUTTONDOWN, 10, 10) << finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)
      << finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f) << window(what);
    const auto& p = f.pointers();
    ASSERT_EQ(p.size(), 5u);
    // The lifts come at the last known places, fingers before the mouse: the finger had moved to
    // 0.6 * 320 = 192. Without these lifts a control would stay held after the window lost focus.
    EXPECT_TRUE(is(p[3], PointerPhase::Up, 0, {192, 90}));
    EXPECT_TRUE(is(p[4], PointerPhase::Up, -1, {10.5f, 169.5f}));
    EXPECT_TRUE(f.input.focus_lost());
    EXPECT_EQ(f.tr.held_count(), 0u);
  }
  // A window being shown, hidden while it opens, exposed or focused again pauses nothing.
  Feed f;
  f << window(SDL_WINDOWEVENT_SHOWN) << window(SDL_WINDOWEVENT_HIDDEN)
    << window(SDL_WINDOWEVENT_EXPOSED) << window(SDL_WINDOWEVENT_FOCUS_GAINED);
  f.input.begin_frame();
  EXPECT_FALSE(f.input.focus_lost());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  f << quit;
  // The quit request is visible at once, with no new frame begun after the event.
  EXPECT_TRUE(f.input.quit_requested());
}

TEST(SdlEvents, TwoFingersOnThePlatformHoldTwoControls) {
  // Through the platform into a scene: the joystick and an action button held at once.
  SdlRig rig;
  Object *pad = nullptr, *jump = nullptr;
  int jumps = 0;
  rig.load([&](Scene& s) {
    Object& c = s.create_ui("Canvas", nullptr);
    c.add_component<Canvas>().reference_resolution = {320, 180};
    // Using one point as both anchors and pivot puts a 100 by 100 box flush in that corner. On the
    // 320 by 180 canvas the pad spans x 0 to 100 and the jump button 220 to 320.
    auto area = [&](const char* name, Vec2 anchor) -> Object& {
      Object& o = s.create_ui(name, &c);
      o.transform().set_anchors(anchor, anchor);
      o.transform().set_pivot(anchor);
      o.transform().set_size_delta({100, 100});
      o.add_component<UIImage>();
      return o;
    };
    pad = &area("Pad", {0, 0});
    jump = &area("Jump", {1, 0});
    auto& b = jump->add_component<UIButton>();
    b.on_click = [&] { ++jumps; };
    pad->add_component<UIButton>();
  });
  Input& in = rig.eng->input();
  // In reference units this finger lands at (32, 18) on the pad and the next at (288, 18) on the
  // jump button. They take ids 0 and 1 in order of arrival, which the holder checks rely on.
  rig.platform->handle_event(finger(SDL_FINGERDOWN, 11, 0.1f, 0.9f), in);
  rig.platform->handle_event(finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f), in);
  rig.frames(1);
  EventSystem& ev = rig.eng->events();
  EXPECT_EQ(ev.holder(0), pad);
  EXPECT_EQ(ev.holder(1), jump);
  rig.platform->handle_event(finger(SDL_FINGERUP, 12, 0.9f, 0.9f), in);
  // The first finger moves to (64, 36), still on the pad, in the same frame as the second lifts.
  // The click must fire once without the pad losing its holder.
  rig.platform->handle_event(finger(SDL_FINGERMOTION, 11, 0.2f, 0.8f), in);
  rig.frames(1);
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(ev.holder(0), pad);
  EXPECT_EQ(ev.holder(1), nullptr);
}
