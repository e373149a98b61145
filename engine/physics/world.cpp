// Placeholder physics: compiles and steps nothing. Replaced by the Bullet world.
#include "engine/physics.h"

#include "engine/engine.h"

namespace engine {

struct PhysicsWorld::Impl {};
struct RigidBody::Impl {
  Vec3 velocity, angular_velocity;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
  for (auto& m : layer_mask_) m = 0xffffffffu;
}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::set_gravity(Vec3 g) { gravity_ = g; }
void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (collide) {
    layer_mask_[a] |= 1u << b;
    layer_mask_[b] |= 1u << a;
  } else {
    layer_mask_[a] &= ~(1u << b);
    layer_mask_[b] &= ~(1u << a);
  }
}
bool PhysicsWorld::layers_collide(int a, int b) const { return layer_mask_[a] & (1u << b); }
void PhysicsWorld::step(float) { ++steps_; }
int PhysicsWorld::body_count() const { return 0; }

void Collider::on_enable() {}
void Collider::on_disable() {}
void Collider::on_destroy() {}

RigidBody::RigidBody(const RigidBody& o)
    : ComponentOf(o), mass_(o.mass_), drag_(o.drag_), angular_drag_(o.angular_drag_),
      sleep_threshold_(o.sleep_threshold_), freeze_rotation_(o.freeze_rotation_),
      continuous_(o.continuous_), use_gravity_(o.use_gravity_), kinematic_(o.kinematic_) {}
RigidBody::~RigidBody() = default;
void RigidBody::set_mass(float m) { mass_ = m; }
void RigidBody::set_drag(float d) { drag_ = d; }
void RigidBody::set_angular_drag(float d) { angular_drag_ = d; }
void RigidBody::set_freeze_rotation(bool on) { freeze_rotation_ = on; }
void RigidBody::set_continuous(bool on) { continuous_ = on; }
void RigidBody::set_use_gravity(bool on) { use_gravity_ = on; }
void RigidBody::set_kinematic(bool on) { kinematic_ = on; }
Vec3 RigidBody::velocity() const { return impl_ ? impl_->velocity : Vec3{}; }
void RigidBody::set_velocity(Vec3 v) { if (impl_) impl_->velocity = v; }
Vec3 RigidBody::angular_velocity() const { return impl_ ? impl_->angular_velocity : Vec3{}; }
void RigidBody::set_angular_velocity(Vec3 w) { if (impl_) impl_->angular_velocity = w; }
void RigidBody::add_force(Vec3, ForceMode) {}
void RigidBody::sleep() {}
void RigidBody::wake_up() {}
bool RigidBody::is_sleeping() const { return false; }
void RigidBody::set_sleep_threshold(float v) { sleep_threshold_ = v; }
void RigidBody::awake() { impl_ = std::make_shared<Impl>(); }
void RigidBody::on_enable() {}
void RigidBody::on_disable() {}
void RigidBody::on_destroy() {}

void HingeJoint::awake() { rest_ = transform().local_rotation(); }
void HingeJoint::fixed_update() {}

}  // namespace engine
