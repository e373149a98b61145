// Private state of the physics world: the Bullet objects behind bodies, colliders and volumes,
// and the bookkeeping that turns Bullet's state into the game's callbacks.
//
// Roles of a collider:
//   Part    a solid collider gathered into a body's shape (the body's object or a child of it)
//   Zone    a trigger volume under a body; it follows the body after every step
//   Static  a solid collider with no body above it: its own fixed Bullet object
//   Volume  a trigger volume with no body above it
//   Off     under a body that is not running (disabled or inactive), or of an unknown kind
//
// Trigger volumes are never added to the Bullet world, so they cost nothing inside Bullet's step
// and never see each other. The world keeps, from step to step, the pairs of a volume and a body
// whose boxes come near each other (each box with some reach around it, so that the pairs change
// only when a box leaves its reach); after each step only those pairs are tested exactly, as
// Bullet's contactPairTest finds interpenetration, and the answer is compared with the previous
// step's. (Bullet's own broadphase, or a fresh contactTest per volume, costs more than the tests.)
#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/physics.h"

namespace engine {

namespace physics_detail {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A fingerprint of an object's placement: the transform versions and identities of the object
// and its ancestors, up to (not including) `stop`. Any local change, or a new parent, changes it.
struct ChainKey {
  uint64_t ids = 0;
  uint64_t versions = 0;
  bool operator==(const ChainKey&) const = default;
};

inline ChainKey chain_key(const Object* o, const Object* stop = nullptr) {
  ChainKey k;
  for (; o && o != stop; o = o->parent()) {
    k.ids = k.ids * 0x9E3779B97F4A7C15ull + o->id();
    k.versions += o->transform().version();
  }
  return k;
}

// A shape's box after the last step, and the larger box about it that the volume pairs were
// last found with.
struct Box {
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};
  btVector3 reach_lo{0, 0, 0}, reach_hi{0, 0, 0};
  bool reached = false;
};

// Tells the Bullet objects of the world apart (btCollisionObject user index).
enum ObjectKind : int { kKindBody = 1, kKindStatic = 2, kKindVolume = 3 };

// How far the box a volume pair is found with reaches past the shape's own box.
constexpr float kPairReach = 0.5f;

enum class Role : uint8_t { Off, Part, Zone, Static, Volume };
enum class ShapeKind : uint8_t { None, Sphere, Box, Capsule };

// What a collider's Bullet shape was built from; a difference means a rebuild.
struct ShapeSig {
  ShapeKind kind = ShapeKind::None;
  bool trigger = false;
  Vec3 center{};
  Vec3 dims{};
  Vec3 scale{1, 1, 1};
  const PhysicMaterial* material = nullptr;
  bool operator==(const ShapeSig&) const = default;
};

// Combined surface of two touching colliders.
struct Surface {
  float friction = 0.6f;
  float bounce = 0;
  uint8_t friction_rank = 0;  // Average 0 < Minimum 1 < Multiply 2 < Maximum 3
  uint8_t bounce_rank = 0;
};

struct WorldState;
using BodyState = RigidBody::Impl;

struct ColliderState {
  Collider* comp = nullptr;
  Object* obj = nullptr;
  uint64_t order = 0;  // the component's creation index: stable, used to order events
  ShapeKind kind = ShapeKind::None;
  Role role = Role::Off;
  BodyState* body = nullptr;  // Part and Zone

  ShapeSig sig;                              // what `shape` was built from
  std::unique_ptr<btCollisionShape> shape;   // scaled, centred on the collider's centre
  std::unique_ptr<btCollisionObject> solo;   // Static and trigger volumes
  bool in_world = false;                     // Static only
  btTransform rel = btTransform::getIdentity();  // Part and Zone: placement in the body's frame
  ChainKey key;                              // placement fingerprint (to the body for Part/Zone)
  uint32_t layer_version = 0;
  Surface surface;
  float body_volume = 0;   // of the built shape, to share a body's mass out
  float inner_radius = 0;  // of the built shape, for the swept test
  int child = -1;          // index in the body's compound shape
  Box box;                 // Zone and Volume: for the volume pairs
};

}  // namespace physics_detail

struct RigidBody::Impl {
  using ColliderState = physics_detail::ColliderState;

  explicit Impl(RigidBody& owner);
  ~Impl();

  RigidBody* comp;
  Object* obj;
  uint64_t order;
  physics_detail::WorldState* world = nullptr;  // set while registered
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderState*> parts;  // solid colliders, creation order
  std::vector<ColliderState*> zones;  // trigger volumes that follow the body
  std::vector<ColliderState*> children;  // compound child index -> collider (null once gone)
  // Child shapes that the compound may still point at until the next rebuild.
  std::vector<std::unique_ptr<btCollisionShape>> graveyard;
  bool in_world = false;
  physics_detail::Box box;  // while in the world: for the volume pairs
  // The body's placement its zones were last put at (their places relative to it unchanged
  // since, while zones_placed).
  btTransform zones_from = btTransform::getIdentity();
  bool zones_placed = false;
  bool rebuild = true;
  bool placed = false;  // has taken its object's placement since joining the world
  uint64_t touched_step = 0;  // the last step after which it touched something
  uint64_t supported_step = 0;  // the last step after which something held it up from below
  bool solid = false;  // has at least one solid collider
  btVector3 inertia_per_mass{0.1f, 0.1f, 0.1f};
  float bound_radius = 0.5f;  // bounding sphere of the shape
  float inner_radius = 0.5f;  // smallest solid part's inner radius, for the swept test
  // Where a continuous body of several parts was before the step: Bullet sweeps only single
  // convex shapes, so the world sweeps these itself, against the fixed colliders.
  btVector3 before_step_origin{0, 0, 0};
  bool sweep_after_step = false;
  // A continuous force was added for the coming step (a strike): its push may carry the body
  // past its speed cap for that one step.
  bool forced = false;
  physics_detail::ChainKey key;
  uint32_t layer_version = 0;
  // The placement last exchanged with the object, to tell Bullet's motion from the game's.
  btVector3 written_origin{0, 0, 0};
  btMatrix3x3 written_basis = btMatrix3x3::getIdentity();
  Vec3 written_position{};
  Quat written_rotation{};
};

namespace physics_detail {

// Lets through the pairs that the layer matrix allows and that can touch: never two bodies
// that are both fixed or kinematic (Bullet would otherwise compute contacts it never uses).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct TouchPair {
  uint64_t a, b;  // object ids, a < b
  Object* oa;
  Object* ob;
  bool operator<(const TouchPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const TouchPair& o) const { return a == o.a && b == o.b; }
};

struct OverlapPair {
  uint64_t volume, other;  // collider creation indexes
  ColliderState* v;
  ColliderState* o;
  bool operator<(const OverlapPair& x) const {
    return volume != x.volume ? volume < x.volume : other < x.other;
  }
  bool operator==(const OverlapPair& x) const { return volume == x.volume && other == x.other; }
};

// A trigger event ready for delivery. Objects stay valid until the end of the frame.
struct TriggerEvent {
  bool enter;
  Object* volume;
  Object* other;
  Object* other_body;  // the other collider's body object, when it differs
};

// A leave for a collider that went away between steps; the objects may go too.
struct PendingLeave {
  Ref<Object> volume, other, other_body;
  bool dying;  // the other object is being removed: told at once, while it still exists
};

struct VolumePair {
  ColliderState* volume;
  BodyState* body;
};

// Bullet's world with the bodies' speed caps applied inside each step: after the solver has
// answered the contacts and before the bodies move, so that no capped body travels faster than
// its cap within a step either (a ball met by a head that runs and jumps at it left the contact
// at 25 units a second and covered half a unit in one step before the next step's cap).
struct CappedWorld : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  struct WorldState* state = nullptr;
  void integrateTransforms(btScalar step) override;
};

struct WorldState {
  WorldState(PhysicsWorld& owner, Scene& scene);
  ~WorldState();

  PhysicsWorld& owner;
  Scene& scene;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphere_box, box_sphere;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<CappedWorld> world;
  PairFilter filter;

  std::vector<BodyState*> bodies;                        // creation order
  std::vector<std::unique_ptr<ColliderState>> colliders;  // creation order
  bool structure_dirty = false;
  uint32_t masks[32];  // the layer matrix, a copy of the owner's
  uint32_t matrix_version = 0;
  uint32_t applied_matrix_version = 0;
  float damping_step = 0;  // step length the bodies' damping was converted for
  float last_step = 0.02f;  // length of the step being taken

  std::vector<TouchPair> touching, touching_next;
  // Told just before each of Bullet's steps (a benchmark's twin world copies the bodies' state).
  std::function<void(WorldState&)> before_bullet_step;
  std::vector<VolumePair> volume_pairs;
  bool volume_pairs_stale = true;  // a volume or body came or went, or a box left its reach
  std::vector<OverlapPair> overlaps, overlaps_next;
  std::vector<PendingLeave> pending_leaves;
  std::vector<TriggerEvent> trigger_events;
  std::vector<TouchPair> contact_events;

  // Layer filter of an object.
  int group_of(const Object& o) const;
  int mask_of(const Object& o) const;
  bool scene_running() const;

  // Registration.
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void add_body(BodyState& b);
  void remove_body(BodyState& b);

  // Colliders.
  void resolve(ColliderState& c);
  void detach(ColliderState& c, bool tell_volumes);
  void attach(ColliderState& c);
  void build_shape(ColliderState& c);
  void build_solo(ColliderState& c);
  void place_solo(ColliderState& c);
  void compute_rel(ColliderState& c);
  ShapeSig current_sig(const ColliderState& c, bool with_scale) const;
  // Whether current_sig(c, with_scale) would equal c.sig.
  bool sig_unchanged(const ColliderState& c, bool with_scale) const;
  void drop_overlaps_of(ColliderState& c, bool as_volume, bool tell);

  // Bodies.
  void rebuild_body(BodyState& b);
  void add_to_world(BodyState& b);
  void remove_from_world(BodyState& b);
  // Moves the body to its object's placement if the game changed it. `jump` moves a kinematic
  // body without giving it the speed of the move.
  void sync_placement(BodyState& b, bool jump);

  // The step.
  void step(float seconds);
  void before_step();
  void cap_speeds();  // inside Bullet's step, before the bodies move
  void after_step();
  void detect();
  void deliver();
  void deliver_leave(Object* volume, Object* other, Object* other_body, bool other_going);
  // Leaves for objects that are being removed, told before they go.
  void flush_dying_leaves();
};

// Surface of the collider behind a Bullet object (child index for compound bodies).
const Surface* surface_of(const btCollisionObject* o, int index);

// A body's settings on its Bullet body; they work whether or not it is in the world.
// Kinematic or dynamic: mass, flags and activation; the body stops.
void apply_mode(BodyState& b);
void apply_mass(BodyState& b);
void apply_gravity(BodyState& b);
void apply_damping(BodyState& b, float step);
void apply_sleep_thresholds(BodyState& b);
void apply_ccd(BodyState& b);
void apply_rotation_lock(BodyState& b);

}  // namespace physics_detail
}  // namespace engine

namespace engine {
struct PhysicsWorld::Impl : physics_detail::WorldState {
  using WorldState::WorldState;
};
}  // namespace engine
