// What a hand-written game would ask Bullet about its trigger volumes after each step: every
// body (not fixed, not the volume's own carrier) that interpenetrates each volume. Done the way
// our world does it, at the least cost Bullet allows: the pairs of a volume and a body whose
// boxes come within reach are kept from step to step (found again only when a box leaves its
// reach), and only the pairs whose boxes meet are tested exactly.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bench {

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<const btCollisionObject*>* out = nullptr;

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() < 0)
      out->push_back(a->getCollisionObject() == self ? b->getCollisionObject()
                                                     : a->getCollisionObject());
    return 0;
  }
};

class VolumePairs {
 public:
  // A volume, the body that carries it (none for a fixed one) and its layer filter.
  void add_volume(btCollisionObject* v, const btCollisionObject* owner, int group = -1,
                  int mask = -1) {
    items_.push_back({v, owner, true, group, mask});
    stale_ = true;
  }
  // A body: met while it is in the world, on the layers its volume's filter lets through.
  void add_body(btCollisionObject* b) {
    items_.push_back({b, nullptr, false});
    stale_ = true;
  }

  // After a step: what overlaps each volume, into `hits`.
  void query(btCollisionWorld& world, std::vector<const btCollisionObject*>& hits) {
    const btVector3 reach(0.5f, 0.5f, 0.5f), slack(0.01f, 0.01f, 0.01f);
    for (Item& it : items_) {
      it.obj->getCollisionShape()->getAabb(it.obj->getWorldTransform(), it.lo, it.hi);
      if (it.reached && it.lo.x() >= it.rlo.x() && it.lo.y() >= it.rlo.y() &&
          it.lo.z() >= it.rlo.z() && it.hi.x() <= it.rhi.x() && it.hi.y() <= it.rhi.y() &&
          it.hi.z() <= it.rhi.z())
        continue;
      it.rlo = it.lo - reach;
      it.rhi = it.hi + reach;
      it.reached = true;
      stale_ = true;
    }
    if (stale_) {
      stale_ = false;
      pairs_.clear();
      for (size_t v = 0; v < items_.size(); ++v)
        for (size_t b = 0; b < items_.size(); ++b)
          if (items_[v].volume && !items_[b].volume && items_[v].owner != items_[b].obj &&
              TestAabbAgainstAabb2(items_[v].rlo, items_[v].rhi, items_[b].rlo, items_[b].rhi))
            pairs_.push_back({v, b});
    }
    hits.clear();
    for (auto [v, b] : pairs_) {
      Item& iv = items_[v];
      Item& ib = items_[b];
      const btBroadphaseProxy* h = ib.obj->getBroadphaseHandle();
      if (!h || !(h->m_collisionFilterGroup & iv.mask) || !(iv.group & h->m_collisionFilterMask))
        continue;
      if (!TestAabbAgainstAabb2(iv.lo - slack, iv.hi + slack, ib.lo, ib.hi)) continue;
      OverlapQuery q;
      q.self = iv.obj;
      q.out = &hits;
      world.contactPairTest(iv.obj, ib.obj, q);
    }
  }

 private:
  struct Item {
    btCollisionObject* obj;
    const btCollisionObject* owner;
    bool volume;
    int group = -1, mask = -1;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0}, rlo{0, 0, 0}, rhi{0, 0, 0};
    bool reached = false;
  };
  std::vector<Item> items_;
  std::vector<std::pair<size_t, size_t>> pairs_;
  bool stale_ = true;
};

}  // namespace bench
