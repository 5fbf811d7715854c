#pragma once
// A 2D body: the volumes on its object and below it move with it. A dynamic body is moved by
// gravity, forces and contacts, and writes its x/y position and its turn about z back to the
// transform after every physics step; kinematic and static bodies follow their transform
// (moving the transform of any body teleports it at the next step or query). Kinematic and
// static bodies touch only dynamic ones.
//
// Settings may be changed at any time; before the body is live they are kept and applied
// when it becomes live. Angles are degrees, velocities world units per second.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2DWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D {
  Force,    // continuous, newtons: applied over the next step
  Impulse,  // instant change of momentum, newton-seconds
};

class Rigidbody2D final : public Behaviour {
  ENGINE_COMPONENT(Rigidbody2D)
 public:
  Rigidbody2D() = default;
  // A copy has the settings and the velocity (as of the last step or the last change); it
  // makes its own body when it becomes live.
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return m_Type; }
  void setBodyType(RigidbodyType2D type);
  bool isKinematic() const { return m_Type == RigidbodyType2D::Kinematic; }
  void setIsKinematic(bool k) { setBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  Vector2 velocity() const;
  void setVelocity(const Vector2& v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void setAngularVelocity(float degreesPerSecond);
  // Multiplies the world's gravity for this body (0 floats).
  float gravityScale() const { return m_GravityScale; }
  void setGravityScale(float s);
  // Total mass in kilograms, spread over its volumes by area. Values <= 0 are refused.
  float mass() const { return m_Mass; }
  void setMass(float m);
  // Velocity damping per second (linear and angular).
  float drag() const { return m_Drag; }
  void setDrag(float d);
  float angularDrag() const { return m_AngularDrag; }
  void setAngularDrag(float d);
  bool freezeRotation() const { return m_FreezeRotation; }
  void setFreezeRotation(bool f);

  // Where the physics world has the body (x, y) and its turn about z.
  Vector2 position() const;
  float rotation() const;

  // Pushes at the centre of mass. Ignored (with no effect) on kinematic and static bodies.
  void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  RigidbodyType2D m_Type = RigidbodyType2D::Dynamic;
  // The motion: what the body starts with, and, while it has one, the body's own as of the
  // last step or change (so that a copy moves on as it did).
  Vector2 m_Velocity{0, 0};
  float m_AngularVelocity = 0;     // degrees per second
  float m_GravityScale = 1;
  float m_Mass = 1;
  float m_Drag = 0;
  float m_AngularDrag = 0.05f;
  bool m_FreezeRotation = false;

  // Run-time state, owned by the world while registered; a copy starts without.
  struct RunState {
    Vector2 pendingForce{0, 0};      // forces added before the body existed
    Physics2DWorld* world = nullptr;
    b2Body* body = nullptr;
    std::vector<Collider2D*> colliders;  // volumes attached to this body
    int32_t index = -1;
    uint32_t seenChange = 0;         // transform change count matching the body's pose
    Vector2 builtScale{1, 1};
  };
  Fresh<RunState> m_Run;

  // Takes the body's velocity into m_Velocity and m_AngularVelocity.
  void RecordMotion();
};

}  // namespace engine
