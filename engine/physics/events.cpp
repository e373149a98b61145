// Contacts and trigger volumes: what began or ended in a step, and who is told.
//
// Touching: two bodies (or a body and a fixed collider) touch while Bullet's contact manifold
// for them holds at least one point. A pair is keyed by the two objects' ids, so the order of
// the callbacks never depends on where things sit in memory. Only the beginning of a touch is
// told (on_collision_enter), to both sides.
//
// Overlapping: a volume overlaps a collider of a body (moving, kinematic or asleep) when Bullet
// finds them interpenetrating after the step (of the volume pairs, internal.h); fixed colliders and other volumes are not
// reported. A pair is keyed by the two colliders' creation indexes.
//
// Order of the callbacks after a step: leaves for colliders that went away since the last step,
// then the leaves of the step, then its enters (so a collider passing from one volume into the
// next leaves the first before entering the second), then the touches that began.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/engine.h"
#include "engine/physics/internal.h"

namespace engine {
namespace physics_detail {

namespace {

// A contact holds a body up when its normal is within about 50 degrees of straight up and the
// two surfaces are no more than this far apart.
constexpr float kSupportNormal = 0.64f;
constexpr float kSupportGap = 0.02f;

template <class F>
void notify(Object& o, uint32_t bit, F&& call) {
  // By index: a callback may add components to the object.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if ((c->callback_mask() & bit) && c->active_and_enabled()) call(*c);
  }
}

Object* owner_object(const btCollisionObject* o) {
  switch (o->getUserIndex()) {
    case kKindBody: return static_cast<const BodyState*>(o->getUserPointer())->obj;
    case kKindStatic: return static_cast<const ColliderState*>(o->getUserPointer())->obj;
    default: return nullptr;
  }
}

// Asks Bullet which body colliders a volume interpenetrates.
struct VolumeQuery : btCollisionWorld::ContactResultCallback {
  VolumeQuery(ColliderState& v, std::vector<OverlapPair>& out) : volume(v), out(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() != kKindBody) return false;
    // A volume does not see the body it belongs to.
    return !volume.body || o != volume.body->rb.get();
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (!(cp.getDistance() < 0)) return 0;
    bool first_is_volume = w0->getCollisionObject() == volume.solo.get();
    const btCollisionObject* other = first_is_volume ? w1->getCollisionObject()
                                                     : w0->getCollisionObject();
    int index = first_is_volume ? i1 : i0;
    auto* b = static_cast<const BodyState*>(other->getUserPointer());
    if (!b->compound) index = 0;
    if (index < 0 || index >= int(b->children.size()) || !b->children[index]) return 0;
    ColliderState* c = b->children[index];
    if (out.empty() || out.back().v != &volume || out.back().o != c)
      out.push_back({volume.order, c->order, &volume, c});
    return 0;
  }

  ColliderState& volume;
  std::vector<OverlapPair>& out;
};

// Whether a volume and a body's collider interpenetrate, decided by plain geometry where the
// answer is clear, as Bullet's convex test decides it: to that test a sphere is a point with a
// radius, a capsule a segment with one, and a box its inner box with its margin for a radius.
// Where the two surfaces come within kUnsure of each other, anything is placed out of the x-y
// plane, or the pair is one that Bullet tests otherwise (two boxes), Bullet's own test decides.
constexpr float kUnsure = 2e-3f;

struct P2 {
  float x, y;
};

// A shape's inner part in the x-y plane, and how far its surface lies around it.
struct Core {
  enum Kind { Point, Segment, Box } kind;
  P2 a, b;          // the point, or the segment's ends; a box's centre
  P2 ax{1, 0}, ay{0, 1};  // a box's axes
  P2 half{0, 0};    // a box's half sizes
  float radius = 0;
};

bool core_of(const btCollisionShape& s, const btTransform& t, Core& c) {
  constexpr float e = 1e-5f;
  const btMatrix3x3& m = t.getBasis();
  const btVector3& o = t.getOrigin();
  if (std::fabs(o.z()) > e || std::fabs(m[0][2]) > e || std::fabs(m[1][2]) > e ||
      std::fabs(m[2][0]) > e || std::fabs(m[2][1]) > e || !(s.getLocalScaling() == btVector3(1, 1, 1)))
    return false;
  const P2 at{o.x(), o.y()};
  switch (s.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      c = {Core::Point, at, at};
      c.radius = static_cast<const btSphereShape&>(s).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(s);
      if (cap.getUpAxis() != 1) return false;
      const float h = cap.getHalfHeight();
      c = {Core::Segment, {at.x - m[0][1] * h, at.y - m[1][1] * h},
           {at.x + m[0][1] * h, at.y + m[1][1] * h}};
      c.radius = cap.getRadius();
      return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(s);
      const btVector3& inner = box.getHalfExtentsWithoutMargin();
      c = {Core::Box, at, at, {m[0][0], m[1][0]}, {m[0][1], m[1][1]}, {inner.x(), inner.y()}};
      c.radius = box.getMargin();
      return true;
    }
    default: return false;
  }
}

float point_segment2(P2 p, P2 a, P2 b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

// In the box's own frame: the box from -h to h.
float point_box2(P2 p, P2 h) {
  float dx = std::max(std::fabs(p.x) - h.x, 0.0f), dy = std::max(std::fabs(p.y) - h.y, 0.0f);
  return dx * dx + dy * dy;
}

bool segment_meets_box(P2 a, P2 b, P2 h) {
  float t0 = 0, t1 = 1;
  const float d[2] = {b.x - a.x, b.y - a.y}, s[2] = {a.x, a.y}, lim[2] = {h.x, h.y};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (std::fabs(s[k]) > lim[k]) return false;
      continue;
    }
    float u = (-lim[k] - s[k]) / d[k], w = (lim[k] - s[k]) / d[k];
    if (u > w) std::swap(u, w);
    t0 = std::max(t0, u);
    t1 = std::min(t1, w);
    if (t0 > t1) return false;
  }
  return true;
}

float segment_box2(P2 a, P2 b, P2 h) {
  if (segment_meets_box(a, b, h)) return 0;
  float best = std::min(point_box2(a, h), point_box2(b, h));
  for (P2 c : {P2{h.x, h.y}, P2{-h.x, h.y}, P2{h.x, -h.y}, P2{-h.x, -h.y}})
    best = std::min(best, point_segment2(c, a, b));
  return best;
}

P2 in_box(const Core& box, P2 p) {
  float dx = p.x - box.a.x, dy = p.y - box.a.y;
  return {dx * box.ax.x + dy * box.ax.y, dx * box.ay.x + dy * box.ay.y};
}

enum class Verdict { Apart, Inside, Unsure };

Verdict judge(const Core& u, const Core& v) {
  const Core& p = u.kind <= v.kind ? u : v;  // Point < Segment < Box
  const Core& q = u.kind <= v.kind ? v : u;
  float d2;
  if (p.kind == Core::Point && q.kind == Core::Point) {
    float dx = p.a.x - q.a.x, dy = p.a.y - q.a.y;
    d2 = dx * dx + dy * dy;
  } else if (p.kind == Core::Point && q.kind == Core::Segment) {
    d2 = point_segment2(p.a, q.a, q.b);
  } else if (p.kind == Core::Point && q.kind == Core::Box) {
    d2 = point_box2(in_box(q, p.a), q.half);
  } else if (p.kind == Core::Segment && q.kind == Core::Box) {
    d2 = segment_box2(in_box(q, p.a), in_box(q, p.b), q.half);
  } else {
    return Verdict::Unsure;
  }
  const float d = std::sqrt(d2), reach = p.radius + q.radius;
  if (d < reach - kUnsure) return Verdict::Inside;
  if (d > reach + kUnsure) return Verdict::Apart;
  return Verdict::Unsure;
}

// Adds the body's colliders that the volume interpenetrates and returns true, or returns false
// (adding nothing) when Bullet's test is to decide.
bool plain_overlaps(ColliderState& volume, BodyState& b, std::vector<OverlapPair>& out) {
  Core v;
  if (!core_of(*volume.solo->getCollisionShape(), volume.solo->getWorldTransform(), v))
    return false;
  constexpr int kMost = 8;
  ColliderState* inside[kMost];
  int n = 0;
  auto one = [&](const btCollisionShape& s, const btTransform& t, int index) {
    Core c;
    if (!core_of(s, t, c)) return false;
    switch (judge(v, c)) {
      case Verdict::Unsure: return false;
      case Verdict::Apart: return true;
      case Verdict::Inside: break;
    }
    if (index < int(b.children.size()) && b.children[index]) inside[n++] = b.children[index];
    return true;
  };
  const btCollisionShape* bs = b.rb->getCollisionShape();
  const btTransform& bt = b.rb->getWorldTransform();
  if (bs->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto* compound = static_cast<const btCompoundShape*>(bs);
    int children = compound->getNumChildShapes();
    if (children > kMost) return false;
    for (int i = 0; i < children; ++i)
      if (!one(*compound->getChildShape(i), bt * compound->getChildTransform(i), i)) return false;
  } else if (!one(*bs, bt, 0)) {
    return false;
  }
  for (int i = 0; i < n; ++i) out.push_back({volume.order, inside[i]->order, &volume, inside[i]});
  return true;
}

}  // namespace

void WorldState::detect() {
  // Touches.
  touching_next.clear();
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() <= 0) continue;
    Object* a = owner_object(m->getBody0());
    Object* b = owner_object(m->getBody1());
    if (!a || !b || a == b) continue;
    for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
      if (o->getUserIndex() == kKindBody)
        static_cast<BodyState*>(o->getUserPointer())->touched_step = owner.steps();
    // Held up from below: a touching point whose normal points up toward the body. The normal
    // is on body 1, pointing toward body 0.
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > kSupportGap) continue;
      float up = p.m_normalWorldOnB.y();
      const btCollisionObject* held = up > kSupportNormal    ? m->getBody0()
                                      : -up > kSupportNormal ? m->getBody1()
                                                             : nullptr;
      if (held && held->getUserIndex() == kKindBody)
        static_cast<BodyState*>(held->getUserPointer())->supported_step = owner.steps();
    }
    if (a->id() > b->id()) std::swap(a, b);
    touching_next.push_back({a->id(), b->id(), a, b});
  }
  // Resting and rolling contacts leave the solver's rounding in the velocity (a few millionths
  // of a unit a second); a body that touches something reads exactly zero in an axis where it
  // moves slower than this, so that a ball lying or rolling on the pitch has no vertical speed.
  constexpr float kRest = 1e-4f;
  for (BodyState* bp : bodies) {
    if (bp->touched_step != owner.steps() || !bp->in_world || bp->comp->is_kinematic()) continue;
    btVector3 v = bp->rb->getLinearVelocity();
    bool snap_x = v.x() != 0 && std::fabs(v.x()) < kRest;
    bool snap_y = v.y() != 0 && std::fabs(v.y()) < kRest;
    if (!snap_x && !snap_y) continue;
    bp->rb->setLinearVelocity(btVector3(snap_x ? 0 : v.x(), snap_y ? 0 : v.y(), 0));
  }
  std::sort(touching_next.begin(), touching_next.end());
  touching_next.erase(std::unique(touching_next.begin(), touching_next.end()),
                      touching_next.end());
  contact_events.clear();
  std::set_difference(touching_next.begin(), touching_next.end(), touching.begin(),
                      touching.end(), std::back_inserter(contact_events));
  touching.swap(touching_next);

  // Volumes: the boxes where the step left them; the pairs found again if one left its reach;
  // then the pairs whose boxes meet, tested exactly.
  overlaps_next.clear();
  const btVector3 reach(kPairReach, kPairReach, kPairReach);
  auto refresh = [&](Box& box, const btCollisionObject& o) {
    o.getCollisionShape()->getAabb(o.getWorldTransform(), box.lo, box.hi);
    if (box.reached && box.lo.x() >= box.reach_lo.x() && box.lo.y() >= box.reach_lo.y() &&
        box.lo.z() >= box.reach_lo.z() && box.hi.x() <= box.reach_hi.x() &&
        box.hi.y() <= box.reach_hi.y() && box.hi.z() <= box.reach_hi.z())
      return;
    box.reach_lo = box.lo - reach;
    box.reach_hi = box.hi + reach;
    box.reached = true;
    volume_pairs_stale = true;
  };
  for (BodyState* b : bodies)
    if (b->in_world) refresh(b->box, *b->rb);
  for (auto& cp : colliders)
    if ((cp->role == Role::Zone || cp->role == Role::Volume) && cp->solo)
      refresh(cp->box, *cp->solo);
  if (volume_pairs_stale) {
    volume_pairs_stale = false;
    volume_pairs.clear();
    for (auto& cp : colliders) {
      ColliderState& c = *cp;
      if ((c.role != Role::Zone && c.role != Role::Volume) || !c.solo) continue;
      for (BodyState* b : bodies)
        if (b->in_world && b != c.body &&
            TestAabbAgainstAabb2(c.box.reach_lo, c.box.reach_hi, b->box.reach_lo,
                                 b->box.reach_hi))
          volume_pairs.push_back({&c, b});
    }
  }
  // A shape never reaches past its box: boxes apart by more than rounding cannot interpenetrate.
  const btVector3 slack(0.01f, 0.01f, 0.01f);
  for (const VolumePair& p : volume_pairs) {
    ColliderState& c = *p.volume;
    BodyState& b = *p.body;
    if (c.role == Role::Zone && !c.body->in_world) continue;
    if (!TestAabbAgainstAabb2(c.box.lo - slack, c.box.hi + slack, b.box.lo, b.box.hi)) continue;
    VolumeQuery q(c, overlaps_next);
    q.m_collisionFilterGroup = group_of(*c.obj);
    q.m_collisionFilterMask = mask_of(*c.obj);
    if (!q.needsCollision(b.rb->getBroadphaseHandle())) continue;
    if (plain_overlaps(c, b, overlaps_next)) continue;
    world->contactPairTest(c.solo.get(), b.rb.get(), q);
  }
  std::sort(overlaps_next.begin(), overlaps_next.end());
  overlaps_next.erase(std::unique(overlaps_next.begin(), overlaps_next.end()),
                      overlaps_next.end());

  trigger_events.clear();
  auto other_body = [](const ColliderState* c) -> Object* {
    return c->body && c->body->obj != c->obj ? c->body->obj : nullptr;
  };
  // Leaves first, then enters, each in key order.
  std::vector<OverlapPair> changed;
  std::set_difference(overlaps.begin(), overlaps.end(), overlaps_next.begin(),
                      overlaps_next.end(), std::back_inserter(changed));
  for (const OverlapPair& p : changed)
    trigger_events.push_back({false, p.v->obj, p.o->obj, other_body(p.o)});
  changed.clear();
  std::set_difference(overlaps_next.begin(), overlaps_next.end(), overlaps.begin(),
                      overlaps.end(), std::back_inserter(changed));
  for (const OverlapPair& p : changed)
    trigger_events.push_back({true, p.v->obj, p.o->obj, other_body(p.o)});
  overlaps.swap(overlaps_next);
}

void WorldState::deliver_leave(Object* volume, Object* other, Object* other_body,
                               bool other_going) {
  notify(*volume, kCbTriggerExit, [&](Component& c) { c.on_trigger_exit(*other); });
  // An object that is being removed is not called any more.
  if (!other_going)
    notify(*other, kCbTriggerExit, [&](Component& c) { c.on_trigger_exit(*volume); });
  if (other_body && other_body != other && !(other_going && other_body->pending_removal()))
    notify(*other_body, kCbTriggerExit, [&](Component& c) { c.on_trigger_exit(*volume); });
}

void WorldState::deliver() {
  // Callbacks may change the world (and these lists): deliver from copies.
  std::vector<PendingLeave> leaves = std::move(pending_leaves);
  pending_leaves.clear();
  for (PendingLeave& l : leaves) {
    Object* v = l.volume.get();
    Object* o = l.other.get();
    if (v && o) deliver_leave(v, o, l.other_body.get(), false);
  }

  std::vector<TriggerEvent> triggers = std::move(trigger_events);
  trigger_events.clear();
  for (const TriggerEvent& e : triggers) {
    if (!e.enter) {
      deliver_leave(e.volume, e.other, e.other_body, false);
      continue;
    }
    notify(*e.volume, kCbTriggerEnter, [&](Component& c) { c.on_trigger_enter(*e.other); });
    notify(*e.other, kCbTriggerEnter, [&](Component& c) { c.on_trigger_enter(*e.volume); });
    if (e.other_body)
      notify(*e.other_body, kCbTriggerEnter,
             [&](Component& c) { c.on_trigger_enter(*e.volume); });
  }

  std::vector<TouchPair> touches = std::move(contact_events);
  contact_events.clear();
  for (const TouchPair& t : touches) {
    notify(*t.oa, kCbCollision, [&](Component& c) { c.on_collision_enter(*t.ob); });
    notify(*t.ob, kCbCollision, [&](Component& c) { c.on_collision_enter(*t.oa); });
  }
}

void WorldState::drop_overlaps_of(ColliderState& c, bool as_volume, bool tell) {
  bool running = tell && scene_running();
  auto gone = [&](const OverlapPair& p) {
    if ((as_volume ? p.v : p.o) != &c) return false;
    if (running && !as_volume) {
      Object* body = c.body && c.body->obj != c.obj ? c.body->obj : nullptr;
      pending_leaves.push_back(
          {Ref<Object>(p.v->obj), Ref<Object>(c.obj), Ref<Object>(body), c.obj->pending_removal()});
    }
    return true;
  };
  overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(), gone), overlaps.end());
}

void WorldState::flush_dying_leaves() {
  if (pending_leaves.empty() || !scene_running()) return;
  std::vector<PendingLeave> now;
  for (auto it = pending_leaves.begin(); it != pending_leaves.end();) {
    if (it->dying) {
      now.push_back(std::move(*it));
      it = pending_leaves.erase(it);
    } else {
      ++it;
    }
  }
  for (PendingLeave& l : now) {
    Object* v = l.volume.get();
    Object* o = l.other.get();
    if (v && o) deliver_leave(v, o, l.other_body.get(), true);
  }
}

}  // namespace physics_detail
}  // namespace engine
