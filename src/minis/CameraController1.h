#pragma once
// Keeps its object at a fixed offset from `player`: the offset it has before the first
// frame, re-applied after all per-frame updates.

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class CameraController1 final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraController1)
 public:
  engine::Handle<engine::GameObject> player;
  engine::Vector3 offset{0, 0, 0};  // own position − player's, taken before the first frame

  void Start() override;
  void LateUpdate() override;
};
