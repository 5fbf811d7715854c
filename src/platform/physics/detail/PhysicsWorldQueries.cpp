#include "platform/physics/detail/PhysicsWorld.h"

// Queries: ray casts and overlap tests that walk the broadphase themselves. Sections: volume
// filters, ray casts, overlap tests, the entry points.

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/BulletConvert.h"
#include "platform/physics/detail/BulletWorld.h"

namespace engine {

using namespace bullet;

namespace {
constexpr float kMaxRayLength = 1e6f;  // an "infinite" ray stops here (world units)
// Floor for a query's radius and half extents, so a zero size still gives a shape with some
// volume.
constexpr float kMinQuerySize = 1e-4f;
}  // namespace

// ---- queries ----

namespace {

// Layers are read from the volumes themselves (not the broadphase's copy), so a layer set
// this frame counts before the next sync.
bool VolumeMatches(const Collider* c, int layerMask, bool hitTriggers) {
  if (!c) return false;
  if (!hitTriggers && c->isTrigger()) return false;
  return (layerMask & LayerBit(c->gameObject()->layer())) != 0;
}

// Cheap refusal before any shape is tested. A body passes whatever the mask says, because its
// child volumes can sit on different layers; an object of neither user kind is refused.
bool ProxyMayMatch(const btBroadphaseProxy* p, int layerMask, bool hitTriggers) {
  if (p->m_collisionFilterGroup == 0) return false;  // disabled, or a body without volumes
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (o->getUserIndex() == kUserCollider)
    return VolumeMatches(static_cast<const Collider*>(o->getUserPointer()), layerMask, hitTriggers);
  return o->getUserIndex() == kUserRigidbody;  // its volumes are checked one by one
}

// ---- ray casts ----
// Boxes and spheres are cut exactly (Bullet's convex casts miss long boxes now and then);
// other shapes go through Bullet's ray test. A ray starting inside a volume does not report
// it.

bool RayBox(const btVector3& from, const btVector3& dir, const btTransform& pose, const btVector3& h, btScalar& t,
            btVector3& normal) {
  // The ray is moved into the box's frame, where the faces lie at -h and +h on each axis. The
  // transposed basis serves as the inverse, which holds for a pure rotation.
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.getBasis().transpose() * dir;
  btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, so the ray misses if it runs outside
    // them, and otherwise this axis sets no limit.
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (btFabs(o[i]) > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) btSwap(t1, t2);
    // The box is entered at the last of the three entry crossings, and that axis gives the face
    // hit. With o.x = -5, h.x = 1 and d.x = 1 the crossings are 4 and 6, so tmin becomes 4 on axis
    // 0.
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
    }
    tmax = btMin(tmax, t2);
    // The ray leaves one pair of faces before it enters another, so it passes the box by.
    if (tmin > tmax) return false;
  }
  // A box wholly behind the ray also has a negative tmin and is dropped here.
  if (axis < 0 || tmin < 0) return false;  // parallel inside, or starting inside
  t = tmin;
  btVector3 local(0, 0, 0);
  // The face entered looks against the ray: moving toward +x hits the -x face.
  local[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
  normal = pose.getBasis() * local;
  return true;
}

// Solves the quadratic for a unit dir, whose leading term is then 1; another length would give a
// wrong t. From 5 units away, straight at a sphere of radius 1: b = -5, q = 24, disc = 1, so t =
// 4.
bool RaySphere(const btVector3& from, const btVector3& dir, const btVector3& c, btScalar r, btScalar& t,
               btVector3& normal) {
  const btVector3 m = from - c;
  const btScalar b = m.dot(dir), q = m.length2() - r * r;
  if (q <= 0) return false;  // starting inside
  const btScalar disc = b * b - q;
  // A positive b means the ray is heading away from the centre; a negative disc means its line
  // misses the sphere.
  if (b > 0 || disc < 0) return false;
  t = -b - btSqrt(disc);
  normal = (from + dir * t - c) / r;
  return true;
}

struct RayWalk final : btBroadphaseRayCallback {
  btVector3 from, dir;
  int layerMask;
  bool hitTriggers;
  // Distance of the nearest hit so far. It starts at the full reach and only shrinks, so it is
  // also the limit for later candidates.
  btScalar best;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

  RayWalk(const btVector3& f, const btVector3& unitDir, btScalar reach, int mask, bool triggers)
      : from(f), dir(unitDir), layerMask(mask), hitTriggers(triggers), best(reach) {
    BulletInternals::PrepareRay(*this, dir, reach);
  }

  bool Cast(const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* obj, btScalar& t,
            btVector3& n) {
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        // The exact tests ignore the reach, so t may lie beyond best here; Consider rejects it.
        return RayBox(from, dir, pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
      case SPHERE_SHAPE_PROXYTYPE:
        return RaySphere(from, dir, pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
      default: break;
    }
    // The ray handed to Bullet ends at the nearest hit so far, so the fraction is scaled by best
    // and not by the first reach: with best = 20, a fraction of 0.25 is a distance of 5.
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * best);
    btCollisionWorld::ClosestRayResultCallback result(a.getOrigin(), b.getOrigin());
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, pose, result);
    if (!result.hasHit()) return false;
    t = result.m_closestHitFraction * best;
    n = result.m_hitNormalWorld;
    return true;
  }

  void Consider(Collider* c, const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* obj) {
    if (!VolumeMatches(c, layerMask, hitTriggers)) return;
    btScalar t;
    btVector3 n;
    // The test order matters: t and n are set only when Cast succeeds. Equality lets a hit at
    // exactly the full reach count; between equal distances the volume visited later wins.
    if (Cast(shape, pose, obj, t, n) && t <= best) {
      best = t;
      collider = c;
      normal = n;
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!ProxyMayMatch(proxy, layerMask, hitTriggers)) return true;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = obj->getCollisionShape();
    if (obj->getUserIndex() == kUserRigidbody) {
      // The cast relies on a body's object carrying a compound shape. Each child names its own
      // collider, and its world pose is the body's pose times the child's local one.
      auto* cs = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < cs->getNumChildShapes(); ++i)
        Consider(static_cast<Collider*>(cs->getChildShape(i)->getUserPointer()), cs->getChildShape(i),
                 obj->getWorldTransform() * cs->getChildTransform(i), obj);
    } else {
      Consider(static_cast<Collider*>(obj->getUserPointer()), shape, obj->getWorldTransform(), obj);
    }
    // The walk goes on after a hit, since a volume visited later may be nearer.
    return true;
  }
};

// ---- overlap tests ----
// Exact tests for the common pairs (the runner's lane and magnet queries meet boxes and
// spheres); anything else goes through Bullet's closest-point algorithms. Touching counts.

bool SphereTouchesBox(const btVector3& c, btScalar r, const btTransform& box, const btVector3& h) {
  btVector3 p = box.invXform(c);
  // Clamping gives the box point nearest the centre; a centre inside the box is its own nearest
  // point, at distance 0. With h.x = 1, a centre at x = 1.5 and r = 0.5 just touches: 0.25 <=
  // 0.25.
  btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
  return (p - q).length2() <= r * r;
}

// Treats the capsule as a segment with a radius: finds the segment point nearest the sphere's
// centre and compares that distance with the two radii added.
bool SphereTouchesCapsule(const btVector3& c, btScalar r, const btTransform& cap, const btCapsuleShape* shape) {
  btVector3 axis = cap.getBasis().getColumn(shape->getUpAxis()) * shape->getHalfHeight();
  btVector3 a = cap.getOrigin() - axis, ab = axis * 2;
  btScalar len2 = ab.length2();
  // A capsule with no straight part has a zero-length segment; t = 0 avoids the division and
  // leaves a plain sphere test.
  btScalar t = len2 > 0 ? btClamped((c - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
  btScalar reach = r + shape->getRadius();
  return (c - (a + ab * t)).length2() <= reach * reach;
}

// Separating-axis test of two oriented boxes (half extents a and b).
bool BoxesTouch(const btTransform& A, const btVector3& a, const btTransform& B, const btVector3& b) {
  const btMatrix3x3 R = A.getBasis().transposeTimes(B.getBasis());  // R[i][j] = Ai . Bj
  const btVector3 t = A.getBasis().transpose() * (B.getOrigin() - A.getOrigin());
  btScalar AbsR[3][3];
  // The small addition guards the edge tests below: with nearly parallel edges the cross product
  // is close to zero, and rounding alone could otherwise report a gap.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) AbsR[i][j] = btFabs(R[i][j]) + btScalar(1e-6);
  // A's three face axes. Boxes with half extents of 1 and centres 2 apart along an axis touch,
  // since 2 is not greater than 1 + 1.
  for (int i = 0; i < 3; ++i)
    if (btFabs(t[i]) > a[i] + b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2]) return false;
  // B's three face axes, with the centre offset projected onto each.
  for (int j = 0; j < 3; ++j) {
    btScalar ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
    if (btFabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j]) return false;
  }
  // The nine axes made by crossing an edge of A with an edge of B. They catch boxes that pass edge
  // to edge, which no face axis separates.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      btScalar ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
      btScalar rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
      if (btFabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// The query in plain numbers: a sphere uses center and radius, a box uses pose and half. The
// general test works from object instead, so that must hold the same shape and placement.
struct QueryVolume {
  bool sphere = true;
  btVector3 center;
  btScalar radius = 0;
  btTransform pose;
  btVector3 half;
  btCollisionObject* object = nullptr;  // the query's own object, for the general test
};

// Tests the volumes behind the proxies one query reaches and writes the matching ones.
struct OverlapWalk {
  // These references are borrowed from Overlap, so the walk must not outlive that call.
  const QueryVolume& q;
  btCollisionDispatcher& dispatcher;
  const btDispatcherInfo& info;
  Collider** results;
  int maxResults;
  int layerMask;
  bool hitTriggers;
  int count = 0;

  OverlapWalk(const QueryVolume& query, btCollisionDispatcher& d, const btDispatcherInfo& i, Collider** r, int max,
              int mask, bool triggers)
      : q(query), dispatcher(d), info(i), results(r), maxResults(max), layerMask(mask), hitTriggers(triggers) {}

  bool Touches(const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* obj, int child) {
    switch (shape->getShapeType()) {
      case SPHERE_SHAPE_PROXYTYPE: {
        btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        if (q.sphere) return (pose.getOrigin() - q.center).length2() <= (r + q.radius) * (r + q.radius);
        // Overlap is symmetric, so the roles swap: the volume is the sphere and the query is the
        // box.
        return SphereTouchesBox(pose.getOrigin(), r, q.pose, q.half);
      }
      case BOX_SHAPE_PROXYTYPE: {
        btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        if (q.sphere) return SphereTouchesBox(q.center, q.radius, pose, h);
        return BoxesTouch(q.pose, q.half, pose, h);
      }
      case CAPSULE_SHAPE_PROXYTYPE:
        if (q.sphere) return SphereTouchesCapsule(q.center, q.radius, pose, static_cast<const btCapsuleShape*>(shape));
        // A box query against a capsule has no exact test here and falls to the general one below.
        break;
      default: break;
    }
    return BulletInternals::ClosestPointsTouch(dispatcher, info, q.object, shape, obj, pose, child);
  }

  void Consider(Collider* c, const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* obj,
                int child) {
    if (count >= maxResults || !VolumeMatches(c, layerMask, hitTriggers)) return;
    // A collider owning several child shapes is listed once. Looking it up first also spares it
    // another shape test.
    for (int i = 0; i < count; ++i)
      if (results[i] == c) return;
    if (Touches(shape, pose, obj, child)) results[count++] = c;
  }

  void Visit(btBroadphaseProxy* proxy) {
    // Once the array is full, remaining proxies are turned away at once.
    if (count >= maxResults || !ProxyMayMatch(proxy, layerMask, hitTriggers)) return;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = obj->getCollisionShape();
    if (obj->getUserIndex() == kUserRigidbody) {
      auto* cs = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < cs->getNumChildShapes(); ++i) {
        const btCollisionShape* child = cs->getChildShape(i);
        Consider(static_cast<Collider*>(child->getUserPointer()), child,
                 obj->getWorldTransform() * cs->getChildTransform(i), obj, i);
      }
    } else if (obj->getUserIndex() == kUserCollider) {
      // A volume with its own object is no compound child, which the index -1 tells the
      // closest-point test.
      Consider(static_cast<Collider*>(obj->getUserPointer()), shape, obj->getWorldTransform(), obj, -1);
    }
  }
};

}  // namespace

bool PhysicsWorld::HitTriggers(QueryTriggerInteraction q) const {
  return q != QueryTriggerInteraction::Ignore;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
  float len = glm::length(direction);
  float reach = std::min(maxDistance, kMaxRayLength);
  // A bad ray is refused before the cost of a sync.
  if (!(len > 1e-12f) || !(reach > 0)) return false;  // also refuses NaN
  SyncAll(false);
  // With a unit direction, t is a distance in world units: direction (0, 0, 3) with maxDistance 10
  // reaches 10 units, not 30.
  Vector3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayWalk walk(from, ToBt(dir), reach, layerMask, HitTriggers(triggers));
  m_Bt->broadphase.rayTest(from, to, walk);
  // On a miss the caller's hit is left as it was.
  if (!walk.collider) return false;
  if (hit) {
    hit->point = origin + dir * walk.best;
    hit->normal = glm::normalize(ToGlm(walk.normal));
    hit->distance = walk.best;
    hit->collider = walk.collider;
  }
  return true;
}

// Expects the caller to have set the query's size and transform. Returns how many results were
// written, in no promised order; entries past that count stay untouched.
int PhysicsWorld::Overlap(btCollisionObject* query, Collider** results, int maxResults, int layerMask,
                          QueryTriggerInteraction triggers) {
  if (!results || maxResults <= 0) return 0;
  SyncAll(false);
  QueryVolume q;
  q.object = query;
  q.pose = query->getWorldTransform();
  if (query == &m_Bt->sphereQuery) {
    q.sphere = true;
    q.center = q.pose.getOrigin();
    q.radius = m_Bt->querySphere.getRadius();
  } else {
    q.sphere = false;
    q.half = m_Bt->queryBox.getHalfExtentsWithMargin();
  }
  btVector3 lo, hi;
  // The bounding box only gathers candidates; the walk then tests the real shapes.
  query->getCollisionShape()->getAabb(q.pose, lo, hi);
  OverlapWalk walk(q, m_Bt->dispatcher, m_Bt->world.getDispatchInfo(), results, maxResults, layerMask,
                   HitTriggers(triggers));
  m_Bt->internals.Collide(lo, hi, walk);
  return walk.count;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, Collider** results, int maxResults,
                                int layerMask, QueryTriggerInteraction triggers) {
  // A negative radius counts as its size: -2 queries with 2, and 0 becomes 1e-4.
  m_Bt->querySphere.setUnscaledRadius(std::max(std::abs(radius), kMinQuerySize));
  m_Bt->sphereQuery.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  return Overlap(&m_Bt->sphereQuery, results, maxResults, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, Collider** results, int maxResults,
                             const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
  // The floor also protects later queries: Bullet divides by the old scaling when a new one is
  // set, so a zero side would spoil the shape.
  Vector3 h = glm::max(glm::abs(halfExtents), Vector3(kMinQuerySize));
  m_Bt->queryBox.setLocalScaling(ToBt(h));
  // The margin lies inside the box, so it must stay below the thinnest half extent. Half extents
  // (1, 1, 0.1) give 0.025, while (1, 2, 3) keep 0.04.
  m_Bt->queryBox.setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
  m_Bt->boxQuery.setWorldTransform(ToBt(center, glm::normalize(orientation)));
  return Overlap(&m_Bt->boxQuery, results, maxResults, layerMask, triggers);
}

}  // namespace engine
