/*
 * Fills the accessory list through a chain of asynchronous loads in which each finished load
 * starts the next. Populate() gathers the characters and requests the first header; a header leads
 * to its first accessory, and Next() chooses between the following accessory and the following
 * header. Positions travel as indexes into m_CharacterList and are looked up again at each step,
 * while the build number captured with a request ends the chain once the list has been closed or
 * rebuilt.
 */
#include "menus/ShopAccessoriesList.h"

#include <algorithm>
#include <memory>

#include "character/CharacterAccessories.h"
#include "character/CharacterDatabase.h"
#include "menus/ShopCharacterList.h"
#include "menus/ShopItemListItem.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"

using namespace engine;

std::string ShopAccessoriesList::CompoundName(const std::string& characterName, const std::string& accessoryName) {
  return characterName + ":" + accessoryName;
}

void ShopAccessoriesList::Populate() {
  BeginBuild();
  m_CharacterList->clear();
  if (const CharacterDatabase::Dictionary* dict = CharacterDatabase::dictionary())
    for (const auto& entry : *dict)
      if (const Character* c = entry.second.get(); c && !c->accessories.empty())
        m_CharacterList->push_back(entry.second);
  // Counted from the registry before anything loads: two characters with 2 and 3 accessories give
  // 5. Rows that later fail to load do not bring up the empty notice.
  size_t goods = 0;
  for (const auto& c : *m_CharacterList)
    if (c.get()) goods += c->accessories.size();
  EndBuild(goods);
  // Only the first header is requested here; the callbacks ask for everything after it.
  if (!m_CharacterList->empty()) RequestHeader(0);
}

void ShopAccessoriesList::RequestHeader(size_t character) {
  const uint32_t build = generation();
  Handle<ShopAccessoriesList> self(this);
  const std::string key = headerPrefab.key;
  Addressables::InstantiateAsync(key).OnCompleted([self, build, character, key](AsyncOperationHandle<GameObject> op) {
    GameObject* instance = op.result();
    ShopAccessoriesList* list = self.get();
    // Returning without requesting more is what ends an outdated chain. If it went on, its rows
    // would mix with those of the newer build.
    if (!list || build != list->generation()) {
      Addressables::ReleaseInstance(instance);
      return;
    }
    const Character* c = character < list->m_CharacterList->size() ? (*list->m_CharacterList)[character].get() : nullptr;
    // Accept() has already checked that the instance carries a ShopItemListItem, so the component
    // is used without a null test.
    if (list->Accept(build, instance, k_HeaderFailureText, key) && c)
      if (Text* t = instance->GetComponent<ShopItemListItem>()->nameText.get()) t->text = c->characterName;
    // A header that could not be made still leaves the character's accessories listed.
    list->RequestAccessory(character, 0);
  });
}

void ShopAccessoriesList::RequestAccessory(size_t character, size_t accessory) {
  const Character* c = character < m_CharacterList->size() ? (*m_CharacterList)[character].get() : nullptr;
  if (!c) {  // the character went away while the list was being built
    // Next() looks the character up again, finds null as well, and moves to the next header.
    Next(character, c ? c->accessories.size() : 0);
    return;
  }
  const CharacterAccessories* a = accessory < c->accessories.size() ? c->accessories[accessory].get() : nullptr;
  if (!a) {
    Debug::LogWarning("The accessory " + std::to_string(accessory) + " of \"" + c->characterName +
                      "\" is missing; the shop leaves it out.");
    // An empty slot is stepped over, so the accessories after it are still listed.
    Next(character, accessory);
    return;
  }
  auto offer = std::make_shared<Offer>();
  // The offer's functions capture copies of the strings, not the Character, so they still work if
  // the character is unloaded while the row is on screen.
  const std::string characterName = c->characterName;
  const std::string key = CompoundName(characterName, a->accessoryName);
  offer->name = a->accessoryName;
  offer->price = a->cost;
  offer->premiumPrice = a->premiumCost;
  offer->icon = a->accessoryIcon;
  offer->owned = [key](const PlayerData& pd) {
    return std::find(pd.characterAccessories.begin(), pd.characterAccessories.end(), key) !=
           pd.characterAccessories.end();
  };
  // An accessory depends on its character's template, so it is judged by the same test as the
  // character's own row.
  offer->missing = [characterName] { return ShopCharacterList::MissingTemplate(characterName); };
  offer->record = [key](PlayerData& pd) { pd.AddAccessory(key); };

  const uint32_t build = generation();
  Handle<ShopAccessoriesList> self(this);
  const std::string rowKey = prefabItem.key;
  const std::string rowName = prefabItem.displayName();
  Addressables::InstantiateAsync(rowKey).OnCompleted(
      [self, build, character, accessory, offer, rowName](AsyncOperationHandle<GameObject> op) {
        GameObject* instance = op.result();
        ShopAccessoriesList* list = self.get();
        if (!list || build != list->generation()) {
          Addressables::ReleaseInstance(instance);
          return;
        }
        if (list->Accept(build, instance, k_FailureText, rowName)) list->AddRow(instance, offer);
        // Runs whether or not the row was accepted, so one failed load does not cut the list
        // short.
        list->Next(character, accessory);
      });
}

// With two characters having 2 and 1 accessories, the order is header 0, (0,0), (0,1), header 1,
// (1,0). After that neither condition holds, nothing is requested and the build is finished.
void ShopAccessoriesList::Next(size_t character, size_t accessory) {
  const Character* c = character < m_CharacterList->size() ? (*m_CharacterList)[character].get() : nullptr;
  if (c && accessory + 1 < c->accessories.size()) {
    RequestAccessory(character, accessory + 1);
    return;
  }
  if (character + 1 < m_CharacterList->size()) RequestHeader(character + 1);
}
