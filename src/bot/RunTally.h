#pragma once
// Counts what happens to the running character: pickups by kind (fishbones, premium items,
// each power-up), power-ups used (picked up on the track or taken from the held one) and
// obstacle hits by obstacle kind. For tools and soak runs: it sits on the body object next
// to the CharacterCollider and hears the same contacts; a contact with an obstacle counts
// as a hit when the collider has been switched off by the end of the frame (which the
// character does on every hit it takes, and never while invincible).
//
// The counts live in fixed slots, so counting allocates nothing in a running game.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/ConsumableType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

namespace engine {
class Collider;
}  // namespace engine

class CharacterInputController;
class Consumable;

class RunTally final : public engine::Behaviour {
  ENGINE_COMPONENT(RunTally)
 public:
  static constexpr size_t kKinds = static_cast<size_t>(ConsumableType::MAX_COUNT);

  // The controller whose held power-up is watched; may be null (no held power-up counted).
  engine::Handle<CharacterInputController> controller;

  struct Hit {
    std::string_view kind;  // the obstacle's class name (or `name` for an object without one)
    std::string name;
    int32_t count = 0;
  };
  struct Counts {
    int32_t fishbones = 0, premium = 0;
    std::array<int32_t, kKinds> powerupsPicked{};  // by ConsumableType
    std::array<int32_t, kKinds> powerupsUsed{};
    std::array<std::string, kKinds> powerupNames;  // GetConsumableName() of each kind seen
    std::vector<Hit> hits;                         // in the order first hit
  };
  const Counts& counts() const { return *m_Counts; }
  int32_t hitCount() const;

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void LateUpdate() override;

 private:
  void CountUse(const Consumable* c);

  engine::Fresh<Counts> m_Counts;
  engine::Fresh<std::vector<engine::Handle<engine::Collider>>> m_Contacts;  // obstacles touched this frame
  engine::Handle<Consumable> m_Held;  // the held power-up at the last look
};
