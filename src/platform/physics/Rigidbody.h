#pragma once
// A rigid body: makes the volumes on its object and below it (down to the next Rigidbody)
// move as one. A dynamic body is moved by the simulation (gravity, forces, contacts) and
// writes its placement back to its Transform after every physics step; a kinematic body is
// moved by its Transform (or MovePosition) and pushes dynamic bodies without being pushed.
//
// Units: mass in kilograms, velocities in world units per second, angular velocity in
// radians per second about world axes.
//
// Settings can be changed at any time; before the body is first enabled they are only
// stored. A body without volumes still falls but touches nothing.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Behaviour {
  ENGINE_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  // A copy has the settings and the velocities (as of the last step or change); it builds
  // its own Bullet body when enabled.
  ~Rigidbody() override;

  float mass() const { return m_Mass; }
  void setMass(float kg);  // values below 1e-7 are raised to it
  // Linear and angular drag (per second): 0 keeps the velocity, larger values slow it.
  float drag() const { return m_Drag; }
  void setDrag(float d);
  float angularDrag() const { return m_AngularDrag; }
  void setAngularDrag(float d);
  bool isKinematic() const { return m_IsKinematic; }
  void setIsKinematic(bool kinematic);
  bool useGravity() const { return m_UseGravity; }
  void setUseGravity(bool use);
  int constraints() const { return m_Constraints; }
  void setConstraints(int flags);  // RigidbodyConstraints bits

  Vector3 velocity() const;
  void setVelocity(const Vector3& v);  // ignored by a kinematic body
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& w);

  // The body's placement (its object's, once the world has it).
  Vector3 position() const;
  Quaternion rotation() const;
  // Centre of mass: in the object's local frame (unscaled, rotation applied), and in the
  // world. It is the volume-weighted middle of the body's volumes.
  Vector3 centerOfMass() const { return m_Run->centerOfMass; }
  Vector3 worldCenterOfMass() const;

  // A kinematic body ignores forces; Force and Acceleration act over the next step.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // A blast at `explosionPosition`: nothing beyond `explosionRadius` (measured from the
  // centre to the body's centre of mass; a radius of 0 reaches everything); inside it the
  // strength falls linearly from `explosionForce` at the centre to 0 at the radius. The
  // push points away from the centre shifted down by `upwardsModifier`, so bodies at the
  // centre's height are thrown up and out.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Moves the body to `position` at the next physics step (a kinematic body sweeps there,
  // pushing what is in the way; a dynamic one is placed there).
  void MovePosition(const Vector3& position);

  bool IsSleeping() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  void EnsureBody();   // creates the Bullet body (not yet in the world)
  void RecordMotion(); // takes the body's velocities into m_Velocity and m_AngularVelocity

  float m_Mass = 1.0f;
  float m_Drag = 0.0f;
  float m_AngularDrag = 0.05f;
  bool m_IsKinematic = false;
  bool m_UseGravity = true;
  int m_Constraints = kRigidbodyConstraintsNone;
  // The motion: what the Bullet body starts with, and, while it exists, its own as of the
  // last step or change (so that a copy moves on as it did).
  Vector3 m_Velocity{0, 0, 0};
  Vector3 m_AngularVelocity{0, 0, 0};

  // Run-time state, owned by the physics world's bookkeeping; a copy starts without.
  struct RunState {  // widest first, so the body is no larger than it must be
    PhysicsWorld* world = nullptr;       // world that holds the body; null when not in one
    btRigidBody* body = nullptr;         // owned
    btCompoundShape* compound = nullptr; // owned; children are the volumes' own shapes
    std::vector<Collider*> colliders;    // volumes moving with this body (solid and triggers)
    Vector3 centerOfMass{0, 0, 0};
    Quaternion preStepRotation{1, 0, 0, 0};  // the Bullet body's placement before the current step
    Vector3 preStepPosition{0, 0, 0};        // (its centre of mass)
    Vector3 preStepVelocity{0, 0, 0};    // linear velocity before the current step
    Vector3 movePosition{0, 0, 0};
    int32_t bodyIndex = -1;              // slot in the world's list of bodies
    uint32_t syncedChange = 0;           // Transform::changeCount() last matched with Bullet
    int syncedLayer = -1;
    bool hasMovePosition = false;
    bool writeBack = false;              // a kinematic move to write to the Transform
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
