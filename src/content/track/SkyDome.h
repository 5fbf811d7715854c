#pragma once
// A sky made as a mesh: a dome of vertex colours from the horizon's colour (which the fog
// also takes) up to the zenith's, drawn in one plain colour per pixel. It stays centred on
// whatever it follows (FollowPosition), inside the camera's far plane, and draws first
// without writing depth (a sky material), so the street paints over it: drawn after the
// street, a software rasteriser would test every hidden pixel of it again (3.5 ms of CPU a
// frame at 1280x720, measured).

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
  // The dome's material: plain vertex colours, drawn first and writing no depth (shared).
  static const engine::MaterialPtr& Material();
};

// Keeps its object where `target` is (position only), every frame after the moves.
class FollowPosition final : public engine::Behaviour {
  ENGINE_COMPONENT(FollowPosition)
 public:
  engine::Handle<engine::Transform> target;
  void LateUpdate() override;
};
