// The real clock: drawn frames at a display's rate run as many 1/60 s ticks as real time asks,
// on a test display whose clock the test sets; the catch-up after a stall is capped; input and
// frame hooks keep to ticks; headless frames stay one tick each; a held scene runs no tick.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio.h"
#include "fixture.h"

namespace {

constexpr int64_t kSecond = 1000000000;

// A display that draws nothing and tells the time the test gives it.
struct TestDisplay : engine::Platform {
  int64_t now = 0;
  int polls = 0;
  int drawings = 0;
  // Pointer presses to deliver at the next poll.
  int presses_to_deliver = 0;
  void poll(engine::Input& in) override {
    ++polls;
    for (; presses_to_deliver > 0; --presses_to_deliver)
      in.push_pointer(engine::PointerPhase::Down, 1, {10, 10});
  }
  engine::Vec2 frame_size() const override { return {1280, 720}; }
  int64_t now_ns() const override { return now; }
  void present(engine::Scene&) override { ++drawings; }
  engine::AudioSink* audio_sink() override { return nullptr; }
  bool draws() const override { return true; }
  bool save_screenshot(const std::string&) override { return false; }
};

// Counts ticks and the pointer events and keys each tick took up.
struct TickCounter : engine::ComponentOf<TickCounter> {
  int updates = 0;
  std::vector<int64_t> pointer_ticks;
  std::vector<engine::PointerPhase> phases;
  std::vector<bool> keys_down;
  void update() override {
    ++updates;
    for (const engine::PointerInput& e : engine::input().pointer_events()) {
      pointer_ticks.push_back(engine::time().frame());
      phases.push_back(e.phase);
    }
    for (const engine::KeyEvent& k : engine::input().key_events()) keys_down.push_back(k.down);
  }
};

struct Rig {
  TestDisplay display;
  engine::Engine eng{{}, &display};
  TickCounter* counter = nullptr;
  Rig() {
    eng.log().set_echo(false);
    eng.register_scene("T", [this](engine::Scene& s) {
      counter = &s.create("counter").add_component<TickCounter>();
    });
    eng.load_scene("T");
  }
  // Drawn frames at `hz` for `seconds` of real time, from the display's present time on; frame
  // i is drawn at exactly i/hz s (in whole nanoseconds), as a display's refreshes come.
  void drive(double hz, double seconds) {
    int64_t start = display.now;
    int64_t frames = std::llround(hz * seconds);
    for (int64_t i = 0; i <= frames; ++i) {
      display.now = start + int64_t(std::llround(double(i) * kSecond / hz));
      eng.run_drawn_frame(display.now);
    }
  }
};

}  // namespace

TEST(RealTime, SixtySecondsAreThirtySixHundredTicksOnAnyDisplay) {
  for (double hz : {30.0, 59.94, 60.0, 90.0, 120.0, 144.0, 24.0}) {
    SCOPED_TRACE(testing::Message() << hz << " Hz");
    Rig rig;
    rig.drive(hz, 60);
    EXPECT_NEAR(double(rig.eng.time().frame()), 3600, 1);
    EXPECT_EQ(rig.counter->updates, rig.eng.time().frame());
    EXPECT_NEAR(rig.eng.time().unscaled_time(), 60, 1.0 / 60 + 1e-9);
    // Drawing keeps the display's own rate, one drawing a refresh, ticks or none.
    EXPECT_EQ(rig.display.drawings, std::llround(hz * 60) + 1);
    EXPECT_EQ(rig.eng.drawn_frames(), rig.display.drawings);
    EXPECT_EQ(rig.display.polls, rig.display.drawings);
  }
}

TEST(RealTime, ASixtyHertzDisplayWithJitterRunsOneTickEveryFrame) {
  // Frame times that wander by up to 4 ms either way still give one tick each: tick boundaries
  // sit half way between refreshes.
  Rig rig;
  rig.eng.run_drawn_frame(0);
  const int64_t refresh = kSecond / 60;
  const int64_t jitter[] = {0, 4000000, -4000000, 2500000, -3900000, 1000000};
  for (int i = 1; i <= 600; ++i) {
    int64_t at = int64_t(i) * refresh + jitter[i % 6];
    ASSERT_EQ(rig.eng.run_drawn_frame(at), 1) << "frame " << i;
  }
  EXPECT_EQ(rig.eng.time().frame(), 601);
}

TEST(RealTime, SlowFramesCatchUpAndAStallIsCappedNotMadeUp) {
  struct Case {
    const char* what;
    int64_t gap_ns;
    int ticks;
  } cases[] = {
      {"a 50 ms frame", 50 * kSecond / 1000, 3},
      {"a frame 0.2 s long", kSecond / 5, 12},
      {"a 3-second stall", 3 * kSecond, engine::Engine::kMaxCatchUpTicks},
      {"an hour asleep", 3600 * kSecond, engine::Engine::kMaxCatchUpTicks},
      {"a clock that went back", -kSecond, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.drive(60, 1);  // 61 frames: 61 ticks
    ASSERT_EQ(rig.eng.time().frame(), 61);
    int drawn = rig.display.drawings;
    rig.display.now += c.gap_ns;
    EXPECT_EQ(rig.eng.run_drawn_frame(rig.display.now), c.ticks);
    EXPECT_EQ(rig.display.drawings, drawn + 1) << "one drawing, however many ticks";
    // After the catch-up the game runs on the real clock again, one tick a refresh.
    int64_t before = rig.eng.time().frame();
    rig.drive(60, 1);
    EXPECT_NEAR(double(rig.eng.time().frame() - before), 61, 1);
  }
}

TEST(RealTime, InputPolledOncePerDrawnFrameIsTakenUpAtTheNextTick) {
  Rig rig;
  rig.drive(60, 0.5);
  // A 240 Hz display: three frames in four run no tick. A press polled in one of those waits
  // for the next tick, and is taken up exactly once.
  int64_t now = rig.display.now;
  for (int i = 1; i <= 16; ++i) {
    if (i == 2 || i == 7) rig.display.presses_to_deliver = 1;
    now += kSecond / 240;
    rig.display.now = now;
    rig.eng.run_drawn_frame(now);
  }
  ASSERT_EQ(rig.counter->pointer_ticks.size(), 2u);
  EXPECT_NE(rig.counter->pointer_ticks[0], rig.counter->pointer_ticks[1]);
  // A slow frame running several ticks gives its events to the first of them only.
  rig.display.presses_to_deliver = 2;
  int64_t first = rig.eng.time().frame() + 1;
  rig.display.now += kSecond / 10;
  EXPECT_EQ(rig.eng.run_drawn_frame(rig.display.now), 6);
  ASSERT_EQ(rig.counter->pointer_ticks.size(), 4u);
  EXPECT_EQ(rig.counter->pointer_ticks[2], first);
  EXPECT_EQ(rig.counter->pointer_ticks[3], first);
}

TEST(RealTime, HooksRunEachTickAndTheStopConditionEndsOnItsTick) {
  Rig rig;
  int hooks = 0;
  rig.eng.add_frame_hook([&](engine::Engine&) { ++hooks; });
  rig.eng.set_stop_condition([](engine::Engine& e) { return e.time().frame() >= 100; });
  // A 20 Hz display runs three ticks a frame; the stop falls inside a frame and ends it there.
  for (int i = 0; i < 1000 && !rig.eng.quit_requested(); ++i)
    rig.eng.run_drawn_frame(i * kSecond / 20);
  EXPECT_TRUE(rig.eng.quit_requested());
  EXPECT_EQ(rig.eng.time().frame(), 100);
  EXPECT_EQ(hooks, 100);
  EXPECT_EQ(rig.counter->updates, 100);
}

TEST(RealTime, HeadlessFramesAreOneTickEachWhateverTheClockSays) {
  // A run that is not in real time never reads the clock: the same ticks however slow the
  // machine is.
  Rig rig;
  rig.eng.set_stop_condition([](engine::Engine& e) { return e.time().frame() >= 250; });
  rig.display.now = 123 * kSecond;
  rig.eng.run();
  EXPECT_EQ(rig.eng.time().frame(), 250);
  EXPECT_EQ(rig.display.drawings, 250);
  EXPECT_EQ(rig.display.polls, 250);
}

TEST(RealTime, ASoundPlaysForItsLengthInRealTimeOnAFastDisplay) {
  // Half a second of sound at 144 Hz: 72 refreshes, 30 ticks, whatever the time scale.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(testing::Message() << "time scale " << scale);
    Rig rig;
    engine::SoundSource* src = nullptr;
    rig.eng.register_scene("S", [&](engine::Scene& s) {
      src = &s.create("speaker").add_component<engine::SoundSource>();
    });
    rig.eng.load_scene("S");
    rig.eng.time().set_time_scale(scale);
    rig.drive(144, 0.25);
    src->set_clip(engine::AudioClip::make("beep", 44100, std::vector<int16_t>(22050, 100)));
    src->play();
    int64_t started = rig.display.now;
    while (src->is_playing() && rig.display.now - started < 2 * kSecond) {
      rig.display.now += kSecond / 144;
      rig.eng.run_drawn_frame(rig.display.now);
    }
    EXPECT_NEAR(double(rig.display.now - started) / kSecond, 0.5, 1.0 / 60);
  }
}

TEST(RealTime, AHeldSceneRunsNoTickOwesNoTimeAndKeepsOnlyTheReleasesMadeMeanwhile) {
  Rig rig;
  rig.drive(60, 1);
  // A finger and a key that were down before the hold.
  rig.eng.input().push_pointer(engine::PointerPhase::Down, 1, {10, 10});
  rig.eng.input().push_key(engine::Key::A, true);
  rig.display.now += kSecond / 60;
  rig.eng.run_drawn_frame(rig.display.now);
  const int64_t tick = rig.eng.time().frame();
  const size_t seen = rig.counter->phases.size();

  rig.eng.set_held(true);
  EXPECT_TRUE(rig.eng.audio().muted());
  // Held for five seconds: the finger drags and lifts, another presses and lifts, the key
  // comes up and another goes down.
  auto& in = rig.eng.input();
  in.push_pointer(engine::PointerPhase::Move, 1, {20, 10});
  in.push_pointer(engine::PointerPhase::Up, 1, {20, 10});
  in.push_pointer(engine::PointerPhase::Down, 2, {30, 10});
  in.push_pointer(engine::PointerPhase::Up, 2, {30, 10});
  in.push_key(engine::Key::A, false);
  in.push_key(engine::Key::D, true);
  const int drawn = rig.display.drawings;
  rig.drive(60, 5);
  EXPECT_EQ(rig.eng.time().frame(), tick);
  EXPECT_EQ(rig.display.drawings, drawn + 301) << "the display is still drawn every refresh";

  rig.eng.set_held(false);
  EXPECT_FALSE(rig.eng.audio().muted());
  rig.drive(60, 1);
  // A second of ticks after the hold, not six: held time is not owed.
  EXPECT_NEAR(double(rig.eng.time().frame() - tick), 60, 1);
  // Only the releases came through, at the first tick after the hold.
  std::vector<engine::PointerPhase> after(rig.counter->phases.begin() + seen,
                                          rig.counter->phases.end());
  EXPECT_EQ(after, (std::vector<engine::PointerPhase>{engine::PointerPhase::Up,
                                                      engine::PointerPhase::Up}));
  EXPECT_EQ(rig.counter->pointer_ticks.back(), tick + 1);
  EXPECT_EQ(rig.counter->keys_down, (std::vector<bool>{true, false}));
}
