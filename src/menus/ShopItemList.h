#pragma once
// The shop's power-up list: one row per kind that the power-up registry holds a template
// for, in the order of the kinds. Power-ups are bought in any number: a row shows the
// player's count and is never "Owned"; a purchase adds one to the stock.

#include <vector>

#include "menus/ShopList.h"
#include "progress/ConsumableType.h"

class ShopItemList final : public ShopList {
  ENGINE_COMPONENT(ShopItemList)
 public:
  static constexpr const char* k_FailureText = "Unable to load item shop list";

  // Every kind from NONE to MAX_COUNT, ascending.
  static const std::vector<ConsumableType>& s_ConsumablesTypes();

  void Populate() override;
};
