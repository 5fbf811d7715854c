#pragma once
// The 3D physics world of an engine, on Bullet: obtained with
// Engine::current().System<PhysicsWorld>() (game code uses the Physics facade). It holds the
// layer collision matrix and gravity, keeps Bullet in step with the engine's objects, steps
// the simulation once per fixed step and delivers the contacts of that step afterwards.
//
// A fixed step, in order:
//   1. sync      every enabled volume and body whose Transform changed (changeCount), whose
//                layer changed or whose shape settings changed is pushed to Bullet; unmoved
//                static volumes cost one comparison each. Moved static volumes are re-boxed
//                in place in the broadphase (many at once, as in the track's origin shift,
//                by one refit of the tree) and the moving objects look for new neighbours
//   2. simulate  one Bullet step of the fixed duration; after heavy churn the broadphase's
//                trees are rebuilt balanced (inserting the track in order makes them deep)
//   3. write     dynamic bodies that moved write their placement to their Transforms
//   4. collect   touching pairs are read from Bullet's contact manifolds (real narrowphase
//                contacts, not bounding boxes, counting the points the solver pushed through
//                before the surfaces met) and compared with the previous step's pairs:
//                new trigger pairs give trigger enters, vanished ones trigger exits, new solid
//                pairs collision enters; staying inside gives nothing
//   5. deliver   to the behaviours of both objects, in pair order; a contact whose volume is
//                destroyed, marked for destruction or disabled by then is dropped (also when
//                an earlier moment of the same delivery did it)
// Queries first sync (step 1) so they see transforms moved earlier in the frame; when no
// transform anywhere moved since the last sync (Transform::globalChangeCount) that costs
// nothing. Queries walk the broadphase themselves and test boxes, spheres and capsules
// exactly; other pairs go through Bullet's closest-point algorithms.
//
// Nothing here allocates in steady state: buffers keep their capacity, Bullet's pair and
// manifold pools are reused, and the query volumes are made once.
//
// Sources: PhysicsWorld.cpp (set-up, settings, the step), PhysicsWorldBodies.cpp (volumes,
// bodies, compound bodies, sync), PhysicsWorldBroadphase.cpp (broadphase upkeep),
// PhysicsWorldContacts.cpp (contacts and their delivery), PhysicsWorldQueries.cpp (queries);
// every reach into Bullet's internals is in BulletInternals.h.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/physics/detail/PhysicsWorld.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/QueryTriggerInteraction.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

struct BulletWorld;
class Collider;
class GameObject;
class Rigidbody;
struct RaycastHit;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float dt) override;

  // ---- settings ----
  Vector3 gravity() const { return m_Gravity; }
  void setGravity(const Vector3& g);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  // ---- queries (see Physics.h) ----
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
               int layerMask, QueryTriggerInteraction triggers);
  int OverlapSphere(const Vector3& center, float radius, Collider** results, int maxResults, int layerMask,
                    QueryTriggerInteraction triggers);
  int OverlapBox(const Vector3& center, const Vector3& halfExtents, Collider** results, int maxResults,
                 const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers);

  // ---- figures for tests and benchmarks ----
  int touchingPairCount() const { return static_cast<int>(m_Touching.size()); }

  // ---- internal: for the Bullet callbacks ----
  // The volume behind a Bullet object (and compound child index), or null.
  static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

 private:
  friend class Collider;
  friend class Rigidbody;

  // A touching pair of volumes, ids in ascending order (a < b).
  struct Pair {
    uint64_t ka = 0, kb = 0;
    ObjectId a, b;
    bool trigger = false;
    int manifold = -1;  // index in the dispatcher's manifolds this step
    bool aIsBody0 = true;
  };
  struct Event {
    enum Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter } kind = TriggerEnter;
    ObjectId a, b;
    Vector3 velocityA{0}, velocityB{0};
    Matrix4x4 motionA{1.0f}, motionB{1.0f};  // each side's move since the contact (Collision)
    int contactCount = 0;
    Vector3 pointOnA[4], pointOnB[4], normalOnB[4];  // normals point from b toward a
    float distance[4] = {0, 0, 0, 0};
  };

  // ---- called by the components ----
  void ColliderEnabled(Collider* c);
  void ColliderDisabled(Collider* c);
  void ColliderDestroyed(Collider* c);
  void ColliderSettingsChanged(Collider* c);  // trigger flag: the volume's role changes
  void RigidbodyEnabled(Rigidbody* rb);
  void RigidbodyDisabled(Rigidbody* rb);
  void RigidbodyDestroyed(Rigidbody* rb);
  void RigidbodySettingsChanged(Rigidbody* rb, bool typeChanged);

  // ---- volumes and bodies (PhysicsWorldBodies.cpp) ----
  Rigidbody* FindBody(const Collider* c) const;
  void Attach(Collider* c, Rigidbody* rb);   // give an enabled volume its role
  void Detach(Collider* c);                  // take it out of its role (it stays known)
  void RemoveStandalone(Collider* c);        // take its own object out of the Bullet world
  void RebuildCompound(Rigidbody* rb);
  void PlaceStandalone(Collider* c);
  void SyncAll(bool applyMoves);
  void SyncCollider(Collider* c);
  void SyncBody(Rigidbody* rb, bool applyMoves);
  void ConfigureBody(Rigidbody* rb, int solids);

  // ---- broadphase upkeep (PhysicsWorldBroadphase.cpp) ----
  void SetFilter(btCollisionObject* obj, int layer, bool on);
  void RefreshPairs(btCollisionObject* obj);
  void SearchPairs(btCollisionObject* obj);
  // A static volume's new box is queued for one refit of its tree (deferTree), or applied
  // at once.
  void UpdateAabb(btCollisionObject* obj, bool deferTree = false);
  // Called as a volume joins the world (a frame that creates something): grows the lists
  // that moving, re-inserting and rebuilding volumes use, and keeps spare broadphase tree
  // nodes pooled, so later frames that create nothing find room and allocate nothing.
  void ReserveForVolumes();
  void SearchAroundMovers();
  void ApplyLayerMatrix();

  // ---- the step (PhysicsWorld.cpp), contacts and delivery (PhysicsWorldContacts.cpp) ----
  void WriteBack();
  void CollectContacts();
  void DeliverEvents();
  void DeliverToObject(GameObject* go, const Event& e, bool toA, ObjectId receiverId, ObjectId otherId);
  static bool Gone(const Collider* c);
  static Matrix4x4 MotionSinceContact(const Collider* c);
  bool WasTouching(uint64_t ka, uint64_t kb) const;
  // ---- queries (PhysicsWorldQueries.cpp) ----
  int Overlap(btCollisionObject* query, Collider** results, int maxResults, int layerMask,
              QueryTriggerInteraction triggers);
  bool HitTriggers(QueryTriggerInteraction q) const;

  std::unique_ptr<BulletWorld> m_Bt;
  Vector3 m_Gravity{0, -9.81f, 0};
  uint32_t m_LayerCollisionMask[32];  // layer -> layers it meets
  bool m_LayerMatrixDirty = false;
  bool m_StaticsMoved = false;  // a static volume moved since the movers last searched
  bool m_ShapesDirty = false;   // some volume's shape settings changed since the last sync
  uint64_t m_SyncedGlobalChange = ~0ull;  // Transform::globalChangeCount() at the last sync

  std::vector<Collider*> m_Active;    // enabled volumes (any role)
  std::vector<Rigidbody*> m_Bodies;   // bodies in the world
  std::vector<Pair> m_Touching;       // pairs touching after the last step, sorted
  std::vector<Pair> m_Current;        // scratch: this step's pairs
  std::vector<Event> m_Events;        // this step's contacts, delivered after collection
  std::vector<Collider*> m_Scratch;   // scratch for attaching volumes to a body
};

}  // namespace engine
