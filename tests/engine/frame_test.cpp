// The frame: the order of the callbacks, removal and scene loads at its end, activity.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

// Writes a line for each callback it gets, with its tag in front, so a test can compare the whole
// order at once. The journal pointer has to be set in the build function: awake runs once that has
// returned and uses it unchecked.
struct Phases : engine::ComponentOf<Phases> {
  Journal* j = nullptr;
  std::string tag;
  void awake() override { j->add(tag + "awake"); }
  void start() override { j->add(tag + "start"); }
  void fixed_update() override { j->add(tag + "fixed"); }
  void update() override {
    j->add(tag + "update");
    // update runs every frame, so without the flag each frame would add another pair of loops.
    // Both loops wait before they write, so starting them leaves no line: in frame 1 only the
    // end-of-frame loop gets to write, and "routine" first shows in frame 2.
    if (!started_routine) {
      started_routine = true;
      start_routine(timed());
      start_routine(eof());
    }
  }
  void late_update() override { j->add(tag + "late"); }
  void on_enable() override { j->add(tag + "enable"); }
  void on_disable() override { j->add(tag + "disable"); }
  void on_destroy() override { j->add(tag + "destroy"); }
  engine::Routine timed() {
    for (;;) {
      co_await engine::next_frame();
      j->add(tag + "routine");
    }
  }
  engine::Routine eof() {
    for (;;) {
      co_await engine::wait_end_of_frame();
      j->add(tag + "end-of-frame");
    }
  }
  bool started_routine = false;
};

// Writes its polls and drawings to the same journal as the callbacks, which places them all in one
// order. Its clock stands at 0, so the frames in the test cannot depend on real time.
struct Drawn : engine::Platform {
  Journal* j;
  explicit Drawn(Journal* jj) : j(jj) {}
  void poll(engine::Input&) override { j->add("poll"); }
  engine::Vec2 frame_size() const override { return {800, 600}; }
  void present(engine::Scene&) override { j->add("draw"); }
  int64_t now_ns() const override { return 0; }
  engine::AudioSink* audio_sink() override { return nullptr; }
  bool draws() const override { return true; }
  bool save_screenshot(const std::string&) override { return false; }
};

}  // namespace

TEST(Frame, CallbacksRunInTheDocumentedOrder) {
  Journal j;
  Drawn platform(&j);
  engine::Engine eng({}, &platform);
  eng.register_scene("T", [&](engine::Scene& s) {
    auto& p = s.create("o").add_component<Phases>();
    p.j = &j;
  });
  eng.load_scene("T");
  EXPECT_EQ(j.lines, (std::vector<std::string>{"awake", "enable"}));
  j.lines.clear();
  eng.run_frame();  // frame 1: no physics step is due yet (1/60 s < 0.02 s)
  EXPECT_EQ(j.lines, (std::vector<std::string>{"poll", "start", "update", "late", "draw",
                                               "end-of-frame"}));
  j.lines.clear();
  eng.run_frame();  // frame 2: one physics step is due
  // Two frames are 2/60 = 0.033 s, past the 0.02 s of one step. start is not repeated, and the
  // frame wait resumes between update and late_update.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"poll", "fixed", "update", "routine", "late",
                                               "draw", "end-of-frame"}));
}

TEST(Frame, FivePhysicsStepsEverySixFrames) {
  Journal j;
  EngineFixture f;
  f.load([&](engine::Scene& s) { s.create("o").add_component<Phases>().j = &j; });
  f.frames(60);
  int fixed = 0;
  for (auto& l : j.lines) fixed += l == "fixed";
  // 60 frames are 1 s of game time, and 1 / 0.02 = 50 steps.
  EXPECT_EQ(fixed, 50);
  EXPECT_EQ(f.eng.scene().physics().steps(), 50u);
}

TEST(Frame, AwakeRunsInCreationOrderAfterTheWholeSceneIsBuilt) {
  Journal j;
  EngineFixture f;
  f.load([&](engine::Scene& s) {
    for (const char* n : {"first", "second", "third"}) {
      auto& p = s.create(n).add_component<Phases>();
      p.j = &j;
      p.tag = std::string(n) + ":";
    }
    // Written as the last act of the build, so its place at the head of the list shows that no
    // awake ran during it.
    j.add("built");
  });
  std::vector<std::string> want{"built",         "first:awake",  "first:enable", "second:awake",
                                "second:enable", "third:awake",  "third:enable"};
  EXPECT_EQ(j.lines, want);
}

TEST(Frame, RemovalTakesEffectAtTheEndOfTheFrameAndReferencesThenReadNone) {
  Journal j;
  EngineFixture f;
  engine::Object* victim = nullptr;
  f.load([&](engine::Scene& s) {
    victim = &s.create("victim");
    // The component sits on the child, so its end shows that removing the parent takes the
    // children along.
    s.create("child", victim).add_component<Phases>().j = &j;
  });
  engine::Ref<engine::Object> ref(victim);
  engine::Ref<Phases> comp(victim->children()[0]->get_component<Phases>());
  f.frames(1);
  f.eng.scene().remove(*victim);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_NE(f.eng.scene().find("victim"), nullptr);
  j.lines.clear();
  f.frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_EQ(f.eng.scene().find("victim"), nullptr);
  EXPECT_EQ(f.eng.scene().find("child"), nullptr);
  EXPECT_TRUE(j.has("update")) << "a removed object still gets the rest of its last frame";
  // destroy comes after everything else the component wrote, the end-of-frame routine included.
  EXPECT_EQ(j.lines.back(), "destroy");
}

// Asks for scene B in the middle of a frame, then writes which scene is active, both right after
// asking and in late_update. Reading A both times shows that the request is only noted and the
// frame finishes in the old scene.
struct Loader : engine::ComponentOf<Loader> {
  Journal* j = nullptr;
  void update() override {
    engine::load_scene("B");
    j->add("asked in " + engine::active_scene_name());
  }
  void late_update() override { j->add("late in " + engine::active_scene_name()); }
};

TEST(Frame, SceneLoadTakesEffectAtTheEndOfTheFrameAndOldReferencesReadNone) {
  Journal j;
  EngineFixture f;
  engine::Object* old_obj = nullptr;
  f.eng.register_scene("B", [&](engine::Scene& s) { s.create("b"); });
  f.load([&](engine::Scene& s) {
    old_obj = &s.create("a");
    old_obj->add_component<Loader>().j = &j;
  }, "A");
  engine::Ref<engine::Object> ref(old_obj);
  f.eng.trace().set_capture(true);
  f.frames(1);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"asked in A", "late in A"}));
  EXPECT_EQ(f.eng.scene().name(), "B");
  EXPECT_FALSE(ref);
  ASSERT_FALSE(f.eng.trace().captured().empty());
  EXPECT_NE(f.eng.trace().captured().back().find("\"event\":\"scene\",\"name\":\"B\""),
            std::string::npos);
  EXPECT_DOUBLE_EQ(f.eng.time().scene_time(), 0);
}

TEST(Frame, InactiveObjectsAndDisabledComponentsGetNoCallbacks) {
  Journal j;
  EngineFixture f;
  engine::Object *parent = nullptr, *child = nullptr;
  Phases* own = nullptr;
  f.load([&](engine::Scene& s) {
    parent = &s.create("parent");
    child = &s.create("child", parent);
    auto& p = child->add_component<Phases>();
    p.j = &j;
    own = &s.create("own").add_component<Phases>();
    own->j = &j;
    own->tag = "own:";
  });
  f.frames(2);
  j.lines.clear();
  parent->set_active(false);
  own->set_enabled(false);
  // No frame ran in between, so both lines were written inside the calls. The child is stopped
  // through its parent, the other by its own switch.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"disable", "own:disable"}));
  EXPECT_FALSE(child->active_in_hierarchy());
  EXPECT_EQ(f.eng.scene().find("child"), nullptr) << "lookups by name skip inactive objects";
  j.lines.clear();
  f.frames(3);
  for (auto& l : j.lines)
    EXPECT_TRUE(l == "routine" || l == "end-of-frame" || l == "own:routine" ||
                l == "own:end-of-frame")
        << l << ": routines keep running, callbacks do not";
  parent->set_active(true);
  j.lines.clear();
  f.frames(1);
  EXPECT_TRUE(j.has("update"));
  // Switching the parent on reaches only its child; the other component stays disabled.
  EXPECT_FALSE(j.has("own:update"));
}

TEST(Frame, StartRunsOnceBeforeTheFirstActiveFrame) {
  Journal j;
  EngineFixture f;
  engine::Object* o = nullptr;
  f.load([&](engine::Scene& s) {
    o = &s.create("o");
    o->set_active(false);
    o->add_component<Phases>().j = &j;
  });
  f.frames(3);
  EXPECT_FALSE(j.has("start"));
  o->set_active(true);
  f.frames(3);
  int starts = 0;
  for (auto& l : j.lines) starts += l == "start";
  // Six frames have run, three of them active, yet start came once.
  EXPECT_EQ(starts, 1);
}
