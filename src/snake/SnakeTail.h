#pragma once
// A head that moves straight along its forward direction, a fixed step per rendered frame,
// with a body that follows by the same catch-up ripple as the snake game's (TailChain); no
// steering, no food, no lives. AddTail lengthens it (a new part waits at the parking place
// until the chain takes it).

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "snake/TailChain.h"

class SnakeTail final : public engine::Behaviour {
  ENGINE_COMPONENT(SnakeTail)
 public:
  TailChain::Parts tails;
  float bonesDistance = 0.5f;
  engine::Handle<engine::GameObject> bonePrefab;
  engine::Handle<engine::GameObject> foodPrefab;  // not used: this head eats nothing
  float speed = 0.05f;                            // world units per rendered frame

  engine::Vector3 defaultTailPosition() const { return m_State->_defaultTailPosition; }

  void AddTail();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void MoveSnake();
  void MoveTails();
  // Steering: this head is never steered.
  void RotateSnake() {}

  struct State {
    engine::Transform* _transform = nullptr;
    engine::Vector3 _defaultTailPosition{0.0f};
  };
  engine::Fresh<State> m_State;
};
