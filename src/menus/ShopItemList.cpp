/*
 * Offers each power-up kind that has a template, walking the kinds in ascending order. The offers
 * set `count` but neither `owned` nor `missing`, so ShopList shows a stock number and lets price
 * alone decide whether a row can be bought.
 */
#include "menus/ShopItemList.h"

#include <memory>

#include "character/Consumable.h"
#include "character/ConsumableDatabase.h"
#include "progress/PlayerData.h"

const std::vector<ConsumableType>& ShopItemList::s_ConsumablesTypes() {
  // Built on the first call and shared by later ones.
  static const std::vector<ConsumableType> kinds = [] {
    std::vector<ConsumableType> all;
    for (int32_t k = static_cast<int32_t>(ConsumableType::NONE); k <= static_cast<int32_t>(ConsumableType::MAX_COUNT); ++k)
      all.push_back(static_cast<ConsumableType>(k));
    return all;
  }();
  return kinds;
}

void ShopItemList::Populate() {
  BeginBuild();
  size_t goods = 0;
  for (ConsumableType type : s_ConsumablesTypes()) {
    const Consumable* c = ConsumableDatabase::GetConsumbale(type);
    if (!c) continue;
    auto offer = std::make_shared<Offer>();
    offer->name = c->GetConsumableName();
    offer->price = c->GetPrice();
    offer->premiumPrice = c->GetPremiumCost();
    offer->icon = c->icon;
    offer->count = [type](const PlayerData& pd) {
      auto it = pd.consumables.find(type);
      // A kind the player has never held has no entry in the map and counts as 0.
      return it == pd.consumables.end() ? 0 : it->second;
    };
    offer->record = [type](PlayerData& pd) { pd.Add(type); };
    RequestRow(std::move(offer), k_FailureText);
    ++goods;
  }
  EndBuild(goods);
}
