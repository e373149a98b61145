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
