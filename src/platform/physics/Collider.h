#pragma once
// Base of the collision volumes (BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider). A volume takes part in physics while it is enabled and its object is
// active: it touches other volumes, reports contacts and answers queries. A disabled volume
// does none of that.
//
// A volume moves with the nearest live Rigidbody on its object or above it
// (attachedRigidbody); without one it is static, placed by its Transform. Static volumes
// may still be moved through their Transform (the track moves everything that way): the
// physics world picks the new placement up before its next step or query.
//
// Which pairs meet (as usual for this kind of engine):
//   - the two objects' layers must collide (Physics::IgnoreLayerCollision);
//   - two static volumes never meet: a trigger contact needs a Rigidbody (kinematic or
//     dynamic) on at least one side, so give the moving volume a kinematic Rigidbody;
//   - two solid (non-trigger) volumes report OnCollisionEnter only when one of them moves
//     with a dynamic (non-kinematic) body.
//
// The Bullet objects behind a volume are created the first time it is enabled and kept
// while it is disabled, so pooled objects switch on and off without allocating.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
 public:
  Collider();
  // A copy has the settings and no Bullet objects until it is enabled.
  ~Collider() override;

  // A trigger reports OnTriggerEnter/OnTriggerExit and never pushes anything.
  bool isTrigger() const { return m_IsTrigger; }
  void setIsTrigger(bool trigger);

  // The live body this volume moves with (on its object or an ancestor), or null for a
  // static volume.
  Rigidbody* attachedRigidbody() const;

  // World-space axis-aligned box around the volume, from the current Transform.
  Bounds bounds() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Called by the kinds when a setting that shapes the volume changed.
  void MarkShapeDirty();

  // Brings the Bullet shape up to date for `scale` (the absolute lossy scale of the
  // Transform): returns `existing` updated in place, or a new shape (the caller retires the
  // old one). `existing` may be null.
  virtual btCollisionShape* BuildShape(btCollisionShape* existing, const Vector3& scale) = 0;
  // Centre of the shape in the Transform's local space (unscaled units).
  virtual Vector3 shapeCenter() const { return Vector3(0); }
  // Middle of the volume in the Transform's local space (unscaled units): where its mass
  // sits when it belongs to a body.
  virtual Vector3 massCenter() const { return shapeCenter(); }
  // World bounds for the Transform's local-to-world matrix.
  virtual Bounds ComputeBounds(const Matrix4x4& localToWorld) const = 0;
  // Rough volume in cubic world units at `scale`; weights the body's centre of mass.
  virtual float ApproximateVolume(const Vector3& scale) const = 0;

 private:
  friend class PhysicsWorld;
  enum class Role : uint8_t { None, Static, BodyTrigger, BodyChild };

  // Rebuilds the shape for `scale`; true when the shape object was replaced (`retired`
  // then holds the old one, which the caller deletes once nothing refers to it).
  bool RefreshShape(const Vector3& scale, btCollisionShape*& retired);

  bool m_IsTrigger = false;

  // Run-time state, owned by the physics world's bookkeeping; a copy starts without.
  struct RunState {  // widest first, so the volume is no larger than with plain fields
    PhysicsWorld* world = nullptr;         // world that knows this volume; null if none
    btCollisionShape* shape = nullptr;     // owned; null until first enabled
    btCollisionObject* object = nullptr;   // owned; the volume's own object (not for BodyChild)
    Rigidbody* body = nullptr;             // body it moves with while role is Body*
    Transform* transform = nullptr;        // cached while enabled
    Vector3 syncedScale{0, 0, 0};
    Vector3 bodyLocalPosition{0, 0, 0};    // placement in the body's frame (BodyChild)
    Quaternion bodyLocalRotation{1, 0, 0, 0};
    int32_t activeIndex = -1;              // slot in the world's list of enabled volumes
    uint32_t syncedChange = 0;             // Transform::changeCount() last pushed to Bullet
    int syncedLayer = -1;
    bool objectInWorld = false;            // object is added to the Bullet world
    Role role = Role::None;
    bool shapeDirty = true;
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
