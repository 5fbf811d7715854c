#pragma once
// A power-up that does nothing but be of its kind, with the name and prices a test gives it
// (the real kinds come with the game's power-ups).

#include <string>

#include "character/Consumable.h"

namespace testing_support {

class TestPowerup final : public Consumable {
  ENGINE_COMPONENT(TestPowerup)
 public:
  ConsumableType type = ConsumableType::COIN_MAG;
  std::string label = "Test";
  int price = 1;    // fishbones
  int premium = 0;  // premium currency
  ConsumableType GetConsumableType() const override { return type; }
  std::string GetConsumableName() const override { return label; }
  int GetPrice() const override { return price; }
  int GetPremiumCost() const override { return premium; }
};

}  // namespace testing_support
