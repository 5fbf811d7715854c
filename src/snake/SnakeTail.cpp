#include "snake/SnakeTail.h"

#include "platform/core/Transform.h"

using namespace engine;

// Taken on Awake as well as before the first frame, so that AddTail works from the start.
void SnakeTail::Awake() { Start(); }

void SnakeTail::Start() {
  m_State->_transform = transform();
  m_State->_defaultTailPosition = TailChain::ParkingPlace(transform()->position().y);
}

void SnakeTail::Update() {
  MoveSnake();
  RotateSnake();
}

void SnakeTail::MoveSnake() {
  Transform* head = m_State->_transform;
  const Vector3 next = head->position() + head->forward() * speed;
  MoveTails();
  head->setPosition(next);
}

void SnakeTail::MoveTails() { TailChain::CatchUp(m_State->_transform->position(), tails, bonesDistance); }

void SnakeTail::AddTail() {
  TailChain::Grow(bonePrefab.get(), m_State->_defaultTailPosition, tails);
}
