/*
 * Turns each live theme of the registry into an offer whose callbacks look things up when they are
 * called, not when the row is built. BeginBuild has to run before the first RequestRow, because a
 * row belongs to the build current at its request. EndBuild comes last with the count of goods,
 * which stays 0 when there is no registry.
 */
#include "menus/ShopThemeList.h"

#include <algorithm>
#include <memory>

#include "platform/assets/Addressables.h"
#include "progress/PlayerData.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"

std::string ShopThemeList::MissingTemplate(const ThemeData& theme) {
  if (theme.zones.empty()) return "it has no zones";
  for (size_t z = 0; z < theme.zones.size(); ++z) {
    const ThemeZone& zone = theme.zones[z];
    // Zones count from 0 here: an empty second zone reads "its zone 1 has no segments".
    if (zone.prefabList.empty()) return "its zone " + std::to_string(z) + " has no segments";
    for (const engine::AssetReference& ref : zone.prefabList)
      if (!engine::Addressables::Contains(ref.key))
        return "its segment template \"" + ref.displayName() + "\" is not in the game";
  }
  if (!theme.collectiblePrefab.get()) return "it has no fishbone template";
  return {};
}

void ShopThemeList::Populate() {
  BeginBuild();
  size_t goods = 0;
  if (const ThemeDatabase::Dictionary* dict = ThemeDatabase::dictionnary()) {
    for (const auto& entry : *dict) {
      const ThemeData* t = entry.second.get();
      if (!t) continue;
      auto offer = std::make_shared<Offer>();
      const std::string name = t->themeName;
      offer->name = name;
      offer->price = t->cost;
      offer->premiumPrice = t->premiumCost;
      offer->icon = t->themeIcon;
      offer->owned = [name](const PlayerData& pd) {
        return std::find(pd.themes.begin(), pd.themes.end(), name) != pd.themes.end();
      };
      // The callback keeps the handle, not `t`, so a theme that has gone by then gives a message
      // instead of a dangling read.
      engine::Handle<ThemeData> theme = entry.second;
      offer->missing = [theme, name]() -> std::string {
        const ThemeData* data = theme.get();
        return data ? MissingTemplate(*data) : "the theme \"" + name + "\" is gone";
      };
      offer->record = [name](PlayerData& pd) { pd.AddTheme(name); };
      RequestRow(std::move(offer), k_FailureText);
      ++goods;
    }
  }
  EndBuild(goods);
}
