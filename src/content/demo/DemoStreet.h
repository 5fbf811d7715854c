#pragma once
// The demo's endless street: ten segments of 10 units moving towards the camera at
// `speed`; a segment that passes 10 units behind the runner moves to the far end with its
// fishbones shown again. It also writes the world-bending global "_Curvature" every frame
// (a steady drop with a slow sideways sway).

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
}

class DemoStreet : public engine::Behaviour {
  ENGINE_COMPONENT(DemoStreet)
 public:
  static constexpr int kSegments = 10;
  static constexpr float kSegmentLength = 10.0f;

  float speed = 12.0f;  // units per second
  engine::Vector4 curvature{0, 0.0015f, 0, 0};
  float sway = 0.0006f;  // sideways curvature amplitude
  std::vector<engine::Handle<engine::GameObject>> segments;
  float distance = 0;  // units travelled

  // Fishbones currently shown (children named "Fishbone" of the segments), for the runner.
  void VisibleFishbones(std::vector<engine::GameObject*>& out) const;

  void Update() override;
};
