// The decorations: turning backgrounds, scrolling textures, beating objects and the borders at
// the edges of the camera's view.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "scenery/bg_anim.h"
#include "scenery/boarder_scaler.h"
#include "scenery/heart_beat_animation_effect.h"
#include "scenery/texture_scroller.h"
#include "show/show_fixture.h"

namespace {

// Signed turn about z in degrees, in (-180, 180].
float turn_z(const engine::Object& o) {
  float z = o.transform().local_euler_angles().z;
  return z > 180 ? z - 360 : z;
}

TEST(BgAnim, TurnsAtItsSpeedEitherWayAndNotAtAllAtZero) {
  struct Case {
    float speed;
    int frames;
    float expected;  // degrees
  };
  const Case cases[] = {
      {30, 60, 30},     // a second at 30 degrees a second
      {-30, 60, -30},   // the other way
      {0, 300, 0},      // the first turn is 0 and the wait is endless
      {0.5f, 120, 0.5f},  // slower than its speed: each turn waits two frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    ShowFixture f;
    engine::Object* o = nullptr;
    BG_Anim* anim = nullptr;
    f.load([&](engine::Scene& s) {
      o = &s.create("Rays");
      anim = &o->add_component<BG_Anim>();
      anim->speed = c.speed;
    });
    f.frames(c.frames);
    EXPECT_NEAR(turn_z(*o), c.expected, 1e-3f);
    EXPECT_EQ(anim->running_routines("rotate"), 1);
  }
}

TEST(BgAnim, PauseHoldsTheTurn) {
  ShowFixture f;
  engine::Object* o = nullptr;
  f.load([&](engine::Scene& s) {
    o = &s.create("Rays");
    o->add_component<BG_Anim>().speed = 90;
  });
  f.frames(30);
  float held = turn_z(*o);
  f.eng.time().set_time_scale(0);
  f.frames(60);
  EXPECT_FLOAT_EQ(turn_z(*o), held);
  f.eng.time().set_time_scale(1);
  f.frames(30);
  EXPECT_NEAR(turn_z(*o), 90, 1e-3f);
}

TEST(TextureScroller, ScrollsSidewaysAtItsRateAndStandsStillWithoutTime) {
  struct Case {
    float coef, time_scale, expected;  // offset after one second of frames
  };
  for (Case c : {Case{1, 1, 0.04f}, Case{2.5f, 1, 0.1f}, Case{0, 1, 0}, Case{1, 0, 0}}) {
    SCOPED_TRACE(c.coef);
    SCOPED_TRACE(c.time_scale);
    ShowFixture f;
    engine::Renderer* r = nullptr;
    f.load([&](engine::Scene& s) {
      engine::Object& o = s.create("Clouds");
      r = &o.add_component<engine::Renderer>();
      r->shared_material = engine::make_material("clouds");
      r->shared_material->texture_offset = {0.3f, 0.7f};
      o.add_component<TextureScroller>().coef = c.coef;
    });
    f.eng.time().set_time_scale(c.time_scale);
    f.frames(60);
    EXPECT_NEAR(r->drawn_material()->texture_offset.x, c.expected, 1e-5f);
    EXPECT_FLOAT_EQ(r->drawn_material()->texture_offset.y, 0);
    EXPECT_FLOAT_EQ(r->shared_material->texture_offset.x, 0.3f) << "the shared one is untouched";
  }
}

struct Beat : ShowFixture {
  engine::Object* o = nullptr;
  HeartBeatAnimationEffect* beat = nullptr;
  Beat(float intensity, float speed) {
    load([&](engine::Scene& s) {
      o = &s.create("Logo");
      o->transform().set_local_scale({2, 3, 0.5f});
      beat = &o->add_component<HeartBeatAnimationEffect>();
      beat->intensity = intensity;
      beat->animSpeed = speed;
    });
  }
  engine::Vec3 scale() const { return o->transform().local_scale(); }
};

TEST(HeartBeat, BeatsToIntensityAndBackOverAndOver) {
  struct Case {
    float intensity;
  };
  for (Case c : {Case{1.2f}, Case{0.8f}}) {
    SCOPED_TRACE(c.intensity);
    Beat b(c.intensity, 1);
    const float top_x = 2 * c.intensity, top_y = 3 * c.intensity;
    int tops = 0, rests = 0;
    bool at_top = false;
    float lo = 10, hi = 0;
    for (int f = 0; f < 6 * 60; ++f) {
      b.frames(1);
      engine::Vec3 l = b.scale();
      ASSERT_FLOAT_EQ(l.z, 0.5f) << "a beat never changes z";
      lo = std::min(lo, l.x);
      hi = std::max(hi, l.x);
      if (l.x == top_x && l.y == top_y && !at_top) {
        ++tops;
        at_top = true;
      }
      if (l.x == 2 && l.y == 3 && at_top) {
        ++rests;
        at_top = false;
      }
    }
    // A beat is 0.3 + 0.4 + 0.5 + 0.01 s and a frame or so per phase: four in six seconds.
    EXPECT_GE(tops, 4);
    EXPECT_GE(rests, 4);
    EXPECT_FLOAT_EQ(lo, std::min(2.0f, top_x));
    EXPECT_FLOAT_EQ(hi, std::max(2.0f, top_x));
  }
}

TEST(HeartBeat, FirstSwellWaitsAndTakesAboutAFifthOfASecondPerHalf) {
  Beat b(1.2f, 1);
  b.frames(18);  // 0.3 s: the wait before the swell
  EXPECT_TRUE(near(b.scale(), {2, 3, 0.5f}, 0));
  int top_frame = 0;
  for (int f = 19; f < 80 && !top_frame; ++f) {
    b.frames(1);
    if (b.scale().x == 2.4f) top_frame = f;
  }
  // The swell advances 2.5 a second: the top comes 0.4 s after it starts.
  EXPECT_GE(top_frame, 18 + 24);
  EXPECT_LE(top_frame, 18 + 25);
}

TEST(HeartBeat, IntensityOneChangesNothingVisibleButKeepsBeating) {
  Beat b(1, 1);
  // Between two beats there is one frame with none under way (the next starts in the frame
  // after the last one ends); a beat that stopped for good would leave none at all.
  int gaps = 0, run_of_gaps = 0;
  for (int f = 0; f < 10 * 60; ++f) {
    b.frames(1);
    ASSERT_TRUE(near(b.scale(), {2, 3, 0.5f}, 1e-6f));
    if (b.eng.scene().scheduler().size() == 0) {
      ++gaps;
      ASSERT_LT(++run_of_gaps, 2) << "frame " << f;
    } else {
      run_of_gaps = 0;
    }
  }
  EXPECT_GE(gaps, 6) << "a beat ends and the next starts, about every 1.3 s";
}

TEST(HeartBeat, SpeedZeroNeverLeavesTheFirstSwell) {
  Beat b(1.2f, 0);
  for (int f = 0; f < 10 * 60; ++f) {
    b.frames(1);
    ASSERT_TRUE(near(b.scale(), {2, 3, 0.5f}, 0));
  }
  EXPECT_EQ(b.eng.scene().scheduler().size(), 1u) << "the one beat is stuck, no new one starts";
}

TEST(HeartBeat, PauseFreezesTheBeat) {
  Beat b(1.2f, 1);
  b.frames(30);
  engine::Vec3 held = b.scale();
  ASSERT_GT(held.x, 2);
  b.eng.time().set_time_scale(0);
  b.frames(90);
  EXPECT_TRUE(near(b.scale(), held, 0));
}

TEST(BoarderScaler, BordersSitAtTheViewsEdgesForEveryAspect) {
  struct Case {
    engine::Vec2 screen;
    float size;
    engine::Vec3 camera;
  };
  const Case cases[] = {
      {{1920, 1080}, 6.4f, {0, 0, -10}},
      {{1024, 768}, 7.5f, {0, 0, -10}},
      {{2400, 1080}, 5.5f, {0, -0.28f, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    engine::NullPlatform platform(c.screen);
    ShowFixture f({}, &platform);
    engine::Object *left = nullptr, *right = nullptr;
    f.load([&](engine::Scene& s) {
      engine::Object& cam = s.create("Main Camera");
      cam.set_tag("MainCamera");
      cam.transform().set_position(c.camera);
      cam.add_component<engine::Camera>().orthographic_size = c.size;
      left = &s.create("BorderLeft");
      right = &s.create("BorderRight");
      left->transform().set_position({-3, 7, 4});
      auto& b = s.create("Borders").add_component<BoarderScaler>();
      b.borderLeft = left;
      b.borderRight = right;
    });
    f.frames(1);  // before the first frame's update
    float half_width = c.size * c.screen.x / c.screen.y;
    EXPECT_TRUE(near(left->transform().position(), {-half_width, 2.14f, -1}, 1e-4f));
    EXPECT_TRUE(near(right->transform().position(), {half_width, 2.14f, -1}, 1e-4f));
  }
}

}  // namespace
