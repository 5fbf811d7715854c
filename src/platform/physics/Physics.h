#pragma once
// The game's door to the 3D physics world of the current engine: settings, the layer
// collision matrix, ray casts and overlap queries. Queries see every Transform as it is at
// the moment of the call (moved volumes are synced first) and allocate nothing: the
// overlap queries write into the caller's buffer and return how many volumes they wrote
// (at most the buffer's size; the rest are dropped). Disabled volumes are never reported.
//
// Layer masks: bit n stands for layer n (LayerMask::GetMask builds them from names). Ray
// casts skip layer 2 ("Ignore Raycast") unless asked; overlaps see every layer by default.
// Trigger volumes are reported unless the query says QueryTriggerInteraction::Ignore.

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 1 << 2;
  static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Acceleration of every body that uses gravity (m/s²); (0, -9.81, 0) unless changed.
  static Vector3 gravity();
  static void setGravity(const Vector3& g);

  // Whether volumes on the two layers meet (report contacts, push each other). Every pair
  // of layers meets until told otherwise. Layers outside 0..31 are refused with an error.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The nearest volume along the ray within `maxDistance`, on a layer of `layerMask`.
  // `direction` need not be unit length; a zero direction hits nothing. A ray that starts
  // inside a volume does not report that volume.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Volumes touching or inside the sphere, written into results[0..count).
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** results, int maxResults,
                                   int layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  template <size_t N>
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, Collider* (&results)[N],
                                   int layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return OverlapSphereNonAlloc(position, radius, results, static_cast<int>(N), layerMask, triggers);
  }
  // Volumes touching or inside the box of `halfExtents` around `center`, turned by
  // `orientation`.
  static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, Collider** results,
                                int maxResults, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                int layerMask = kAllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  template <size_t N>
  static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, Collider* (&results)[N],
                                const Quaternion& orientation = Quaternion(1, 0, 0, 0), int layerMask = kAllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return OverlapBoxNonAlloc(center, halfExtents, results, static_cast<int>(N), orientation, layerMask, triggers);
  }
  // Every volume touching or inside the sphere, however many (for one-off uses such as a
  // blast): `out` is replaced, and grows when it must.
  static void OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& out,
                            int layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
