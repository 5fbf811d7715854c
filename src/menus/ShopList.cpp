/*
 * Builds shop rows from offers, keeps them in step with the player data and carries out purchases.
 * A derived Populate() starts with BeginBuild() and reports its number of goods to EndBuild();
 * each loaded instance then passes Accept() before AddRow() fills it, wires its button and
 * registers a refresh callback. BeginBuild() and Close() both raise m_Generation, and a load that
 * finishes under an older number is released instead of shown.
 */
#include "menus/ShopList.h"

// Sections: opening and closing; building; a row; buying.

#include <string>
#include <utility>

#include "menus/ShopItemListItem.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"

using namespace engine;

// ---- opening and closing ----

void ShopList::Open() {
  Populate();
  gameObject()->SetActive(true);
}

void ShopList::Close() {
  gameObject()->SetActive(false);
  // With no callbacks left, a Refresh() on a closed list does nothing.
  m_RefreshCallback->clear();
  ++*m_Generation;  // rows still on their way belong to no build now
}

void ShopList::Refresh() {
  // By index: an entry may rebuild nothing, but the list must not be walked while it moves.
  std::vector<RefreshCallback>& entries = *m_RefreshCallback;
  for (size_t i = 0; i < entries.size(); ++i) entries[i]();
}

// ---- building ----

void ShopList::BeginBuild() {
  // The old rows' callbacks go before the rows themselves, so a later Refresh() reaches only rows
  // of the new build.
  m_RefreshCallback->clear();
  ++*m_Generation;
  RectTransform* root = listRoot.get();
  if (!root) return;
  Transform* t = root->transform();
  // Hidden at once, so this frame's layout already leaves them out; gone at the frame's end.
  for (int i = t->childCount() - 1; i >= 0; --i) {
    GameObject* row = t->GetChild(i)->gameObject();
    // A row released by an earlier build in this same frame is still a child until the frame ends;
    // skipping it avoids releasing it twice.
    if (row->isMarkedForDestroy()) continue;
    row->SetActive(false);
    Addressables::ReleaseInstance(row);
  }
}

void ShopList::EndBuild(size_t goods) {
  // `goods` is the number of offers, not of loaded rows, so the notice does not flash up while
  // rows are still loading.
  if (GameObject* n = emptyNotice.get()) n->SetActive(goods == 0);
}

void ShopList::RequestRow(std::shared_ptr<const Offer> offer, const std::string& failure) {
  const uint32_t build = generation();
  // A handle instead of a raw pointer, because the list may be destroyed before the load
  // completes.
  Handle<ShopList> self(this);
  const std::string key = prefabItem.key;
  Addressables::InstantiateAsync(key).OnCompleted(
      [self, build, offer = std::move(offer), failure, key](AsyncOperationHandle<GameObject> op) {
        GameObject* instance = op.result();
        ShopList* list = self.get();
        if (!list) {
          Addressables::ReleaseInstance(instance);  // the shop closed meanwhile
          return;
        }
        if (list->Accept(build, instance, failure, key)) list->AddRow(instance, offer);
      });
}

// On false the instance is either null or already released, so the caller must not touch it. On
// true it has a row behaviour and, if there is a list root, sits under it.
bool ShopList::Accept(uint32_t build, GameObject* instance, const std::string& failure, const std::string& key) {
  // Tested first, so a failed load that belongs to an outdated build logs no warning.
  if (build != generation()) {
    Addressables::ReleaseInstance(instance);
    return false;
  }
  if (!instance) {
    Debug::LogWarning(failure + " " + key + ".");
    return false;
  }
  if (!instance->GetComponent<ShopItemListItem>()) {
    Debug::LogWarning(failure + " " + key + ": the template has no row behaviour.");
    Addressables::ReleaseInstance(instance);
    return false;
  }
  // The false keeps the template's local position and scale instead of preserving its place in the
  // world.
  if (RectTransform* root = listRoot.get()) instance->transform()->SetParent(root->transform(), false);
  return true;
}

// ---- a row ----

void ShopList::AddRow(GameObject* instance, std::shared_ptr<const Offer> offer) {
  ShopItemListItem* row = instance->GetComponent<ShopItemListItem>();
  row->SetIcon(offer->icon, offer->name);
  if (Text* t = row->nameText.get()) t->text = offer->name;
  if (Text* t = row->pricetext.get()) t->text = std::to_string(offer->price);
  if (Button* b = row->buyButton.get())
    if (Image* img = b->image()) img->sprite = row->buyButtonSprite;
  if (Text* t = row->premiumText.get()) {
    const bool premium = offer->premiumPrice > 0;
    // The whole group is switched, so anything beside the number in it disappears too when the
    // premium price is 0.
    if (Transform* group = t->transform()->parent()) group->gameObject()->SetActive(premium);
    if (premium) t->text = std::to_string(offer->premiumPrice);
  }
  if (Text* t = row->countText.get()) {
    // The count may sit on a badge of its own: the badge goes with it.
    Transform* shown = t->transform();
    // The parent counts as a badge only when the text is its sole child. It must not be the row
    // itself, or hiding the count would hide the entire row.
    if (Transform* up = shown->parent(); up && up != instance->transform() && up->childCount() == 1) shown = up;
    shown->gameObject()->SetActive(static_cast<bool>(offer->count));
  }

  Handle<ShopList> self(this);
  if (Button* b = row->buyButton.get())
    b->onClick.AddListener([self, offer] {
      if (ShopList* list = self.get()) list->Buy(*offer);
    });
  Handle<ShopItemListItem> rowHandle(row);
  // The row is held by handle: once it has been destroyed, its callback finds null and does
  // nothing.
  m_RefreshCallback->push_back([self, rowHandle, offer] {
    ShopList* list = self.get();
    ShopItemListItem* r = rowHandle.get();
    if (list && r) list->RefreshRow(r, *offer);
  });
  // Run once straight away, so the new row gets its count, price colours and button state without
  // waiting for a Refresh().
  m_RefreshCallback->back()();
}

void ShopList::RefreshRow(ShopItemListItem* row, const Offer& offer) const {
  const PlayerData* pd = PlayerData::instance();
  if (!pd) return;
  Button* button = row->buyButton.get();
  auto disable = [&](const char* caption) {
    if (!button) return;
    button->setInteractable(false);
    if (Image* img = button->image()) img->sprite = row->disabledButtonSprite;
    if (Text* c = row->buyCaption()) c->text = caption;
  };
  if (offer.count)
    if (Text* t = row->countText.get()) t->text = std::to_string(offer.count(*pd));
  // Strictly greater, so a price of 100 with exactly 100 coins can be paid.
  const bool coinsShort = offer.price > pd->coins;
  const bool premiumShort = offer.premiumPrice > pd->premium;
  if (Text* t = row->pricetext.get()) t->color = coinsShort ? k_UnaffordableColor : k_PriceColor;
  if (Text* t = row->premiumText.get()) t->color = premiumShort ? k_UnaffordableColor : k_PriceColor;
  // Too little money only blocks the button; its caption and picture stay as they are.
  if ((coinsShort || premiumShort) && button) button->setInteractable(false);
  // Comes after the price test so that its caption applies whatever the player can afford.
  // Ownership is asked first: an owned good reads as owned even if its template is missing.
  if (offer.owned && offer.owned(*pd))
    disable(k_OwnedCaption);
  else if (offer.missing && !offer.missing().empty())
    disable(k_UnavailableCaption);
}

// ---- buying ----

bool ShopList::Buy(const Offer& offer) {
  PlayerData* pd = PlayerData::instance();
  if (!pd) {
    Debug::LogError("The shop cannot sell \"" + offer.name + "\": there is no player data.");
    return false;
  }
  // Everything is tested again here, because the button shows the state of the last refresh and
  // the player data may have changed since.
  const std::string missing = offer.missing ? offer.missing() : std::string();
  std::string refusal;
  if (!missing.empty())
    refusal = missing;
  else if (offer.owned && offer.owned(*pd))
    refusal = "it is owned already";
  else if (offer.price > pd->coins || offer.premiumPrice > pd->premium)
    refusal = "it costs " + std::to_string(offer.price) + " fishbones and " + std::to_string(offer.premiumPrice) +
              " premium, and the player has " + std::to_string(pd->coins) + " and " + std::to_string(pd->premium);
  // Refusals leave before the first subtraction, so neither balance can drop below zero through a
  // purchase at non-negative prices.
  if (!refusal.empty()) {
    Debug::LogWarning("\"" + offer.name + "\" cannot be bought: " + refusal + ". Nothing was taken.");
    return false;
  }
  // Both prices and the good change together in memory, and one save writes them together:
  // the file holds either the record before the purchase or the one after it.
  pd->coins -= offer.price;
  pd->premium -= offer.premiumPrice;
  // Has to come before Save(), or the file would hold the payment without the good.
  if (offer.record) offer.record(*pd);
  pd->Save();
  // Populate() replaces the rows and starts a new generation; Refresh() keeps them and reruns
  // their callbacks. Either way the other rows pick up the reduced balance.
  if (rebuildAfterPurchase)
    Populate();
  else
    Refresh();
  return true;
}
