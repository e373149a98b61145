// Timed routines: when they resume, how they stop, and what they belong to.
#include <gtest/gtest.h>

#include "fixture.h"

using engine::Routine;

namespace {

// The routine bodies the tests start. Each reports through a pointer into the test, because it
// lives on after the call that started it: the pointer is kept in the coroutine, and what it
// points to has to last as long as the routine runs.
struct Runner : engine::ComponentOf<Runner> {
  std::vector<int64_t>* frames = nullptr;  // frame of each step

  Routine wait_then_mark(float seconds) {
    frames->push_back(engine::time().frame());
    co_await engine::wait_seconds(seconds);
    frames->push_back(engine::time().frame());
  }
  // Takes its own list, so a plain wait and a step can run side by side on one component.
  Routine mark_around(bool step, float seconds, std::vector<int64_t>* out) {
    out->push_back(engine::time().frame());
    // One co_await of either wait: clang 14 crashes splitting two of them in an if/else.
    co_await (step ? engine::wait_step(seconds) : engine::wait_seconds(seconds));
    out->push_back(engine::time().frame());
  }
  // Counts before it waits, so the start call already gives 1, and n frames later the count is n +
  // 1.
  Routine loop_every_frame(int* count) {
    for (;;) {
      ++*count;
      co_await engine::next_frame();
    }
  }
  Routine stop_self_then_continue(int* after) {
    // Stops by the name the caller gave in the start call, so that has to be "self".
    stop_routines("self");
    ++*after;  // still runs: the routine ends at its next wait
    co_await engine::next_frame();
    ++*after;  // never reached
  }
  Routine end_of_frame_step(std::vector<std::string>* log) {
    log->push_back("before");
    co_await engine::wait_end_of_frame();
    log->push_back("end-of-frame");
  }
};

struct Probe : engine::ComponentOf<Probe> {
  std::vector<std::string>* log = nullptr;
  void late_update() override { log->push_back("late"); }
};

struct Recorder : engine::Platform {
  std::vector<std::string>* log = nullptr;
  void poll(engine::Input&) override {}
  engine::Vec2 frame_size() const override { return {1280, 720}; }
  void present(engine::Scene&) override { log->push_back("draw"); }
  int64_t now_ns() const override { return 0; }
  engine::AudioSink* audio_sink() override { return nullptr; }
  bool draws() const override { return true; }
  bool save_screenshot(const std::string&) override { return false; }
};

}  // namespace

TEST(Routine, FirstStepRunsInsideTheStartCall) {
  EngineFixture f;
  Runner* r = nullptr;
  f.load([&](engine::Scene& s) { r = &s.create("o").add_component<Runner>(); });
  std::vector<int64_t> frames;
  r->frames = &frames;
  r->start_routine(r->wait_then_mark(1));
  // No frame has run since the start call, so the mark was made inside it; the 1 s wait still
  // holds back the second.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], 0);
}

TEST(Routine, SecondsWaitsResumeOnExactFramesAndNeverTheSameFrame) {
  struct Case {
    float seconds;
    int64_t frames_later;
  };
  // 1/60 s frames: 0.1 s is exactly 6 frames; a wait of 0 or less, or a sliver, is the next one.
  for (Case c : {Case{0.1f, 6}, Case{0.5f, 30}, Case{1.0f, 60}, Case{0, 1}, Case{-1, 1},
                 Case{0.0001f, 1}, Case{0.02f, 2}, Case{1.0f / 60, 1}}) {
    EngineFixture f;
    Runner* r = nullptr;
    f.load([&](engine::Scene& s) { r = &s.create("o").add_component<Runner>(); });
    f.frames(3);
    std::vector<int64_t> frames;
    r->frames = &frames;
    r->start_routine(r->wait_then_mark(c.seconds));
    // Longer than the longest wait of 60 frames, so every case has ended.
    f.frames(100);
    ASSERT_EQ(frames.size(), 2u) << c.seconds;
    // Waits round up to whole frames: 0.02 s is 1.2 frames and takes 2. The float values of 0.1
    // and 1/60 lie slightly above the true ones, yet must not cost an extra frame.
    EXPECT_EQ(frames[1] - frames[0], c.frames_later) << "wait of " << c.seconds << " s";
  }
}

TEST(Routine, TimeScaleZeroFreezesWaitsButNotFrames) {
  EngineFixture f;
  Runner* r = nullptr;
  f.load([&](engine::Scene& s) { r = &s.create("o").add_component<Runner>(); });
  std::vector<int64_t> frames;
  int ticks = 0;
  r->frames = &frames;
  r->start_routine(r->wait_then_mark(0.5f));
  r->start_routine(r->loop_every_frame(&ticks));
  f.frames(10);  // 10 frames of game time pass
  f.eng.time().set_time_scale(0);
  f.frames(200);
  EXPECT_EQ(frames.size(), 1u) << "a wait in seconds must stand still while paused";
  // 1 from the start call, then 10 running and 200 paused frames.
  EXPECT_EQ(ticks, 211) << "frame waits go on while paused";
  f.eng.time().set_time_scale(1);
  // 10 + 19 = 29 of the 30 frames of game time the wait needs; the next frame completes it.
  f.frames(19);
  EXPECT_EQ(frames.size(), 1u);
  f.frames(1);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], 230) << "30 frames of game time: 10 before the pause, 20 after";
}

TEST(Routine, StopByNameStopsEveryInstanceOfThatNameOnThatComponentOnly) {
  EngineFixture f;
  Runner *a = nullptr, *b = nullptr;
  f.load([&](engine::Scene& s) {
    a = &s.create("a").add_component<Runner>();
    b = &s.create("b").add_component<Runner>();
  });
  int a1 = 0, a2 = 0, a_other = 0, b1 = 0;
  a->start_routine("tick", a->loop_every_frame(&a1));
  a->start_routine("tick", a->loop_every_frame(&a2));
  a->start_routine("other", a->loop_every_frame(&a_other));
  b->start_routine("tick", b->loop_every_frame(&b1));
  f.frames(5);
  a->stop_routines("tick");
  // The count drops at once, with no frame in between.
  EXPECT_EQ(a->running_routines("tick"), 0);
  f.frames(5);
  // 1 in the start call plus 5 frames, then nothing. The other name, and the same name on b, go on
  // to 1 + 5 + 5 = 11.
  EXPECT_EQ(a1, 6);
  EXPECT_EQ(a2, 6);
  EXPECT_EQ(a_other, 11);
  EXPECT_EQ(b1, 11);
}

TEST(Routine, ARunningRoutineStoppedByNameEndsAtItsNextWait) {
  EngineFixture f;
  Runner* r = nullptr;
  f.load([&](engine::Scene& s) { r = &s.create("o").add_component<Runner>(); });
  int after = 0;
  r->start_routine("self", r->stop_self_then_continue(&after));
  EXPECT_EQ(after, 1);
  f.frames(5);
  EXPECT_EQ(after, 1);
  // An ended routine leaves no entry behind in the scheduler.
  EXPECT_EQ(f.eng.scene().scheduler().size(), 0u);
}

TEST(Routine, RoutinesEndWithTheirComponentAndWithTheirScene) {
  EngineFixture f;
  Runner *keep = nullptr, *gone = nullptr;
  engine::Object* gone_obj = nullptr;
  f.load([&](engine::Scene& s) {
    keep = &s.create("keep").add_component<Runner>();
    gone_obj = &s.create("gone");
    gone = &gone_obj->add_component<Runner>();
  });
  int k = 0, g = 0;
  keep->start_routine(keep->loop_every_frame(&k));
  gone->start_routine(gone->loop_every_frame(&g));
  // A routine run by one component on behalf of another belongs to the one that started it.
  keep->start_routine(gone->loop_every_frame(&k));
  f.frames(2);
  f.eng.scene().remove(*gone_obj);
  f.frames(3);
  // 1 + 2 frames, then 1 more in the frame at whose end the object goes.
  EXPECT_EQ(g, 4) << "a removal asked for between frames takes effect at the end of the next";
  // Two loops add to k, each 1 + 5 times. One has its body from the removed component, and can go
  // on only because loop_every_frame touches no member of it.
  EXPECT_EQ(k, 2 * 6);
  f.load([](engine::Scene& s) { s.create("other"); }, "U");
  EXPECT_EQ(f.eng.scene().scheduler().size(), 0u);
  f.frames(3);
  // Loading the other scene ended both loops, so k stands still.
  EXPECT_EQ(k, 12);
}

TEST(Routine, EndOfFrameWaitResumesAfterDrawingInTheSameFrame) {
  std::vector<std::string> log;
  Recorder platform;
  platform.log = &log;
  engine::Engine eng({}, &platform);
  Runner* r = nullptr;
  eng.register_scene("T", [&](engine::Scene& s) {
    engine::Object& o = s.create("o");
    r = &o.add_component<Runner>();
    o.add_component<Probe>().log = &log;
  });
  eng.load_scene("T");
  eng.run_frame();
  log.clear();
  r->start_routine(r->end_of_frame_step(&log));
  eng.run_frame();
  // "before" is written inside the start call, ahead of the frame; the rest come in one frame.
  std::vector<std::string> want{"before", "late", "draw", "end-of-frame"};
  EXPECT_EQ(log, want);
}

TEST(Routine, AnAnimationStepNeedsGameTimeEvenWhenItsLengthIsZero) {
  // Paused, a plain wait of 0 resumes the next frame; a step stands still until the game goes
  // on. Running, a step of 0 is the next frame, as a plain wait.
  for (bool paused : {false, true}) {
    EngineFixture f;
    Runner* r = nullptr;
    f.load([&](engine::Scene& s) { r = &s.create("o").add_component<Runner>(); });
    f.frames(3);
    if (paused) f.eng.time().set_time_scale(0);
    f.frames(1);
    std::vector<int64_t> plain, step;
    r->start_routine(r->mark_around(false, 0, &plain));
    r->start_routine(r->mark_around(true, 0, &step));
    f.frames(50);
    EXPECT_EQ(plain.size(), 2u) << paused;
    // Paused, the step has made only its first mark after 50 frames, while the plain wait has made
    // both.
    EXPECT_EQ(step.size(), paused ? 1u : 2u) << paused;
    if (!paused) {
      EXPECT_EQ(step[1] - step[0], 1);
      continue;
    }
    f.eng.time().set_time_scale(1);
    // One frame with game time in it is enough to release the step.
    f.frames(1);
    EXPECT_EQ(step.size(), 2u);
  }
}
