#pragma once
// The Bullet objects behind one PhysicsWorld: configuration, dispatcher, broadphase, solver
// and world, the pair filter, the query volumes (made once, reshaped per query), and the
// upkeep that reaches into Bullet's internals (BulletInternals).

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/physics/detail/BulletWorld.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/BulletInternals.h"

namespace engine {

namespace bullet {
// The broadphase group bit of a layer (0..31).
inline int LayerBit(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
}  // namespace bullet

struct BulletWorld {
  // Which pairs Bullet tracks at all. Layers first (group = the object's layer bit, mask =
  // the layers it meets; a disabled volume has both 0), then the kinds: two static volumes
  // never meet, a trigger meets anything that moves, and two solid volumes meet only when
  // one of them is dynamic (kinematic-against-static solids have nothing to report).
  struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
      auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
      if (o0->isStaticObject() && o1->isStaticObject()) return false;
      if (!o0->hasContactResponse() || !o1->hasContactResponse()) return true;
      return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
    }
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  BulletInternals internals{broadphase};
  // Query volumes, made once and reshaped per query.
  btSphereShape querySphere{1.0f};
  btBoxShape queryBox{btVector3(1, 1, 1)};
  btCollisionObject sphereQuery;
  btCollisionObject boxQuery;

  btOverlappingPairCache* pairs() { return broadphase.getOverlappingPairCache(); }
};

}  // namespace engine
