#pragma once
// The demo's character: three lanes 1.5 units apart, a jump of 1.6 units over 0.6 s, and
// the controls listed in DemoScene.h. Picks up fishbones (objects named "Fishbone" that
// DemoStreet moves past) within 0.7 units of its lane and height, with a chime and a burst
// of particles.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

class DemoStreet;

class DemoLaneRunner : public engine::Behaviour {
  ENGINE_COMPONENT(DemoLaneRunner)
 public:
  static constexpr float kLaneOffset = 1.5f;
  static constexpr float kLaneSpeed = 9.0f;     // units per second sideways
  static constexpr float kJumpHeight = 1.6f;
  static constexpr float kJumpLength = 0.6f;    // seconds in the air
  static constexpr float kSwipe = 0.04f;        // fraction of the screen width

  engine::Handle<engine::AudioSource> audio;       // may be null: silent
  engine::Handle<engine::ParticleSystem> burst;    // may be null
  engine::Handle<engine::Text> scoreLabel;         // may be null
  engine::Handle<DemoStreet> street;               // may be null: nothing to pick up

  int lane = 1;
  int fishbones = 0;
  int laneChanges = 0;
  int jumps = 0;

  void ChangeLane(int direction);
  void Jump();
  void Blink();

  void Update() override;
  void OnGUI() override;

 private:
  engine::Task BlinkFor(float seconds);
  void ReadTouches();
  void PickUp();
  float m_JumpTime = -1;  // seconds since the jump began; < 0 on the ground
  bool m_Swiping = false;
  bool m_TouchOverUi = false;
  engine::Vector2 m_TouchStart{0, 0};
  bool m_AxisHeld = false;  // the gamepad stick is past half way (one lane per push)
  std::string m_Score;
  std::vector<engine::GameObject*> m_Near;  // scratch for PickUp
};
