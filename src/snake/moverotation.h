#pragma once
// A self-steering head whose body follows the path it has taken: every frame the head moves
// `moveSpeed` units per second along its forward direction and turns by the steering
// (SteerInput) x `steerSpeed` degrees per second, and its new position goes to the front of
// `positionHistory`. Body part i heads for the history entry i x Gap frames old (the oldest
// one while the history is shorter), closing (target - position) x moveSpeed x frame time
// of the distance, and faces it.
//
// Before its first frame the head makes 12 body parts from `bodyprefab` (at the template's
// own place; they then converge on the path).
//
// positionHistory holds only what is read: entries older than (parts - 1) x Gap frames are
// dropped, so it stays (parts - 1) x Gap + 1 long instead of growing by one entry every
// frame for as long as the scene runs.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class moverotation final : public engine::Behaviour {
  ENGINE_COMPONENT(moverotation)
 public:
  static constexpr int k_StartParts = 12;

  float moveSpeed = 5.0f;    // world units per second
  float steerSpeed = 180.0f; // degrees per second at full deflection
  engine::Handle<engine::GameObject> bodyprefab;
  int32_t Gap = 10;          // frames of history between two parts
  engine::Fresh<std::vector<engine::Handle<engine::GameObject>>> BodyParts;
  engine::Fresh<std::vector<engine::Vector3>> positionHistory;  // newest first

  // One more body part from `bodyprefab` at the template's own place and rotation.
  void GrowSnake();
  // Entries the history keeps for the body as it is: (parts - 1) x Gap + 1, at least 1.
  size_t historyLength() const;

  void Start() override;
  void Update() override;
};
