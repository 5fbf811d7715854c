#pragma once
// A disc volume of `radius` (world units, before scale) around `offset`. Under a non-uniform
// scale the disc stays round, with the larger of the x and y scales.

#include "platform/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D)
 public:
  CircleCollider2D() = default;

  float radius() const { return m_Radius; }
  // Negative radii are taken as their magnitude.
  void setRadius(float radius);

  void BuildPieces(std::vector<Piece>& out) const override;

 protected:
  Bounds2D WorldBounds(const Matrix4x4& localToWorld) const override;
  bool WorldContains(const Matrix4x4& localToWorld, const Vector2& worldPoint) const override;

 private:
  float m_Radius = 0.5f;
};

}  // namespace engine
