#pragma once
// A rectangle volume: `size` (world units, before scale) around `offset`.

#include "platform/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D)
 public:
  BoxCollider2D() = default;

  const Vector2& size() const { return m_Size; }
  // Negative sizes are taken as their magnitude.
  void setSize(const Vector2& size);

  void BuildPieces(std::vector<Piece>& out) const override;

 protected:
  Bounds2D WorldBounds(const Matrix4x4& localToWorld) const override;
  bool WorldContains(const Matrix4x4& localToWorld, const Vector2& worldPoint) const override;

 private:
  Vector2 m_Size{1, 1};
};

}  // namespace engine
