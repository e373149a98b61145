// Rigid-body physics on Bullet, in the x-y plane: bodies move in x and y and turn about z only,
// and everything that moves keeps z = 0.
//
// Bodies and colliders are components. A RigidBody gathers the colliders on its object and on
// its children (that have no body of their own) into one shape. Colliders with no body above
// them are static. A collider marked is_trigger is a volume: it reports enter and leave but
// does not push; a trigger under a moving body moves with it.
//
// The world steps with a fixed length (Time::fixed_delta_time, 0.02 s unless set). Objects
// placed directly (walking, placing the ball) are moved to their new place before the next
// step; that raises no contact or trigger event of its own. Contact and trigger callbacks are
// delivered after the step, in a stable order, never from inside Bullet; a callback may remove
// objects or switch bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Scene;
class Object;
class RigidBody;
class Collider;
class HingeJoint;

enum class ForceMode : uint8_t {
  Force,    // acts during the next physics step: dv = F * step / m (several add up)
  Impulse,  // changes momentum at once: dv = J / m
};

enum class Combine : uint8_t { Average, Minimum, Maximum, Multiply };

// Surface of a collider. Friction and bounciness of two touching colliders combine by the
// larger of their two combine modes (Average < Minimum < Multiply < Maximum), so a bouncy ball
// bounces off a plain floor.
struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0;
  Combine friction_combine = Combine::Average;
  Combine bounce_combine = Combine::Average;
};
using PhysicMaterialPtr = std::shared_ptr<const PhysicMaterial>;

class Collider : public Component {
 public:
  bool is_trigger = false;
  Vec3 center{0, 0, 0};  // in the collider object's local space
  PhysicMaterialPtr material;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  Vec3 size{1, 1, 1};
};

// A capsule along the object's local y axis: `height` end to end, including the caps.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2;
};

class RigidBody : public ComponentOf<RigidBody> {
 public:
  RigidBody() = default;
  RigidBody(const RigidBody& o);
  ~RigidBody() override;

  // Scene set-up values (read when the body is made; setters below change a live body).
  float mass() const { return mass_; }
  void set_mass(float m);
  float drag() const { return drag_; }
  void set_drag(float d);
  float angular_drag() const { return angular_drag_; }
  void set_angular_drag(float d);
  // Locks turning (characters stay upright unless turned directly).
  bool freeze_rotation() const { return freeze_rotation_; }
  void set_freeze_rotation(bool on);
  // Swept collision, so that a fast body never passes through a thin one: a sphere about the
  // body's origin is swept along each fast move and the body stops where it hits. The sphere is
  // 0.8 of the body's thinnest part unless given: a body whose parts lie off its origin (a head
  // over a shoe) needs one that reaches most of the way to its lowest and outermost points.
  bool continuous() const { return continuous_; }
  void set_continuous(bool on);
  float swept_radius() const { return swept_radius_; }
  void set_swept_radius(float r);
  // Speed cap in units a second (0: none): in each step, once the contacts are solved and before
  // the body moves, and again after the step, a faster body is slowed to it, its direction kept,
  // whatever flung it (a push, a squeeze between two bodies, a bounce off a body that was
  // walked into it). The one exception is a step for which a continuous force was added
  // (ForceMode::Force: a strike): that push is the body's for the step.
  float max_speed() const { return max_speed_; }
  void set_max_speed(float v);
  // A box the origin is held in (none unless set): after each step a body past one of its sides
  // is put back on it and loses its speed outwards, before anything reads where the step left it.
  // A push in the step itself (a body landing on another by a wall, a ball squeezed between a head
  // and the ceiling) can carry a body past the walls' faces.
  bool has_limits() const { return limits_lo_.x <= limits_hi_.x; }
  Vec2 limits_lo() const { return limits_lo_; }
  Vec2 limits_hi() const { return limits_hi_; }
  void set_limits(Vec2 lo, Vec2 hi);
  void clear_limits();

  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);
  // A kinematic body moves only when placed; it pushes dynamic bodies and is not pushed. A move
  // of more than half a unit in one step is a jump: what it lands on is pushed out, but not given
  // the speed of the move. Switching either way stops the body where its object is.
  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool on);
  // Off: every placement of the kinematic body is a jump, however short, so what is in its way
  // is only shoved aside, never flung with the speed of the move (and the body reads no speed).
  bool pushes_at_speed() const { return pushes_at_speed_; }
  void set_pushes_at_speed(bool on) { pushes_at_speed_ = on; }

  // A body that touches something reads exactly zero along x or y when it moves slower than
  // 0.0001 units a second that way (a ball lying or rolling on the ground: y is 0).
  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const;
  void set_angular_velocity(Vec3 w);

  // Both wake a sleeping body.
  void add_force(Vec3 f, ForceMode mode = ForceMode::Force);
  void sleep();
  void wake_up();
  bool is_sleeping() const;
  // Whether something (the ground, another body) held it up from below in the last physics
  // step: it stands or lies on it.
  bool is_supported() const;
  // Below this speed (units a second), with the rim of its shape turning slower than that too,
  // for 2 seconds, the body falls asleep; asleep, its velocity reads exactly zero. Placing a
  // body wakes it.
  float sleep_threshold() const { return sleep_threshold_; }
  void set_sleep_threshold(float v);

  // Implementation state, owned by the physics world.
  struct Impl;
  Impl* impl() const { return impl_.get(); }

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  float mass_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  float sleep_threshold_ = 0.005f;
  bool freeze_rotation_ = false;
  bool continuous_ = false;
  float swept_radius_ = 0;
  float max_speed_ = 0;
  Vec2 limits_lo_{1, 1}, limits_hi_{-1, -1};  // none while lo > hi
  bool pushes_at_speed_ = true;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  std::shared_ptr<Impl> impl_;
};

struct JointSpring {
  float spring = 0;           // stiffness: angular acceleration per degree away from the target
  float damper = 0;           // damping: per degree a second of turn speed
  float target_position = 0;  // degrees about the joint's axis
};

// Turns its object about its local z axis toward a target angle on a damped spring, relative to
// the object's resting local rotation. The object follows its parent otherwise (a face on a
// head). The spring is integrated at each physics step.
class HingeJoint : public ComponentOf<HingeJoint> {
 public:
  bool use_spring = true;
  float min_angle = -90, max_angle = 90;

  JointSpring spring() const { return spring_; }
  void set_spring(JointSpring s) { spring_ = s; }
  // The current angle in degrees and turn speed in degrees a second.
  float angle() const { return angle_; }
  float angular_speed() const { return speed_; }

  void awake() override;
  void fixed_update() override;

 private:
  JointSpring spring_{};
  float angle_ = 0;
  float speed_ = 0;
  Quat rest_{};
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  PhysicsWorld(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  Vec3 gravity() const { return gravity_; }
  void set_gravity(Vec3 g);

  // Layer collision matrix (0..31); every pair collides until told otherwise.
  void set_layer_collision(int a, int b, bool collide);
  bool layers_collide(int a, int b) const;

  // One fixed step of `seconds`, then the contact and trigger callbacks.
  void step(float seconds);

  int body_count() const;
  uint64_t steps() const { return steps_; }

  // Registration, called by the components.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Scene& scene_;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t layer_mask_[32];
  uint64_t steps_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
