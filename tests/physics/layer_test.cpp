// The layer matrix: a body's layer decides what it collides with, and a change of layer (or of
// the matrix) takes effect at the next step.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace phys_test;
using engine::RigidBody;

namespace {

TEST(Layer, ChangingALayerStartsAndStopsCollisions) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    listen(floor(s), j);
    RigidBody& rb = ball(s, "Ball", {0, 2, 0});
    rb.object().set_layer(8);
    s.physics().set_layer_collision(8, 0, false);
    rb.set_use_gravity(false);
  });
  RigidBody& rb = w.body("Ball");
  Object& o = w.find("Ball");
  // Layer 8 passes through the floor.
  rb.set_velocity({0, -5, 0});
  w.steps(40);
  EXPECT_LT(o.transform().position().y, -1.5f);
  EXPECT_EQ(j.lines.size(), 0u);

  // On layer 0 it stops on the floor, from below as from above.
  o.transform().set_position({0, 2, 0});
  o.set_layer(0);
  rb.set_velocity({0, -5, 0});
  w.steps(30);
  EXPECT_NEAR(o.transform().position().y, 0.3f, 0.05f);
  EXPECT_EQ(j.count("Floor: hit Ball"), 1);

  // Back on layer 8 while resting on the floor: it falls through.
  o.set_layer(8);
  rb.set_use_gravity(true);
  w.steps(30);
  EXPECT_LT(o.transform().position().y, -0.5f);
  EXPECT_EQ(j.lines.size(), 1u);
}

TEST(Layer, ALayerChangeThatKeepsTheTouchBeginsNoNewOne) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    floor(s);
    listen(ball(s, "Ball", {0, 0.3f, 0}).object(), j);
  });
  w.steps(200);
  ASSERT_TRUE(w.body("Ball").is_sleeping());
  w.find("Ball").set_layer(3);
  w.steps(5);
  w.find("Ball").set_layer(0);
  w.steps(5);
  EXPECT_EQ(j.count("Ball: hit Floor"), 1);
  EXPECT_NEAR(w.find("Ball").transform().position().y, 0.3f, 0.01f);
}

// The held ball: layer 8, kinematic, then released. Its layer holds through the switches.
TEST(Layer, ABodyKeepsItsLayerThroughKinematicSwitches) {
  World w;
  w.load([&](Scene& s) {
    floor(s);
    RigidBody& rb = ball(s, "Ball", {0, 1, 0});
    rb.object().set_layer(8);
    rb.set_kinematic(true);
    s.physics().set_layer_collision(8, 0, false);
  });
  w.steps(5);
  w.body("Ball").set_kinematic(false);
  w.steps(5);
  w.body("Ball").set_kinematic(true);
  w.body("Ball").set_kinematic(false);
  w.steps(40);
  EXPECT_LT(w.find("Ball").transform().position().y, -1) << "layer 8 still passes the floor";
}

TEST(Layer, AChangeOfTheMatrixReachesBodiesAlreadyInTheWorld) {
  World w;
  w.load([&](Scene& s) {
    floor(s);
    ball(s, "Ball", {0, 0.3f, 0});
  });
  w.steps(30);
  EXPECT_NEAR(w.find("Ball").transform().position().y, 0.3f, 0.02f);
  w.eng.scene().physics().set_layer_collision(0, 0, false);
  EXPECT_FALSE(w.eng.scene().physics().layers_collide(0, 0));
  w.steps(30);
  EXPECT_LT(w.find("Ball").transform().position().y, -0.5f);
}

}  // namespace
