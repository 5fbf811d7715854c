#pragma once
// A sky made as a mesh: a dome of vertex colours from the horizon's colour (which the fog
// also takes) up to the zenith's, drawn in one plain colour per pixel. It stays centred on
// whatever it follows (SkyDome::Follow), inside the camera's far plane, and draws after
// the opaque street (its material's queue), so the street's pixels are not shaded twice.

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class Transform;
}

class SkyDome {
 public:
  static constexpr float kRadius = 110.0f;
  // A dome of `kRadius` (made on each call; themes keep theirs).
  static engine::MeshPtr Build(const engine::Color& zenith, const engine::Color& horizon);
  // The dome's material: unlit vertex colours, drawn after the opaque street (shared).
  static const engine::MaterialPtr& Material();
};

// Keeps its object where `target` is (position only), every frame after the moves.
class FollowPosition final : public engine::Behaviour {
  ENGINE_COMPONENT(FollowPosition)
 public:
  engine::Handle<engine::Transform> target;
  void LateUpdate() override;
};
