#pragma once
// Conversions between the engine's glm types and Bullet's. Private to the physics sources:
// nothing outside src/platform/physics includes Bullet.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/physics/detail/BulletConvert.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Math.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vector3 ToGlm(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion ToGlm(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// What a Bullet collision object's user index says its user pointer is.
enum UserKind : int {
  kUserNone = -1,
  kUserCollider = 1,   // user pointer is the Collider (a volume with its own object)
  kUserRigidbody = 2,  // user pointer is the Rigidbody; its compound's children name the volumes
};

}  // namespace engine::bullet
