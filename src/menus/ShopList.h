#pragma once
// The base of the shop's four lists (power-ups, characters, accessories, themes): a
// scrolling column of rows, one per good, each built from the row template through the
// asset loader and re-evaluated by its refresh entry.
//
// Building (Populate, per list): the refresh entries are dropped, the old rows released,
// and a row instance is requested for every good of the list's source. When an instance is
// ready it is attached under `listRoot`, filled (picture, name, prices; the premium group
// hidden at no premium), its buy button bound to buying that good, and refreshed once. An
// instance that comes back empty is skipped with the list's warning. Instances that arrive
// for an earlier build (the list was rebuilt or closed meanwhile) are released unused, so a
// list never shows a row twice.
//
// Refreshing a row: the power-up count; a fishbone or premium price the player cannot pay
// turns red and disables the button (black otherwise); a good already owned disables the
// button with its disabled picture and the caption "Owned"; a good whose template is
// missing disables it with the caption "Unavailable". A refresh never enables a button
// again: only a rebuild does.
//
// Buying takes both prices at once, records the good and saves, all before anything else
// can happen, so the file always holds the balances and the goods together. A purchase that
// cannot be made (its template is missing, it is owned already, the player cannot pay) is
// refused with a warning and changes nothing. After a purchase the power-up and accessory
// lists refresh their rows, the character and theme lists rebuild.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetReference.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

class PlayerData;
class ShopItemListItem;

class ShopList : public engine::Behaviour {
 public:
  using RefreshCallback = std::function<void()>;

  static constexpr const char* k_OwnedCaption = "Owned";
  static constexpr const char* k_UnavailableCaption = "Unavailable";
  static constexpr engine::Color k_PriceColor{0, 0, 0, 1};          // a price the player can pay
  static constexpr engine::Color k_UnaffordableColor{0.85f, 0.1f, 0.1f, 1};

  // One good as its row shows it and a purchase takes it.
  struct Offer {
    std::string name;          // shown on the row and named in log lines
    int32_t price = 0;         // fishbones
    int32_t premiumPrice = 0;  // premium currency
    engine::SpritePtr icon;    // may be null
    // Whether the player owns it; null for goods bought in any number (power-ups).
    std::function<bool(const PlayerData&)> owned;
    // The owned count shown on the row; null for goods that show none.
    std::function<int32_t(const PlayerData&)> count;
    // Why it cannot be had now (its template is missing); empty when it can.
    std::function<std::string()> missing;
    // Puts the good into the player's record (no save).
    std::function<void(PlayerData&)> record;
  };

  engine::AssetReference prefabItem;                  // the row template
  engine::Handle<engine::RectTransform> listRoot;     // holds the rows
  engine::Handle<engine::GameObject> emptyNotice;     // shown while the list has no goods; may be null

  // Populate, then shows the list.
  void Open();
  // Hides the list and drops the refresh entries.
  void Close();
  // Runs every row's refresh entry, in the order the rows came.
  void Refresh();
  // Rebuilds the rows from the registries and the player's record.
  virtual void Populate() = 0;

  // What a click on the row's buy button does; false (with a warning) when the purchase is
  // refused. Public for the keys and tests.
  bool Buy(const Offer& offer);
  // Rows shown now, in order (tests and tools).
  size_t rowCount() const { return m_RefreshCallback->size(); }

 protected:
  // Drops the refresh entries, releases the rows and starts a new build.
  void BeginBuild();
  // Shows `emptyNotice` when the build found no goods.
  void EndBuild(size_t goods);
  // Requests a row for `offer`; `failure` is the warning's text before the key.
  void RequestRow(std::shared_ptr<const Offer> offer, const std::string& failure);
  // A requested instance for the current build `generation`: false when it is stale (then
  // released) or empty (then `failure` + key is logged). True when it may be used.
  bool Accept(uint32_t generation, engine::GameObject* instance, const std::string& failure,
              const std::string& key);
  // Attaches a ready row instance, fills it, binds its button and refreshes it once.
  void AddRow(engine::GameObject* instance, std::shared_ptr<const Offer> offer);
  uint32_t generation() const { return *m_Generation; }

  // The character and theme lists rebuild after a purchase (an owned good changes more than
  // its own row there); the others refresh.
  bool rebuildAfterPurchase = false;

 private:
  void RefreshRow(ShopItemListItem* row, const Offer& offer) const;

  engine::Fresh<std::vector<RefreshCallback>> m_RefreshCallback;
  engine::Fresh<uint32_t> m_Generation;  // of the current build
};
