// The hit burst's sprite sheet (played once, then removed) and the hue sweep through a list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render.h"
#include "player/animated_atlas.h"
#include "player/change_material_hue.h"
#include "scenes/game_refs.h"
#include "show/show_fixture.h"

namespace {

// The Game scene's hit effect template, copied as the ball copies it.
struct HitBurst : ShowFixture {
  // Filled by build_show while the scene loads; its hit_template is what make_copy instantiates.
  GameRefs refs;
  // Tests false once the object has been removed from the scene, which is how the tests notice the
  // end of a burst.
  engine::Ref<engine::Object> copy;
  AnimatedAtlas* atlas = nullptr;

  HitBurst() {
    load([this](engine::Scene& s) { build_show(s, refs); });
  }
  // Sets the sheet size and speed on the new copy before any frame has run, so the first frame
  // already plays with them. `atlas` is a plain pointer into the copy: read it, or call
  // material(), only while `copy` still tests true.
  void make_copy(int tx, int ty, float fps) {
    engine::Object& o = eng.scene().instantiate(*refs.hit_template, {1, 2, -1},
                                                engine::Quat::euler(0, 180, 0));
    o.set_name("hitGfx");
    copy = o;
    atlas = o.get_component<AnimatedAtlas>();
    atlas->tileX = tx;
    atlas->tileY = ty;
    atlas->framesPerSecond = fps;
  }
  const engine::Material& material() const {
    return *atlas->HitEffectRenderer->drawn_material();
  }
};

TEST(HitBurst, FourByFourSheetPlaysRowByRowFromTheTopAndIsRemovedOnTheLastTile) {
  HitBurst h;
  ASSERT_NE(h.refs.hit_template, nullptr);
  h.make_copy(4, 4, 16);
  ASSERT_NE(h.atlas, nullptr);
  ASSERT_TRUE(h.atlas->HitEffectRenderer);
  EXPECT_TRUE(h.atlas->HitEffectRenderer->object().is_descendant_of(*h.copy))
      << "the copy animates its own picture, not the template's";
  // Before its first frame the burst already shows the first tile, not the whole sheet.
  EXPECT_EQ(h.material().texture_scale, (engine::Vec2{0.25f, 0.25f}));
  EXPECT_EQ(h.material().texture_offset, (engine::Vec2{0, 0.75f}));

  // Tile k at k/16 s: frames of 1/60 s reach tile 15 in frame 57 (0.95 s).
  for (int f = 1; f <= 56; ++f) {
    h.frames(1);
    ASSERT_TRUE(h.copy) << "frame " << f;
    // Integer division rounds down to the tile whose time has come: frame 56 gives 896 / 60 = 14,
    // and frame 57 would give 912 / 60 = 15, the last one.
    int tile = int(f * 16 / 60);
    ASSERT_EQ(h.atlas->index, tile) << "frame " << f;
    // The offset counts from the bottom of the sheet, so the top row sits at 0.75 and lower rows
    // subtract from it. Tile 6 is column 2, row 1: (0.5, 0.5).
    engine::Vec2 expected{float(tile % 4) * 0.25f, 0.75f - float(tile / 4) * 0.25f};
    ASSERT_NEAR(h.material().texture_offset.x, expected.x, 1e-6f);
    ASSERT_NEAR(h.material().texture_offset.y, expected.y, 1e-6f);
    ASSERT_EQ(h.material().texture_scale, (engine::Vec2{0.25f, 0.25f}));
  }
  EXPECT_EQ(h.atlas->index, 14);
  h.frames(1);
  EXPECT_FALSE(h.copy) << "removed in the first frame that shows the last tile";
  EXPECT_EQ(h.eng.scene().find("hitGfx"), nullptr);
}

TEST(HitBurst, OneByOneSheetIsRemovedInItsFirstFrame) {
  HitBurst h;
  // With a single tile, tile 0 is also the last tile, so the burst ends as soon as a frame runs.
  h.make_copy(1, 1, 16);
  ASSERT_TRUE(h.copy);
  h.frames(1);
  EXPECT_FALSE(h.copy);
}

TEST(HitBurst, ASlowFrameThatSkipsPastTheLastTileWrapsAndPlaysOn) {
  HitBurst h;
  h.make_copy(4, 4, 16);
  h.frames(50);  // tile 13
  ASSERT_EQ(h.atlas->index, 13);
  // Tile 15 is due only from 0.9375 s to 1 s. This frame jumps from 0.8333 s to 1.0333 s, so the
  // last tile is never seen and 16 wraps to 0.
  h.eng.set_next_frame_ticks(engine::Time::to_ticks(0.2));  // to 1.0333 s: 16.5 tiles
  h.frames(1);
  ASSERT_TRUE(h.copy);
  EXPECT_EQ(h.atlas->index, 0);
  // The second pass ends on tile 15 again: 31/16 s = 1.9375 s, the first frame at or past it.
  int frames = 0;
  // The cap of 120 frames turns a burst that never ends into a failed check instead of an endless
  // loop.
  while (h.copy && frames < 120) {
    h.frames(1);
    ++frames;
  }
  EXPECT_FALSE(h.copy);
  double removed_at = h.eng.time().scene_time();
  EXPECT_GE(removed_at, 31.0 / 16);
  EXPECT_LT(removed_at, 31.0 / 16 + 1.0 / 60);
}

TEST(HitBurst, PauseHoldsTheTile) {
  HitBurst h;
  h.make_copy(4, 4, 16);
  h.frames(20);
  int tile = h.atlas->index;
  h.eng.time().set_time_scale(0);
  // Unpaused, a burst at this speed is gone after 57 frames, so 100 frames would show a clock that
  // kept running.
  h.frames(100);
  EXPECT_TRUE(h.copy);
  EXPECT_EQ(h.atlas->index, tile);
}

// The hue sweep, sampled once a frame.
struct HueSweep : ShowFixture {
  engine::MaterialPtr mat = engine::make_material("m");
  ChangeMaterialHue* hue = nullptr;

  HueSweep(std::vector<float> hues, float timeout, float duration) {
    load([&](engine::Scene& s) {
      hue = &s.create("Hue").add_component<ChangeMaterialHue>();
      hue->mat = mat;
      for (float h : hues) hue->HsvHueValues.push_back({h, 1, 1});
      hue->changeTimeout = timeout;
      hue->changeDuration = duration;
    });
  }
  // The fallback lies far outside the hues used here, so a property that was never written cannot
  // pass for a real value.
  float value() const { return mat->get_float("_HueShift", -9999); }
};

// Lists whole numbers from `from` to `to`, both ends included, in either direction: run(299, 199)
// has 101 values. Whole floats of this size are exact, so the lists can be compared with plain
// equality.
std::vector<float> run(float from, float to) {
  std::vector<float> out;
  float step = to < from ? -1 : 1;
  for (float v = from; step < 0 ? v >= to : v <= to; v += step) out.push_back(v);
  return out;
}

TEST(HueSweep, GoesDownThePairsThenBackUpAndAgain) {
  // Sweeps start every 2 s (frame 120 k) and take 101 frames each, so they never overlap.
  HueSweep h({300, 200, 100}, 2, 1);
  EXPECT_FLOAT_EQ(h.value(), 300);  // entry 0 at creation
  // A sweep's first write is already one step away from its starting entry, and its last is one
  // step past the target: 300 to 200 writes 299 down to 199. The next sweep starts from the list
  // entry, not from the overshoot, hence the jump from 99 to 101 at the turn.
  const std::vector<std::vector<float>> sweeps = {
      run(299, 199), run(199, 99), run(101, 201), run(201, 301), run(299, 199)};
  int frame = 0;
  for (size_t k = 0; k < sweeps.size(); ++k) {
    SCOPED_TRACE(k);
    int starts = int(120 * (k + 1));
    float before = h.value();
    // Stops one frame short of the sweep's start. After the first sweep `frame` is 220 and the
    // second starts at 240, so 19 idle frames run here.
    h.frames(starts - 1 - frame);
    EXPECT_FLOAT_EQ(h.value(), before) << "nothing is written between sweeps";
    frame = starts - 1;
    std::vector<float> seen;
    for (size_t i = 0; i < sweeps[k].size(); ++i) {
      h.frames(1);
      ++frame;
      seen.push_back(h.value());
    }
    EXPECT_EQ(seen, sweeps[k]);
  }
}

// A larger changeDuration makes the sweep faster: at 1 the hue moves each frame, at 0.25 only each
// fourth frame.
TEST(HueSweep, DurationDividesTheStepWait) {
  struct Case {
    float duration;
    int frames_per_step;
  };
  for (Case c : {Case{1, 1}, Case{0.5f, 2}, Case{0.25f, 4}}) {
    SCOPED_TRACE(c.duration);
    HueSweep h({300, 200}, 1, c.duration);
    h.frames(60);
    EXPECT_FLOAT_EQ(h.value(), 299);
    h.frames(c.frames_per_step - 1);
    EXPECT_FLOAT_EQ(h.value(), 299);
    h.frames(1);
    EXPECT_FLOAT_EQ(h.value(), 298);
  }
}

TEST(HueSweep, PauseHoldsASweepAndItsTimeout) {
  HueSweep h({300, 200}, 1, 1);
  h.frames(70);
  float held = h.value();
  // The first step comes at frame 60 with 299, and ten more frames bring it to 289.
  ASSERT_FLOAT_EQ(held, 289);
  h.eng.time().set_time_scale(0);
  h.frames(300);
  EXPECT_FLOAT_EQ(h.value(), held);
  h.eng.time().set_time_scale(1);
  h.frames(1);
  EXPECT_FLOAT_EQ(h.value(), held - 1);
}

}  // namespace
