#pragma once
// A power-up ("consumable"): a timed effect on the running character. Each kind derives
// from this behaviour; one template per kind is registered in the ConsumableDatabase, and
// copies are placed on the track or carried into a run.
//
// This holds what every kind shares: its identity and prices, its duration and the clock
// that ends it, and the activation and end of its effects (the activation sound on the
// controller's power-up source, the optional particle effect on the character's body).
//
// Over a power-up's life: the controller's UseConsumable hides it under the controller and
// runs Started as a task hosted by the controller; the run state calls Tick every frame and,
// once it is no longer active, Ended, then releases it; CleanConsumable ends and releases
// every active one at the end of a run.

#include <string>

#include "progress/ConsumableType.h"
#include "platform/assets/AssetReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/render/Sprite.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class CharacterInputController;

class Consumable : public engine::Behaviour {
 public:
  using ConsumableType = ::ConsumableType;

  float duration = 0.0f;                          // seconds the effect lasts
  engine::SpritePtr icon;                         // loadout, shop and run timer icon
  engine::AudioClipPtr activatedSound;            // optional, played while active
  engine::AssetReference ActivatedParticleReference;  // optional effect on the character
  bool canBeSpawned = true;                       // whether the track spawner may place it

  virtual ConsumableType GetConsumableType() const = 0;
  virtual std::string GetConsumableName() const = 0;
  virtual int GetPrice() const = 0;        // fishbones
  virtual int GetPremiumCost() const = 0;  // premium currency

  // `c` is the character carrying the power-up; never null.
  virtual bool CanBeUsed(CharacterInputController* c) {
    (void)c;
    return true;
  }
  // One frame of the effect: the clock advances by the frame's game time and the effect
  // stops being active once it reaches `duration`.
  virtual void Tick(CharacterInputController* c);
  // Task run once when the power-up becomes active, hosted by the controller: restarts the
  // clock, plays activatedSound on c's powerupSource, and shows the activated effect on the
  // character's body (waiting for it to load). Derived kinds run it to completion first.
  virtual engine::Task Started(CharacterInputController* c);
  // Releases a looping effect, stops this power-up's sound, and lets the sound of a power-up
  // still active play again (the last one in c's list wins).
  virtual void Ended(CharacterInputController* c);

  // Task: waits `time` seconds of game time, then releases `obj` through the asset loader.
  engine::Task TimedRelease(engine::Handle<engine::GameObject> obj, float time);

  // Restarts the clock (a second pickup of a kind that is already active).
  void ResetTime() { m_Run->sinceStart = 0.0f; }
  bool active() const { return m_Run->active; }
  float timeActive() const { return m_Run->sinceStart; }  // seconds

 protected:
  // What a running power-up builds up; a copy starts fresh: active, its clock at 0.
  struct RunState {
    bool active = true;   // false once the duration has passed
    float sinceStart = 0.0f;  // seconds the effect has been active
    engine::Handle<engine::ParticleSystem> particleSpawned;  // the activated effect, if any
  };
  engine::Fresh<RunState> m_Run;
};
