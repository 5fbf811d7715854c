#pragma once
// The extra life: a life back when one has been lost, or 10 fishbones when the lives are
// full. Granted once, when the activation has finished; the power-up then stays in the
// active list (with its timer icon) until its duration has passed. Carried into a run it is
// kept in the inventory while the lives are full; picked up on the track it is always used.

#include <cstdint>
#include <string>

#include "character/Consumable.h"

class ExtraLife final : public Consumable {
  ENGINE_COMPONENT(ExtraLife)
 public:
  static constexpr int32_t k_MaxLives = 3;
  static constexpr int32_t k_CoinValue = 10;  // fishbones instead of a life

  ConsumableType GetConsumableType() const override { return ConsumableType::EXTRALIFE; }
  std::string GetConsumableName() const override { return "Life"; }
  int GetPrice() const override { return 2000; }
  int GetPremiumCost() const override { return 5; }

  // False while the lives are full.
  bool CanBeUsed(CharacterInputController* c) override;
  engine::Task Started(CharacterInputController* c) override;
};
