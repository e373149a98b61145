// Trigger volumes decided by plain geometry where the answer is clear (events.cpp): for every
// kind of volume and body the game has, placed all around each other (close to touching most
// of all), the world reports an overlap exactly when Bullet's own test finds the two
// interpenetrating.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/internal.h"
#include "physics_fixture.h"

using namespace phys_test;
using engine::RigidBody;

namespace {

// Whether Bullet's test finds the volume and the body interpenetrating where they stand now.
struct Penetrating : btCollisionWorld::ContactResultCallback {
  bool found = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < 0) found = true;
    return 0;
  }
};

bool bullet_says(World& w, Object& volume_obj, RigidBody& body) {
  auto& state = w.eng.scene().physics().impl();
  for (auto& c : state.colliders) {
    if (c->obj != &volume_obj) continue;
    Penetrating p;
    state.world->contactPairTest(c->solo.get(), body.impl()->rb.get(), p);
    return p.found;
  }
  ADD_FAILURE() << "no volume " << volume_obj.name();
  return false;
}

enum class VolumeKind { Box, Capsule, ThinBox };
enum class BodyKind { Ball, Block, HeadAndShoe };

Object& make_volume(Scene& s, VolumeKind kind, float turn) {
  Object& o = s.create("Volume");
  o.transform().set_position({0, 5, 0});
  o.transform().set_rotation(engine::Quat::euler(0, 0, turn));
  switch (kind) {
    case VolumeKind::Box: {
      auto& b = o.add_component<engine::BoxCollider>();
      b.size = {1.2f, 0.8f, 1};
      b.is_trigger = true;
      break;
    }
    case VolumeKind::ThinBox: {  // a margin thinner than the usual one
      auto& b = o.add_component<engine::BoxCollider>();
      b.size = {1.5f, 0.05f, 1};
      b.is_trigger = true;
      break;
    }
    case VolumeKind::Capsule: {
      auto& c = o.add_component<engine::CapsuleCollider>();
      c.radius = 0.3f;
      c.height = 1.6f;
      c.is_trigger = true;
      break;
    }
  }
  return o;
}

RigidBody& make_body(Scene& s, BodyKind kind, Vec3 at, float turn) {
  Object& o = s.create("Body");
  o.transform().set_position(at);
  o.transform().set_rotation(engine::Quat::euler(0, 0, turn));
  switch (kind) {
    case BodyKind::Ball: o.add_component<engine::SphereCollider>().radius = 0.3f; break;
    case BodyKind::Block: o.add_component<engine::BoxCollider>().size = {0.6f, 0.4f, 1}; break;
    case BodyKind::HeadAndShoe: {
      o.add_component<engine::SphereCollider>().radius = 0.5f;
      Object& shoe = s.create("Shoe", &o);
      shoe.transform().set_local_position({0.3f, -0.6f, 0});
      shoe.add_component<engine::BoxCollider>().size = {0.5f, 0.2f, 0.4f};
      break;
    }
  }
  auto& rb = o.add_component<RigidBody>();
  rb.set_use_gravity(false);
  rb.set_kinematic(true);
  return rb;
}

TEST(VolumeGeometry, AnOverlapIsReportedExactlyWhereBulletFindsOne) {
  const VolumeKind volumes[] = {VolumeKind::Box, VolumeKind::Capsule, VolumeKind::ThinBox};
  const BodyKind bodies[] = {BodyKind::Ball, BodyKind::Block, BodyKind::HeadAndShoe};
  const float turns[] = {0, 30, 90};
  int reported = 0, placements = 0;
  for (VolumeKind v : volumes) {
    for (BodyKind b : bodies) {
      for (float turn : turns) {
        // Around the volume on rays in 16 directions, at distances that cross its surface in
        // small steps (a few of them within rounding of touching).
        for (int dir = 0; dir < 16; ++dir) {
          const float a = float(dir) * 22.5f * 3.14159265f / 180;
          for (float r = 0.2f; r < 1.8f; r += 0.0625f) {
            SCOPED_TRACE(testing::Message() << "volume " << int(v) << " body " << int(b)
                                            << " turn " << turn << " dir " << dir << " r " << r);
            World w;
            Journal j;
            w.load([&](Scene& s) {
              listen(make_volume(s, v, turn), j);
              make_body(s, b, {r * std::cos(a), 5 + r * std::sin(a), 0}, turn * 0.5f);
            });
            w.steps(1);
            const bool entered = j.count("Volume: in Body") + j.count("Volume: in Shoe") > 0;
            EXPECT_EQ(entered, bullet_says(w, w.find("Volume"), w.body("Body")));
            reported += entered;
            ++placements;
          }
        }
      }
    }
  }
  // Both answers came up often.
  EXPECT_GT(reported, placements / 5);
  EXPECT_LT(reported, placements * 4 / 5);
}

}  // namespace
