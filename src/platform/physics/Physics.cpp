#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {
// Looked up on each call, so the functions follow whichever engine is current; a stored reference
// could outlive its engine.
PhysicsWorld& World() { return Engine::current().System<PhysicsWorld>(); }
}  // namespace

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::setGravity(const Vector3& g) { World().setGravity(g); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return World().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  // Cleared first so that a miss cannot leave the collider of an earlier cast in a reused record.
  hitInfo = RaycastHit{};
  return World().Raycast(origin, direction, &hitInfo, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** results, int maxResults,
                                   int layerMask, QueryTriggerInteraction triggers) {
  return World().OverlapSphere(position, radius, results, maxResults, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, Collider** results,
                                int maxResults, const Quaternion& orientation, int layerMask,
                                QueryTriggerInteraction triggers) {
  return World().OverlapBox(center, halfExtents, results, maxResults, orientation, layerMask, triggers);
}

void Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& out, int layerMask,
                            QueryTriggerInteraction triggers) {
  PhysicsWorld& w = World();
  // Starts from the vector's existing capacity, so a reused `out` that is large enough needs no
  // allocation; 64 is the smallest first try.
  out.resize(std::max<size_t>(out.capacity(), 64));
  for (;;) {
    int n = w.OverlapSphere(position, radius, out.data(), static_cast<int>(out.size()), layerMask, triggers);
    // Only a count below the buffer size proves that nothing was dropped. With 64 volumes and 64
    // slots the query runs again with 128 and then stops at 64.
    if (static_cast<size_t>(n) < out.size()) {
      out.resize(static_cast<size_t>(n));
      return;
    }
    out.resize(out.size() * 2);
  }
}

// ---- RaycastHit ----

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace engine
