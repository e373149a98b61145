// Shapes and registration: colliders gathered from an object and its children, a collider added
// to a live body, scale, fixed colliders that are moved, inactive objects and copies.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace phys_test;
using engine::RigidBody;

namespace {

// Runs 150 steps (3 seconds) and gives the height of the object's origin. The world moves on with
// each call, so later calls in a test start from where the last one ended.
float resting_height(World& w, const std::string& name) {
  w.steps(150);
  return w.find(name).transform().position().y;
}

TEST(Shape, ABodyGathersTheCollidersOfItsChildren) {
  World w;
  w.load([](Scene& s) {
    floor(s);
    RigidBody& rb = ball(s, "Head", {0, 3, 0}, 0.5f);
    rb.set_freeze_rotation(true);
    // A shoe below the head: the character stands on it.
    Object& shoe = box(s, "Shoe", {}, {0.6f, 0.3f, 0.6f}, &rb.object());
    shoe.transform().set_local_position({0, -0.85f, 0});
  });
  // The shoe's underside is 0.85 + 0.15 = 1 below the head's centre. Were the shoe left out, the
  // head would rest on its own sphere at 0.5.
  EXPECT_NEAR(resting_height(w, "Head"), 0.85f + 0.15f, 0.03f);
  // The shoe has joined the head's body, and the floor, having no RigidBody, is not counted.
  EXPECT_EQ(w.eng.scene().physics().body_count(), 1);
}

TEST(Shape, AColliderAddedToALiveBodyRebuildsItsShape) {
  World w;
  w.load([](Scene& s) {
    floor(s);
    ball(s, "Ball", {0, 1, 0}, 0.3f);
  });
  EXPECT_NEAR(resting_height(w, "Ball"), 0.3f, 0.02f);
  Object& shell = w.eng.scene().create("Shell", &w.find("Ball"));
  // The ball lies at 0.3 when it gets this larger sphere, so the new shape starts 0.3 deep in the
  // floor and has to be pushed up to 0.6.
  shell.add_component<engine::SphereCollider>().radius = 0.6f;
  EXPECT_NEAR(resting_height(w, "Ball"), 0.6f, 0.02f);
  shell.set_active(false);
  w.steps(100);
  EXPECT_NEAR(resting_height(w, "Ball"), 0.3f, 0.02f) << "an inactive object's colliders are off";
  // A radius changed at run time takes effect at the next step.
  w.find("Ball").get_component<engine::SphereCollider>()->radius = 0.4f;
  // The radius is a plain field, so the resting body is woken by hand after the change.
  w.body("Ball").wake_up();
  EXPECT_NEAR(resting_height(w, "Ball"), 0.4f, 0.02f);
}

TEST(Shape, CollidersTakeTheWorldScale) {
  World w;
  w.load([](Scene& s) {
    floor(s);
    Object& holder = s.create("Holder");
    holder.transform().set_local_scale({2, 2, 2});
    ball(s, "Ball", {0, 1, 0}, 0.3f).object().set_parent(&holder);
  });
  // The radius of 0.3 times the holder's scale of 2.
  EXPECT_NEAR(resting_height(w, "Ball"), 0.6f, 0.02f);
}

TEST(Shape, AFixedColliderFollowsItsObjectAndIsOffWhileInactive) {
  World w;
  w.load([](Scene& s) {
    floor(s);
    box(s, "Ledge", {0, 2, 0}, {2, 0.2f, 1});
    ball(s, "Ball", {0, 3, 0}, 0.3f);
  });
  // The ledge's top is at 2 + 0.1 and the ball's radius is 0.3, which makes 2.4. With the ledge at
  // 1 the same sum gives 1.4.
  EXPECT_NEAR(resting_height(w, "Ball"), 2.4f, 0.02f);
  w.find("Ledge").transform().set_position({0, 1, 0});
  // The ball may have fallen asleep on the ledge, and a sleeping body would stay in the air when
  // its support moves away.
  w.body("Ball").wake_up();
  EXPECT_NEAR(resting_height(w, "Ball"), 1.4f, 0.02f);
  w.find("Ledge").set_active(false);
  w.body("Ball").wake_up();
  EXPECT_NEAR(resting_height(w, "Ball"), 0.3f, 0.02f);
}

TEST(Shape, CopiesOfATemplateAreBodiesOfTheirOwn) {
  World w;
  Object* tmpl = nullptr;
  w.load([&](Scene& s) {
    floor(s);
    tmpl = &s.create_template("BallTemplate");
    tmpl->add_component<engine::SphereCollider>().radius = 0.3f;
    tmpl->add_component<RigidBody>();
  });
  Scene& s = w.eng.scene();
  EXPECT_EQ(s.physics().body_count(), 0) << "a template takes no part";
  // The copies start 2 apart in x and at different heights, so they do not touch and each lands on
  // the floor alone.
  Object& one = s.instantiate(*tmpl, {-1, 2, 0}, {});
  Object& two = s.instantiate(*tmpl, {1, 4, 0}, {});
  // Counted before any step has run, so instantiate itself must register the bodies.
  EXPECT_EQ(s.physics().body_count(), 2) << "at once";
  w.steps(150);
  EXPECT_NEAR(one.transform().position().y, 0.3f, 0.02f);
  EXPECT_NEAR(two.transform().position().y, 0.3f, 0.02f);
  // Still two after the steps: no copy was registered twice and the template has not joined in.
  EXPECT_EQ(s.physics().body_count(), 2);
}

}  // namespace
