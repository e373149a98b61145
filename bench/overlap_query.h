// What a hand-written game would ask Bullet about a trigger volume after each step: every body
// (not fixed, not the volume's own carrier) that overlaps it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bench {

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  const btCollisionObject* owner = nullptr;  // the body carrying the volume, if any
  std::vector<const btCollisionObject*>* out = nullptr;

  bool needsCollision(btBroadphaseProxy* p) const override {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return ContactResultCallback::needsCollision(p) && o != owner && !o->isStaticObject();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() < 0)
      out->push_back(a->getCollisionObject() == self ? b->getCollisionObject()
                                                     : a->getCollisionObject());
    return 0;
  }
};

}  // namespace bench
