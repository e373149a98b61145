// The match on frames of every landscape shape, and frames that change shape in the middle of
// a match (a window resized): what must stay in view, and the camera sized again.
#include "game_fixture.h"

using match_test::Game;
using engine::Vec2;
using engine::Vec3;

namespace {

namespace tw = tuning::world;

bool within(const engine::Rect& r, Vec2 frame) {
  const float slack = 0.5f;
  return r.x_min() >= -slack && r.y_min() >= -slack && r.x_max() <= frame.x + slack &&
         r.y_max() <= frame.y + slack;
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x_min() < b.x_max() && b.x_min() < a.x_max() && a.y_min() < b.y_max() &&
         b.y_min() < a.y_max();
}

std::string describe(Vec2 frame) {
  return std::to_string(int(frame.x)) + "x" + std::to_string(int(frame.y));
}

// Everything a player needs on a landscape frame, checked on the frame as it is now.
void expect_playable_view(Game& g, Vec2 frame) {
  SCOPED_TRACE(describe(frame));
  EXPECT_EQ(g.eng.screen_size(), frame);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  // Both goal mouths, from the turf to the crossbar, and a little of each net behind them.
  for (float x : {-tw::kGoalMouthX - 0.5f, tw::kGoalMouthX + 0.5f})
    for (float y : {tw::kFieldTop, tw::kCrossbarY}) {
      Vec3 vp = cam->world_to_viewport_point({x, y, 0});
      EXPECT_TRUE(vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1)
          << "goal corner " << x << ", " << y << " at " << vp.x << ", " << vp.y;
    }
  // Both characters, whole.
  for (const char* tag : {"PlayerHead", "EnemyHead"}) {
    engine::Object* o = g.eng.scene().find_with_tag(tag);
    ASSERT_NE(o, nullptr) << tag;
    Vec3 p = o->transform().position();
    for (Vec3 corner : {p + Vec3{-0.9f, -0.9f, 0}, p + Vec3{0.9f, 0.9f, 0}}) {
      Vec3 vp = cam->world_to_viewport_point(corner);
      EXPECT_TRUE(vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1) << tag;
    }
  }
  // The HUD, the pause control and every touch control lie on the frame, and apart.
  std::vector<std::pair<std::string, engine::Rect>> rects;
  for (const char* name : {"HudTop", "PauseButton", "JoystickArea", "ActionArea", "Jump", "Combo",
                           "HeadKick", "AirShoot", "Shoot"}) {
    engine::Object* o = g.eng.scene().find(name);
    ASSERT_NE(o, nullptr) << name;
    engine::Rect r = engine::screen_rect(*o);
    EXPECT_TRUE(within(r, frame)) << name << " at " << r.x << ", " << r.y << " size " << r.width
                                  << " x " << r.height;
    rects.push_back({name, r});
  }
  auto rect = [&](const char* name) {
    for (auto& [n, r] : rects)
      if (n == name) return r;
    return engine::Rect{};
  };
  EXPECT_FALSE(overlap(rect("HudTop"), rect("PauseButton")));
  EXPECT_FALSE(overlap(rect("JoystickArea"), rect("ActionArea")));
  for (const char* top : {"HudTop", "PauseButton"})
    for (const char* bottom : {"JoystickArea", "ActionArea"})
      EXPECT_FALSE(overlap(rect(top), rect(bottom))) << top << " and " << bottom;
  EXPECT_FALSE(g.shown("TurnDeviceCard"));
  EXPECT_FALSE(g.eng.held());
}

struct View {
  float size;
  Vec3 camera;
  float border_left, border_right;
};

View view_of(Game& g) {
  engine::Camera* cam = engine::Camera::main();
  return {cam->orthographic_size, cam->transform().position(),
          g.object("BorderLeft").transform().position().x,
          g.object("BorderRight").transform().position().x};
}

const Vec2 kLandscapes[] = {{2340, 1080}, {1920, 1080}, {1280, 800}, {1024, 768},
                            {1000, 800},  {1000, 1000}, {640, 360},  {3840, 2160}};

}  // namespace

TEST(Screen, EveryLandscapeFrameShowsBothGoalsBothCharactersTheHudAndTheControls) {
  // Each shape from the start of a match (one engine runs at a time)...
  for (Vec2 frame : kLandscapes) {
    Game fresh(frame);
    fresh.kick_off();
    expect_playable_view(fresh, frame);
  }
  // ...and each one reached by resizing during a match.
  Game resized({1920, 1080});
  resized.kick_off();
  for (Vec2 frame : kLandscapes) {
    resized.resize(frame);
    resized.frames(1);
    expect_playable_view(resized, frame);
  }
}

TEST(Screen, AResizeMidMatchSizesTheCameraAndPlacesTheBordersAsAMatchStartedAtThatSize) {
  // From the widest frame (whose camera is lowered) through the others and back, in both
  // directions: each step must leave nothing of the step before.
  std::vector<Vec2> steps(std::begin(kLandscapes), std::end(kLandscapes));
  steps.insert(steps.end(), std::rbegin(kLandscapes), std::rend(kLandscapes));
  std::vector<View> wanted;
  for (Vec2 frame : steps) {
    Game fresh(frame);
    fresh.load();
    fresh.frames(1);
    wanted.push_back(view_of(fresh));
  }
  Game g({2340, 1080});
  g.kick_off();
  for (size_t i = 0; i < steps.size(); ++i) {
    Vec2 frame = steps[i];
    SCOPED_TRACE(describe(frame));
    const View& want = wanted[i];
    g.resize(frame);
    g.frames(1);
    View got = view_of(g);
    EXPECT_FLOAT_EQ(got.size, want.size);
    EXPECT_FLOAT_EQ(got.camera.x, want.camera.x);
    EXPECT_FLOAT_EQ(got.camera.y, want.camera.y);
    EXPECT_FLOAT_EQ(got.camera.z, want.camera.z);
    EXPECT_FLOAT_EQ(got.border_left, want.border_left);
    EXPECT_FLOAT_EQ(got.border_right, want.border_right);
  }
  // One event a change of size (a step to the size the frame has already is none).
  size_t changes = 0;
  for (size_t i = 0; i < steps.size(); ++i)
    changes += steps[i] != (i == 0 ? Vec2{2340, 1080} : steps[i - 1]);
  EXPECT_EQ(g.count("resize"), changes);
}

