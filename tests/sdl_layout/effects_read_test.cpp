// The match's effects and its movement area as they are seen, on every arena: the super combo's
// fire, the hit burst and the movement area must stand out from whatever lies behind them (sky,
// stands, sea, snow, sand), and the hue sweep of the bursts must show as a change of colour.
// Each is drawn over the real scene in the real backend and compared with the same frame
// without it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "art/catalog.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "match/match_options.h"
#include "player/animated_atlas.h"
#include "scenes/game_tuning.h"
#include "sdl_layout/screen.h"

namespace {

// Pixels that differ between two frames by more than `by` (RGB distance, 0 to 441).
int changed(const engine::Image& a, const engine::Image& b, double by) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const engine::Rgba &p = a.pixels[i], &q = b.pixels[i];
    double dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b;
    n += std::sqrt(dr * dr + dg * dg + db * db) > by;
  }
  return n;
}

// Pixels a world length covers on the screen, squared: the area of a unit square.
double unit_area() {
  engine::Camera* cam = engine::Camera::main();
  double px = cam->pixel_size().y / (2 * cam->orthographic_size);
  return px * px;
}

// A match on arena `arena` under way.
struct Arena {
  Screen s;
  explicit Arena(int arena, ScreenSize size = {2340, 1080})
      : s(size, {{"Tutorial", 1}, {keys::FieldIndex, arena}}) {
    s.start_match();
    GameController& gc = *s.scene().find_component<GameController>();
    for (int i = 0; i < 6 * 60 && !gc.gameReady; ++i) s.frames(1);
    EXPECT_TRUE(gc.gameReady);
  }
  // Both characters out of the way, by their goals.
  void clear_the_middle() {
    s.get("Player").transform().set_position({-7.5f, -0.7f, 0});
    s.get("Bot").transform().set_position({7.5f, -0.7f, 0});
  }
  // The ball held in the air and carried along a line, as a combo shot flies.
  engine::Object& carry_ball(engine::Vec2 from, engine::Vec2 to, int frames) {
    engine::Object& ball = s.get("Ball");
    auto* body = ball.get_component<engine::RigidBody>();
    body->set_use_gravity(false);
    body->set_kinematic(true);
    for (int i = 0; i <= frames; ++i) {
      float t = float(i) / float(frames);
      engine::Vec2 p = from + (to - from) * t;
      body->transform().set_position({p.x, p.y, 0});
      clear_the_middle();
      s.frames(1);
    }
    return ball;
  }
};

// A hit burst as the ball leaves it on a head, `frames` frames after it appeared.
engine::Object& burst(Arena& m, engine::Vec2 at, int frames) {
  engine::Object& tmpl = *m.s.scene().find_component<BallController>()->hitEffect;
  engine::Object& o =
      m.s.scene().instantiate(tmpl, {at.x, at.y, -1}, engine::Quat::euler(0, 180, 0));
  m.s.frames(frames);
  return o;
}

const char* arena_name(int a) { return art::arenas()[size_t(a)].name.c_str(); }

TEST(EffectsRead, TheComboFireStandsOutOnEveryArenaInEveryAvatarsColour) {
  for (int a = 0; a < int(art::arenas().size()); ++a) {
    Arena m(a);
    engine::Object& fire = m.s.get("BallFire");
    engine::Material& flames = *fire.get_component<engine::ParticleEffect>()->material;
    const double ball_area = 3.14159 * 0.4 * 0.4 * unit_area();
    for (const art::AvatarArt& who : art::avatars()) {
      flames.set_float("_HueShift", who.fire_hue);
      // High over the pitch (against the sky or the stands) and low, in front of the backdrop.
      for (float y : {3.2f, 0.6f}) {
        fire.set_active(true);
        m.carry_ball({3, y}, {-1, y}, 24);
        engine::Image with = m.s.draw();
        m.s.shot("fire_" + std::to_string(a) + "_" + who.name + (y > 2 ? "_high" : "_low"));
        fire.set_active(false);
        engine::Image without = m.s.draw();
        // The flames stream back over about two units behind the ball: much of that must
        // change clearly, not just tint what lies behind. Against the sky (where pale puffs
        // were lost) the whole stream stands out; low down, before trees, sea and stands, a
        // flame in the backdrop's own colour still shows by its rim and core.
        double strong = changed(with, without, 110) / ball_area;
        std::printf("fire %s %s y %.1f: %.2f ball areas\n", arena_name(a), who.name.c_str(), y,
                    strong);
        EXPECT_GT(strong, y > 2 ? 2.5 : 1.5)
            << arena_name(a) << ", " << who.name << "'s fire at y " << y;
      }
    }
  }
}

TEST(EffectsRead, TheHitBurstStandsOutAndItsHueSweepShowsOnEveryArena) {
  for (int a = 0; a < int(art::arenas().size()); ++a) {
    Arena m(a);
    // Where heads meet the ball: low over the pitch, and up in the air.
    for (engine::Vec2 at : {engine::Vec2{-2, 0.2f}, engine::Vec2{2, 2.6f}}) {
      m.clear_the_middle();
      const std::string where = std::string(arena_name(a)) + " at " + std::to_string(at.y);
      // At the height of the burst (its fourth tile), beside the same frame without it, and
      // with its hue swept either way (the drawing reads the hue from the copy's own material).
      engine::Object& b = burst(m, at, 7);
      AnimatedAtlas& atlas = *b.get_component<AnimatedAtlas>();
      ASSERT_EQ(atlas.index, 3) << where;
      engine::Material& own = atlas.HitEffectRenderer->material();
      engine::Image shown = m.s.draw();
      m.s.shot("burst_" + std::to_string(a) + (at.y > 1 ? "_high" : "_low"));
      own.set_float("_HueShift", std::begin(tuning::show::kHitHues)[0]);
      engine::Image warm = m.s.draw();
      own.set_float("_HueShift", std::end(tuning::show::kHitHues)[-1]);
      engine::Image cool = m.s.draw();
      b.set_active(false);
      engine::Image without = m.s.draw();
      m.s.scene().remove(b);
      const double quad = tuning::show::kHitQuad.x * tuning::show::kHitQuad.y * unit_area();
      double strong = changed(shown, without, 110) / quad;
      double swept = changed(warm, cool, 60) / quad;
      std::printf("burst %s: %.2f of its square, hue sweep %.2f\n", where.c_str(), strong, swept);
      EXPECT_GT(strong, 0.2) << where << ": the burst does not stand out";
      EXPECT_GT(swept, 0.12) << where << ": the hue sweep does not show";
    }
  }
}

TEST(EffectsRead, TheMovementAreaStandsOutOnEveryArena) {
  for (int a = 0; a < int(art::arenas().size()); ++a) {
    Arena m(a);
    engine::Object& pad = m.s.get("JoystickPad");
    engine::Rect r = engine::screen_rect(pad);
    engine::Image with = m.s.draw();
    pad.set_active(false);
    engine::Image without = m.s.draw();
    pad.set_active(true);
    // A little pitch of its own laid on the ground: on green grass its rim and darker inset
    // carry it, on sand and snow all of it.
    double share = changed(with, without, 60) / double(r.width * r.height);
    std::printf("movement area %s: %.2f of it\n", arena_name(a), share);
    EXPECT_GT(share, 0.35) << arena_name(a) << ": the movement area fades into the ground";
  }
}

}  // namespace
