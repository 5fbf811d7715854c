#pragma once
// Stands in for the loadout under a panel (the shop, the settings): counts the refreshes and
// the power-up unequips the panel asks of it.

#include "menus/LoadoutControls.h"
#include "platform/core/Behaviour.h"

namespace testing_support {

class FakeLoadout final : public engine::Behaviour, public LoadoutControls {
  ENGINE_COMPONENT(FakeLoadout)
 public:
  int refreshed = 0, unequipped = 0;
  void Refresh() override { ++refreshed; }
  void UnequipPowerup() override { ++unequipped; }
};

}  // namespace testing_support
