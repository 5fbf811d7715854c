#pragma once
// The running character's contacts, on the body object with a trigger BoxCollider and an
// AudioSource. Contacts are told apart by the touched object's physics layer: 8 collectibles
// (fishbones and premium), 9 obstacles, 10 power-ups; every other layer is ignored.
// It also owns the blinking invincibility after a hit, the fishbones the magnet pulls in,
// the box's sliding shape and the record of how the run ended.
//
// Sections: constants; scene fields; properties; operations; engine moments; private state.

#include <cstdint>
#include <vector>

#include "character/DeathEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include "platform/audio/AudioClip.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Collider;
class ParticleSystem;
}  // namespace engine

class CharacterInputController;

class CharacterCollider final : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterCollider)
 public:
  using DeathEvent = ::DeathEvent;

  static const int32_t s_HitHash;      // trigger "Hit"
  static int32_t s_BlinkingValueHash;  // shader global "_BlinkingValue"; computed in Init

  static constexpr float k_MagnetSpeed = 10.0f;  // units/s
  static constexpr int32_t k_CoinsLayerIndex = 8;
  static constexpr int32_t k_ObstacleLayerIndex = 9;
  static constexpr int32_t k_PowerupLayerIndex = 10;
  static constexpr float k_DefaultInvinsibleTime = 2.0f;  // seconds
  // How far towards white the character is drawn all through its invincibility when the
  // player has asked for reduced motion (instead of flashing on and off every 0.1 s).
  static constexpr float k_SteadyBlink = 0.45f;
  static inline const engine::Vector3 k_SlidingColliderScale{1.0f, 0.5f, 1.0f};
  static inline const engine::Vector3 k_NotSlidingColliderScale{1.0f, 2.0f, 1.0f};

  CharacterCollider();

  // ---- scene fields ----
  engine::Handle<CharacterInputController> controller;
  engine::Handle<engine::ParticleSystem> koParticle;  // knock-out effect; may be null
  engine::AudioClipPtr coinSound;     // may be null
  engine::AudioClipPtr premiumSound;  // may be null
  // Fishbones being pulled toward the body by the magnet; keeps its capacity. Run-time
  // state: a copy starts with none.
  engine::Fresh<std::vector<engine::Handle<engine::GameObject>>> magnetCoins;

  // ---- properties ----
  bool tutorialHitObstacle() const { return m_Run->tutorialHitObstacle; }
  void setTutorialHitObstacle(bool v) { m_Run->tutorialHitObstacle = v; }
  DeathEvent deathData() const { return m_Run->deathData; }
  engine::BoxCollider* collider() const;  // null before Start or without a box
  engine::AudioSource* audio() const;     // null before Start or without a source
  bool isInvincible() const { return m_Run->invincible; }

  // ---- operations ----
  void Init();
  void Slide(bool sliding);
  void SetInvincibleExplicit(bool invincible) { m_Run->invincible = invincible; }
  void SetInvincible(float timer = k_DefaultInvinsibleTime);

  // ---- engine moments ----
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* c) override;

 private:
  engine::Task InvincibleTimer(float timer);
  void TakeCollectible(engine::Collider* c);
  void HitObstacle(engine::Collider* c);

  // What the body builds up over a run; a copy starts with no invincibility and an empty
  // death record.
  struct RunState {
    bool tutorialHitObstacle = false;
    bool invincible = false;
    DeathEvent deathData;
    engine::Handle<engine::BoxCollider> collider;  // taken in Start
    engine::Handle<engine::AudioSource> audio;     // taken in Start
  };
  engine::Fresh<RunState> m_Run;
};
