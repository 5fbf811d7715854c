#pragma once
// The snake game: a head that moves forward by itself, steered left and right; food that
// lengthens the body; walls and the body itself that cost a life; after the last life the
// menu scene "MenuScene" comes back 3 seconds later.
//
// The head moves `speed` world units per rendered frame (frame time is not used), so its
// speed follows the frame rate: the snake scenes run at a fixed 60 frames per second.
// Steering turns the head 6 degrees per frame at full deflection (SteerInput: keys, stick,
// d-pad, or holding a half of the touch screen).
//
// The body follows by the catch-up ripple of TailChain; a new part waits at the parking
// place (10, start height, 0) beside the play area until the chain takes it, and so do all
// parts after a lost life (the body is not shortened). The head carries a trigger volume
// and a kinematic body; food is tagged "Food", walls "Wall" and body parts "Tail".
//
// Contacts are still handled after the game is over (food is eaten; a danger contact takes
// another life and puts the snake back).

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Event.h"
#include "platform/ui/Text.h"
#include "snake/TailChain.h"

class Player final : public engine::Behaviour {
  ENGINE_COMPONENT(Player)
 public:
  static constexpr const char* kMenuScene = "MenuScene";
  static constexpr float k_TurnDegreesPerFrame = 6.0f;

  engine::Event<> onEat;       // food eaten
  engine::Event<> onDie;       // a life lost
  engine::Event<> onGameOver;  // the last life lost
  engine::Handle<engine::Text> livesText;  // may be null
  TailChain::Parts tails;                  // the body, from the head backwards
  float bonesDistance = 0.5f;              // world units
  // A body part; its stored position is also where the head starts again after a lost life.
  engine::Handle<engine::GameObject> bonePrefab;
  // A food item; its stored height and rotation are those of every food item.
  engine::Handle<engine::GameObject> foodPrefab;
  float speed = 0.05f;  // world units per rendered frame

  int32_t livesLeft() const { return m_State->_livesLeft; }
  bool isGameOver() const { return m_State->_isGameOver; }
  engine::Vector3 defaultTailPosition() const { return m_State->_defaultTailPosition; }
  float worldLimit() const { return _worldLimit; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void SetLivesText();
  void AddFood();
  void RotateSnake();
  void MoveSnake();
  void MoveTails();
  void AddTail();
  void NextGameTry();
  engine::Task GameOver();

  std::array<std::string, 2> _dangerObjects{"Wall", "Tail"};  // tags whose contact costs a life
  float _worldLimit = 5.0f;  // half-size of the square in which food is placed

  struct State {
    engine::Transform* _transform = nullptr;  // the head's; set on Start
    engine::Vector3 _defaultTailPosition{0.0f};
    int32_t _livesLeft = 3;
    bool _isGameOver = false;  // stops movement and steering
  };
  engine::Fresh<State> m_State;
};
