#pragma once
// Invincibility: obstacles are run through for the power-up's duration, with the character
// blinking. The body's flag is set again every frame, so the invincibility holds even when
// the shorter one after a hit ends first; when the power-up ends the flag is cleared, which
// also ends any blinking still running.

#include <string>

#include "character/Consumable.h"

class Invincibility final : public Consumable {
  ENGINE_COMPONENT(Invincibility)
 public:
  ConsumableType GetConsumableType() const override { return ConsumableType::INVINCIBILITY; }
  std::string GetConsumableName() const override { return "Invincible"; }
  int GetPrice() const override { return 1500; }
  int GetPremiumCost() const override { return 5; }

  void Tick(CharacterInputController* c) override;
  // The base activation first, then the blinking invincibility for `duration`.
  engine::Task Started(CharacterInputController* c) override;
  void Ended(CharacterInputController* c) override;
};
