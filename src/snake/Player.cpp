/*
 * Update advances the head and pulls the body after it, and LateUpdate steers, so a turn shows in
 * the next frame's move. Everything else starts from trigger contacts: food grows the body and
 * places the next item, a danger tag costs a life and puts the snake back. Listeners hear of a
 * contact before this class acts on it.
 */
#include "snake/Player.h"

#include "platform/app/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "snake/SteerInput.h"

using namespace engine;

void Player::Awake() {
  // Taken here as well as before the first frame: a contact can be reported in the first
  // frame's physics step, which comes before Start.
  State& s = *m_State;
  s._transform = transform();
  s._defaultTailPosition = TailChain::ParkingPlace(s._transform->position().y);
}

void Player::Start() {
  State& s = *m_State;
  s._transform = transform();
  s._defaultTailPosition = TailChain::ParkingPlace(s._transform->position().y);
  SetLivesText();
  AddFood();
}

void Player::Update() {
  if (!m_State->_isGameOver) MoveSnake();
}

void Player::LateUpdate() {
  if (!m_State->_isGameOver) RotateSnake();
}

void Player::SetLivesText() {
  if (Text* t = livesText.get()) t->text = std::to_string(m_State->_livesLeft) + " LIVES LEFT";
}

void Player::AddFood() {
  const GameObject* food = foodPrefab.get();
  // Returning before the draws means that a missing template leaves the random sequence untouched.
  if (!food) return;
  // x first, then z: the order the generator is drawn in is part of a seeded game.
  const float x = Random::Range(-_worldLimit, _worldLimit);
  const float h = food->transform()->position().y;
  const float z = Random::Range(-_worldLimit, _worldLimit);
  Instantiate(food, Vector3(x, h, z), food->transform()->rotation());
}

void Player::RotateSnake() {
  const float axis = SteerInput::Read();
  if (axis != 0.0f) m_State->_transform->Rotate({0.0f, axis * k_TurnDegreesPerFrame, 0.0f});
}

void Player::MoveSnake() {
  Transform* head = m_State->_transform;
  const Vector3 next = head->position() + head->forward() * speed;
  // Must come before the head is moved: the body reads the head's current position as the spot
  // being left. Afterwards, the first part could jump right onto the head.
  MoveTails();
  head->setPosition(next);
}

void Player::MoveTails() { TailChain::CatchUp(m_State->_transform->position(), tails, bonesDistance); }

void Player::AddTail() { TailChain::Grow(bonePrefab.get(), m_State->_defaultTailPosition, tails); }

void Player::OnTriggerEnter(Collider* other) {
  GameObject* go = other->gameObject();
  if (go->CompareTag("Food")) {
    onEat.Invoke();
    Object::Destroy(go);
    AddTail();
    AddFood();
    return;
  }
  for (const std::string& tag : _dangerObjects)
    if (go->CompareTag(tag)) {
      // Runs before the life is taken, so a listener that reads livesLeft() on the first loss
      // still sees 3.
      onDie.Invoke();
      NextGameTry();
      // One contact costs at most one life, whatever the tag list holds.
      return;
    }
}

void Player::NextGameTry() {
  State& s = *m_State;
  s._livesLeft -= 1;
  SetLivesText();
  if (s._livesLeft < 1) {
    s._isGameOver = true;
    onGameOver.Invoke();
    StartCoroutine(GameOver());
  }
  // Only the position is reset; the head keeps its heading. This runs after the last life too.
  if (const GameObject* bone = bonePrefab.get()) s._transform->setPosition(bone->transform()->position());
  // The parts keep their number and leave the parking place one by one as the head moves on, about
  // one every 10 frames at the default speed 0.05 and distance 0.5.
  TailChain::Park(tails, s._defaultTailPosition);
}

Task Player::GameOver() {
  // Falls to 2, 1, 0 after successive waits, so the menu loads after the third second.
  int counter = 3;
  for (;;) {
    co_await WaitForSeconds(1.0f);
    counter -= 1;
    if (counter <= 0) {
      SceneManager::LoadScene(kMenuScene);
      co_return;
    }
  }
}
