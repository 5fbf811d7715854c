#pragma once
// The shop's character list: one row per character of the registry, in its order. A
// character is owned once; one whose template (the model the loadout and the run load by
// its name) is not in the catalog shows as unavailable and cannot be bought.

#include <string>

#include "menus/ShopList.h"

class ShopCharacterList final : public ShopList {
  ENGINE_COMPONENT(ShopCharacterList)
 public:
  static constexpr const char* k_FailureText = "Unable to load character shop list";

  ShopCharacterList() { rebuildAfterPurchase = true; }

  // Why the character of this name cannot be had (its template is missing); empty when it can.
  static std::string MissingTemplate(const std::string& characterName);

  void Populate() override;
};
