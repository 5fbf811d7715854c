#pragma once
// The score doubler: while it runs, the track manager's multiplier goes through
// MultiplyModify, which doubles it. A second pickup while one runs only restarts the running
// one's clock (the controller discards the new one), so the score never doubles twice.

#include <cstdint>
#include <string>

#include "character/Consumable.h"

class Score2Multiplier final : public Consumable {
  ENGINE_COMPONENT(Score2Multiplier)
 public:
  static int32_t MultiplyModify(int32_t multi) { return multi * 2; }

  ConsumableType GetConsumableType() const override { return ConsumableType::SCORE_MULTIPLAYER; }
  std::string GetConsumableName() const override { return "x2"; }
  int GetPrice() const override { return 750; }
  int GetPremiumCost() const override { return 0; }

  // The base activation (with its effect) first; the doubling starts once it has finished.
  engine::Task Started(CharacterInputController* c) override;
  void Ended(CharacterInputController* c) override;
};
