/*
 * Turns each live character of the registry into an offer and requests its row, all in one pass
 * without waiting for earlier rows. The offer's functions hold a copy of the name and read the
 * player data when called, so each refresh and purchase judges ownership anew.
 */
#include "menus/ShopCharacterList.h"

#include <algorithm>
#include <memory>

#include "character/Character.h"
#include "character/CharacterDatabase.h"
#include "platform/assets/Addressables.h"
#include "progress/PlayerData.h"

std::string ShopCharacterList::MissingTemplate(const std::string& characterName) {
  // An empty result means available; other text becomes the refusal that Buy() logs.
  if (engine::Addressables::Contains(characterName)) return {};
  return "its template \"" + characterName + "\" is not in the game";
}

void ShopCharacterList::Populate() {
  BeginBuild();
  size_t goods = 0;
  if (const CharacterDatabase::Dictionary* dict = CharacterDatabase::dictionary()) {
    for (const auto& entry : *dict) {
      const Character* c = entry.second.get();
      // Entries that no longer resolve are not counted, so a registry holding only those shows the
      // empty notice.
      if (!c) continue;
      auto offer = std::make_shared<Offer>();
      const std::string name = c->characterName;
      offer->name = name;
      offer->price = c->cost;
      offer->premiumPrice = c->premiumCost;
      offer->icon = c->icon;
      offer->owned = [name](const PlayerData& pd) {
        return std::find(pd.characters.begin(), pd.characters.end(), name) != pd.characters.end();
      };
      offer->missing = [name] { return MissingTemplate(name); };
      offer->record = [name](PlayerData& pd) { pd.AddCharacter(name); };
      RequestRow(std::move(offer), k_FailureText);
      ++goods;
    }
  }
  EndBuild(goods);
}
