#pragma once
// Base of the 2D collision volumes (box, circle, polygon). A volume lives in the x/y plane of
// its transform (z is ignored) and scales with the transform's x/y scale. It belongs to the
// nearest live Rigidbody2D on its object or above it; without one it is a static volume that
// follows its transform. A volume takes part in contacts and queries only while it is
// enabled and its object active; a trigger volume reports OnTriggerEnter2D instead of
// OnCollisionEnter2D and pushes nothing.
//
// Shape settings are accessors: changing one on a live volume rebuilds it at once.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics2d/Bounds2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  Collider2D() = default;
  // A copy has the settings; it builds its own physics shape when it becomes live.
  ~Collider2D() override;

  bool isTrigger() const { return m_IsTrigger; }
  void setIsTrigger(bool trigger);
  // Centre of the shape in the volume's local space, before scale (world units).
  const Vector2& offset() const { return m_Offset; }
  void setOffset(const Vector2& offset);
  // Surface settings of the contact response.
  float friction() const { return m_Friction; }
  void setFriction(float f);
  float bounciness() const { return m_Bounciness; }
  void setBounciness(float b);

  // The body this volume moves with; null for a static volume or one that is not live.
  Rigidbody2D* attachedRigidbody() const { return m_Run->rigidbody; }
  // World-space box around the shape at the transform's current placement.
  Bounds2D bounds() const;
  // Whether the world point lies inside the shape (edges included), at the current placement.
  bool OverlapPoint(const Vector2& point) const;

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the 2D world ----
  // One convex piece of a shape in the volume's local space, before scale.
  struct Piece {
    static constexpr int kMaxVertices = 8;
    bool circle = false;
    Vector2 center{0, 0};  // circle
    float radius = 0;      // circle
    int count = 0;         // polygon: convex, 3..8 vertices
    Vector2 vertices[kMaxVertices];
  };
  // Appends the convex pieces of the shape. An empty result means the shape is degenerate.
  virtual void BuildPieces(std::vector<Piece>& out) const = 0;

 protected:
  // The shape placed by `localToWorld` (the transform with its scale): its box, and whether
  // a world point lies inside it.
  virtual Bounds2D WorldBounds(const Matrix4x4& localToWorld) const = 0;
  virtual bool WorldContains(const Matrix4x4& localToWorld, const Vector2& worldPoint) const = 0;
  // Rebuilds the physics shape of a live volume after a setting changed.
  void ShapeChanged();

 private:
  friend class Physics2DWorld;
  bool m_IsTrigger = false;
  Vector2 m_Offset{0, 0};
  float m_Friction = 0.4f;
  float m_Bounciness = 0;

  // Run-time state, owned by the world while registered; a copy starts without.
  struct RunState {
    Physics2DWorld* world = nullptr;    // non-null while registered
    Rigidbody2D* rigidbody = nullptr;   // the body it is attached to, if any
    b2Body* body = nullptr;             // its rigidbody's body, or its own static body
    bool ownBody = false;               // body was made for this volume alone
    std::vector<b2Fixture*> fixtures;
    int32_t index = -1;                 // slot in the world's list
    uint32_t seenChange = 0;            // transform change count last pushed to its own body
    Vector2 builtScale{1, 1};           // the scale its fixtures were built with
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
