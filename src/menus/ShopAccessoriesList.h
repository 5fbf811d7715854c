#pragma once
// The shop's accessory list: for each character of the registry that has accessories, a
// header row with the character's name, then one row per accessory in the character's
// order. The rows are requested one after the other (header, its accessories, the next
// header...), so they come out grouped. An accessory is owned once, under the key
// "<character>:<accessory>"; one whose character's template is missing shows as
// unavailable. A character without accessories gets no header; with none at all the list
// is empty.

#include <vector>

#include "character/Character.h"
#include "menus/ShopList.h"

class ShopAccessoriesList final : public ShopList {
  ENGINE_COMPONENT(ShopAccessoriesList)
 public:
  static constexpr const char* k_HeaderFailureText = "Unable to load header";
  static constexpr const char* k_FailureText = "Unable to load shop accessory list";

  engine::AssetReference headerPrefab;  // the header row's template

  // The key an owned accessory is saved under.
  static std::string CompoundName(const std::string& characterName, const std::string& accessoryName);

  void Populate() override;

 private:
  void RequestHeader(size_t character);
  void RequestAccessory(size_t character, size_t accessory);
  // After accessory `accessory` of `character`: the next row, the next header, or the end.
  void Next(size_t character, size_t accessory);

  // The characters of this build that have accessories, in registry order.
  engine::Fresh<std::vector<engine::Handle<Character>>> m_CharacterList;
};
