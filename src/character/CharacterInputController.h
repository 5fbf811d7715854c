#pragma once
// The running character's controller: turns gestures (and keys, gamepad and mouse drags,
// which take the same road) into lane changes, jumps and slides, moves the body toward its
// lane and jump height every frame, drops the blob shadow on the ground below it, and keeps
// the run's per-character counters (lives, fishbones, premium, the carried power-up and the
// active ones).
//
// It is the runner the track manager carries (TrackRunner): the track moves its object along
// the path and tells it when the run starts, moves and ends.
//
// Sections: animation identifiers; scene fields; counters and properties; run lifecycle
// (called by the run set-up and the track manager); moves; power-ups; per-frame update;
// private state.
//
// The rig it relies on:
//   controller object  this behaviour + an AudioSource (jump and slide sounds); moved and
//                      turned along the track by the TrackManager
//   body object        child of the controller: CharacterCollider, a trigger BoxCollider and
//                      a second AudioSource; its local position is the offset from the track
//                      centre (x lane, y jump height, z 0)
//   character model    child of the body, attached at each run start (Character)
//   blob shadow        a separate object, only positioned here
//
// Jumps and slides are measured in track distance (worldDistance), stretched by
// (1 + speedRatio), so the same obstacles are cleared at any speed.

#include <cstdint>
#include <vector>

#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include "platform/audio/AudioClip.h"
#include "progress/RunView.h"
#include "track/TrackRunner.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class Character;
class CharacterCollider;
class Consumable;
class TrackManager;

class CharacterInputController final : public TrackRunner, public RunView {
  ENGINE_COMPONENT(CharacterInputController)
 public:
  // ---- animation parameter identifiers, computed once when the class is first used ----
  static const int32_t s_DeadHash, s_RunStartHash, s_MovingHash, s_JumpingHash, s_JumpingSpeedHash,
      s_SlidingHash;

  static constexpr int32_t k_StartingLane = 1;
  static constexpr float k_GroundingSpeed = 80.0f;         // units/s, jump target back to 0
  static constexpr float k_ShadowRaycastDistance = 100.0f;
  static constexpr float k_ShadowGroundOffset = 0.01f;
  static constexpr float k_TrackSpeedToJumpAnimSpeedRatio = 0.6f;
  static constexpr float k_TrackSpeedToSlideAnimSpeedRatio = 0.9f;
  static inline const engine::Vector3 k_StartingPosition{0.0f, 0.0f, 2.0f};


  // ---- scene fields (null until set) ----
  engine::Handle<TrackManager> trackManager;        // set at run start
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
  int32_t coins() const override { return m_Run->coins; }
  void setCoins(int32_t v) { m_Run->coins = v; }
  int32_t premium() const { return m_Run->premium; }
  void setPremium(int32_t v) { m_Run->premium = v; }
  int32_t currentLife() const { return m_Run->currentLife; }
  void setCurrentLife(int32_t v) { m_Run->currentLife = v; }
  // Active power-ups in activation order; callers change the list in place.
  std::vector<engine::Handle<Consumable>>& consumables() { return m_Run->activeConsumables; }
  bool isJumping() const override { return m_Run->jumping; }
  bool isSliding() const override { return m_Run->sliding; }
  // Read by the run screen, the simulator and tests.
  int32_t currentLane() const { return m_Run->currentLane; }
  bool isRunning() const { return m_Run->isRunning; }

  // ---- what the missions see of the run (RunView) ----
  const RunView* missionView() const override { return this; }
  float worldDistance() const override;  // the track's; 0 without one
  int32_t multiplier() const override;   // the track's; 1 without one
  int LookUnder(std::span<Overlap> out) const override;

  // The character controller a track manager carries; null when it carries none.
  static CharacterInputController* Of(const TrackManager* track);

  // ---- run lifecycle, driven by the run set-up and the track manager ----
  // A fresh run's start: the run state as a new controller's (a slide or jump left by the
  // last run ended, the body standing), at k_StartingPosition in the centre lane with
  // maxLife lives.
  void Init();
  void Begin();
  void End() override;
  void CleanConsumable();
  void StartRunning() override;
  void StartMoving() override;
  void StopMoving();
  engine::Animator* modelAnimator() const override;
  // The body's blinking invincibility (CharacterCollider::SetInvincible).
  void SetInvincible(float seconds) override;
  void CheatInvincible(bool invincible) { m_Run->isInvincible = invincible; }
  // While the pause menu is up its keys and touches are the menu's: no gesture or key gives
  // the character a command (a tutorial prompt pauses the run too, but waits for one). Nor
  // does the key that closed it (Return or A pressing "Resume"), in the frame it did so.
  // The run state holds them too while the character lies dead. Held commands include the
  // carried power-up (UseInventory does nothing). Each run begins with the commands free.
  void setCommandsHeld(bool held);
  bool IsCheatInvincible() const { return m_Run->isInvincible; }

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
  // Uses the carried power-up (the run screen's button, E, Return, the right shoulder);
  // nothing while the commands are held.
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

  // What the controller builds up over a run; a copy, and every fresh run (Init), starts
  // as a new controller: no counters, not running, in the centre lane, no move under way.
  struct RunState {
    RunState() { activeConsumables.reserve(8); }
    int32_t coins = 0;
    int32_t premium = 0;
    int32_t currentLife = 0;
    std::vector<engine::Handle<Consumable>> activeConsumables;  // keeps its capacity
    int32_t obstacleLayer = 0;  // layer mask with the single bit of the layer "Obstacle"
    bool isInvincible = false;  // debug: obstacle contacts are ignored
    bool isRunning = false;     // moves are carried out only while true
    float jumpStart = 0.0f;     // worldDistance where the jump began
    bool jumping = false;
    bool sliding = false;
    float slideStart = 0.0f;    // worldDistance where the slide began
    engine::Handle<engine::AudioSource> audio;  // the controller object's own source
    int32_t currentLane = k_StartingLane;
    engine::Vector3 targetPosition{0.0f, 0.0f, 0.0f};  // y always 0: jump height added per frame
    engine::Vector2 startingTouch{0.0f, 0.0f};         // pixels
    bool isSwiping = false;
    bool commandsHeld = false;      // setCommandsHeld
    int32_t commandsFreedFrame = -1;  // the frame the hold ended in
    // Gamepad stick: a direction fires once when pushed past 0.5 and re-arms below 0.3.
    bool stickXArmed = true;
    bool stickYArmed = true;
  };
  engine::Fresh<RunState> m_Run;
};
