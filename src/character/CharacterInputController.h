#pragma once
// The running character's controller: turns gestures (and keys, gamepad and mouse drags,
// which take the same road) into lane changes, jumps and slides, moves the body toward its
// lane and jump height every frame, drops the blob shadow on the ground below it, and keeps
// the run's per-character counters (lives, fishbones, premium, the carried power-up and the
// active ones).
//
// Sections: animation identifiers; scene fields; counters and properties; run lifecycle
// (called by the track manager); moves; power-ups; per-frame update; private state.
//
// The rig it relies on:
//   controller object  this behaviour + an AudioSource (jump and slide sounds); moved and
//                      turned along the track by the TrackManager
//   body object        child of the controller: CharacterCollider, a trigger BoxCollider and
//                      a second AudioSource; its local position is the offset from the track
//                      centre (x lane, y jump height, z 0)
//   character model    child of the body, attached by the TrackManager (Character)
//   blob shadow        a separate object, only positioned here
//
// Jumps and slides are measured in track distance (worldDistance), stretched by
// (1 + speedRatio), so the same obstacles are cleared at any speed.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include "platform/audio/AudioClip.h"

namespace engine {
class AudioSource;
}  // namespace engine

class Character;
class CharacterCollider;
class Consumable;
class TrackManager;

class CharacterInputController final : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterInputController)
 public:
  // ---- animation parameter identifiers, computed once when the class is first used ----
  static int32_t s_DeadHash, s_RunStartHash, s_MovingHash, s_JumpingHash, s_JumpingSpeedHash,
      s_SlidingHash;

  static constexpr int32_t k_StartingLane = 1;
  static constexpr float k_GroundingSpeed = 80.0f;         // units/s, jump target back to 0
  static constexpr float k_ShadowRaycastDistance = 100.0f;
  static constexpr float k_ShadowGroundOffset = 0.01f;
  static constexpr float k_TrackSpeedToJumpAnimSpeedRatio = 0.6f;
  static constexpr float k_TrackSpeedToSlideAnimSpeedRatio = 0.9f;
  static inline const engine::Vector3 k_StartingPosition{0.0f, 0.0f, 2.0f};

  CharacterInputController();
  CharacterInputController(const CharacterInputController& o);

  // ---- scene fields (null until set) ----
  engine::Handle<TrackManager> trackManager;        // set by the track manager at run start
  engine::Handle<Character> character;              // the model in use; set at run start
  engine::Handle<CharacterCollider> characterCollider;  // on the body object
  engine::Handle<engine::GameObject> blobShadow;
  float laneChangeSpeed = 1.0f;  // local units/s, one limit for sideways and vertical motion
  int32_t maxLife = 3;
  engine::Handle<Consumable> inventory;  // carried power-up; null once used or when none
  float jumpLength = 2.0f;   // track distance at the lowest speed
  float jumpHeight = 1.2f;   // peak height, local units
  float slideLength = 2.0f;  // track distance at the lowest speed
  engine::AudioClipPtr slideSound;      // may be null
  engine::AudioClipPtr laneChangeSound;  // at each lane change; may be null
  engine::AudioClipPtr powerUpUseSound;  // may be null
  engine::Handle<engine::AudioSource> powerupSource;  // active power-ups' activation sounds
  int32_t currentTutorialLevel = 0;  // 0 lane change, 1 jump, 2 slide, 3 done
  bool tutorialWaitingForValidation = false;

  // ---- run counters ----
  int32_t coins() const { return m_Coins; }
  void setCoins(int32_t v) { m_Coins = v; }
  int32_t premium() const { return m_Premium; }
  void setPremium(int32_t v) { m_Premium = v; }
  int32_t currentLife() const { return m_CurrentLife; }
  void setCurrentLife(int32_t v) { m_CurrentLife = v; }
  // Active power-ups in activation order; callers change the list in place.
  std::vector<engine::Handle<Consumable>>& consumables() { return m_ActiveConsumables; }
  bool isJumping() const { return m_Jumping; }
  bool isSliding() const { return m_Sliding; }
  // Not in the original interface; read by the run screen, the simulator and tests.
  int32_t currentLane() const { return m_CurrentLane; }
  bool isRunning() const { return m_IsRunning; }

  // ---- run lifecycle, driven by the track manager ----
  void Init();
  void Begin();
  void End();
  void CleanConsumable();
  void StartRunning();
  void StartMoving();
  void StopMoving();
  void CheatInvincible(bool invincible) { m_IsInvincible = invincible; }
  bool IsCheatInvincible() const { return m_IsInvincible; }

  // ---- moves ----
  void ChangeLane(int32_t direction);  // -1 left, +1 right
  void Jump();
  void StopJumping();
  void Slide();
  void StopSliding();
  // Whether the move of tutorial level `tutorialLevel` (0 lane change, 1 jump, 2 slide) may
  // be carried out; also records whether the tutorial still waits for its own move.
  bool TutorialMoveCheck(int32_t tutorialLevel);

  // ---- power-ups ----
  void UseInventory();
  void UseConsumable(Consumable* c);  // c never null

  // ---- engine moments ----
  void Update() override;
  void LateUpdate() override;  // the shadow, after the rig has been moved

 private:
  void DetectSwipe();
  void ReadButtons();
  // The commands a gesture (or a key) stands for, behind the tutorial's gates.
  void VerticalGesture(bool downward);
  void HorizontalGesture(int32_t direction);
  engine::Transform* body() const;  // the body object's transform; null without collider
  static void ComputeHashes();

  int32_t m_Coins = 0;
  int32_t m_Premium = 0;
  int32_t m_CurrentLife = 0;
  std::vector<engine::Handle<Consumable>> m_ActiveConsumables;
  int32_t m_ObstacleLayer = 0;  // layer mask with the single bit of the layer "Obstacle"
  bool m_IsInvincible = false;  // debug: obstacle contacts are ignored
  bool m_IsRunning = false;     // moves are carried out only while true
  float m_JumpStart = 0.0f;     // worldDistance where the jump began
  bool m_Jumping = false;
  bool m_Sliding = false;
  float m_SlideStart = 0.0f;    // worldDistance where the slide began
  engine::Handle<engine::AudioSource> m_Audio;  // the controller object's own source
  int32_t m_CurrentLane = k_StartingLane;
  engine::Vector3 m_TargetPosition{0.0f, 0.0f, 0.0f};  // y always 0: jump height added per frame
  engine::Vector2 m_StartingTouch{0.0f, 0.0f};         // pixels
  bool m_IsSwiping = false;
  // Gamepad stick: a direction fires once when pushed past 0.5 and re-arms below 0.3.
  bool m_StickXArmed = true;
  bool m_StickYArmed = true;
};
