#pragma once
// Builds content out of simple shapes: a child object with a mesh, a material, and a local
// placement, under a parent (which may be a template: the part is then a template too).
// Materials are plain lit colours made once per colour and kept for the process.

#include <span>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class ShapeBuilder {
 public:
  // A child named `name` under `parent` drawing `mesh` with `material`, at local `position`,
  // turned by `euler` degrees and scaled by `scale`.
  static engine::GameObject* Part(engine::Transform* parent, std::string name,
                                  const engine::MeshPtr& mesh, const engine::MaterialPtr& material,
                                  const engine::Vector3& position, const engine::Vector3& scale,
                                  const engine::Vector3& euler = engine::Vector3(0.0f));
  // One shape of a combined mesh: `mesh` placed as Part places it.
  struct Piece {
    engine::MeshPtr mesh;
    engine::Vector3 position{0.0f}, scale{1.0f}, euler{0.0f};
  };
  // One mesh of several shapes in one material, so an object the street repeats by the
  // hundred is one instance to draw rather than one per shape. Scales must be positive
  // (a mirrored piece would wind the wrong way).
  static engine::MeshPtr Combine(std::string name, std::span<const Piece> pieces);
  // An empty child used as a pivot that animations turn.
  static engine::GameObject* Pivot(engine::Transform* parent, std::string name,
                                   const engine::Vector3& position);
  // A shared lit material of this colour (one per distinct colour and shader).
  static engine::MaterialPtr Lit(const engine::Color& color);
  static engine::MaterialPtr Unlit(const engine::Color& color);
  // Lit and inked: an outline round the silhouette (what the player must see at speed).
  static engine::MaterialPtr Inked(const engine::Color& color);
  // Unlit and alpha blended (shadows, glows).
  static engine::MaterialPtr Transparent(const engine::Color& color);
};
