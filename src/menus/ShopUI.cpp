#include "menus/ShopUI.h"

// Sections: opening the shop; operations; engine moments; keys.

#include <memory>
#include <string>

#include "menus/LoadoutControls.h"
#include "menus/ShopItemListItem.h"
#include "menus/SaveFailureNotice.h"
#include "minis/BackOnEscape.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"

using namespace engine;

// ---- opening the shop ----

namespace {
// The load on its way (an engine system: the load of an engine goes with it).
struct PendingShop final : EngineSystem {
  std::shared_ptr<AsyncOperation> load;
};
}  // namespace

bool ShopUI::isOpenOrLoading() {
  Engine* engine = Engine::currentOrNull();
  if (!engine) return false;
  if (SceneManager::GetSceneByName(k_SceneName)) return true;
  const PendingShop* pending = engine->FindSystem<PendingShop>();
  return pending && pending->load && !pending->load->isDone();
}

bool ShopUI::LoadOver() {
  if (SceneManager::BuildIndexOf(k_SceneName) < 0) {
    Debug::Log("The shop is not in this version of the game.");
    return false;
  }
  if (isOpenOrLoading()) return true;
  Engine::current().System<PendingShop>().load = SceneManager::LoadSceneAsync(k_SceneName, LoadSceneMode::Additive);
  return true;
}

// ---- operations ----

void ShopUI::OpenList(ShopList* list) {
  if (ShopList* open = m_OpenList->get()) open->Close();
  m_OpenList = Handle<ShopList>(list);
  if (list) list->Open();
  if (ScrollRect* s = list ? list->GetComponent<ScrollRect>() : nullptr) {
    s->StopMovement();
    s->setVerticalNormalizedPosition(1.0f);  // a list opens at its top
  }
  m_State->selection = -1;
  m_Selected->reset();
  if (RectTransform* h = highlight.get()) h->gameObject()->SetActive(false);
  ColourTabs();
}

void ShopUI::LoadScene(const std::string& scene) { SceneManager::LoadScene(scene); }

void ShopUI::CloseScene() {
  if (m_State->closing) return;  // the unload is already on its way
  m_State->closing = true;
  if (SceneManager::sceneCount() > 1 || homeScene.empty()) {
    SceneManager::UnloadSceneAsync(k_SceneName);
  } else {
    SceneManager::LoadScene(homeScene);  // nothing below the shop to go back to
  }
  if (LoadoutControls* loadout = LoadoutControls::onTop()) loadout->Refresh();
}

// ---- engine moments ----

void ShopUI::Start() {
  // A shop over the runner keeps the record the game holds: reading the file again would
  // throw away what is not saved yet (a save that failed, the loadout's selection).
  if (!PlayerData::instance()) PlayerData::Create();
  SaveFailureNotice::Ensure();  // a purchase saves: a failed save is told over the shop
  if (ConsumableDatabase* db = consumableDatabase.get()) db->Load();
  if (Button* cheat = cheatButton.get()) cheat->setInteractable(false);
  OpenItemList();
  ShowBalances();
}

void ShopUI::Update() {
  ShowBalances();
  if (!m_State->closing) ReadKeys();
}

void ShopUI::LateUpdate() { PlaceHighlight(); }

void ShopUI::ShowBalances() {
  const PlayerData* pd = PlayerData::instance();
  if (!pd) return;
  // Written only when they change: a frame of the shop allocates nothing.
  if (pd->coins != m_State->shownCoins) {
    m_State->shownCoins = pd->coins;
    if (Text* t = coinCounter.get()) t->text = std::to_string(pd->coins);
  }
  if (pd->premium != m_State->shownPremium) {
    m_State->shownPremium = pd->premium;
    if (Text* t = premiumCounter.get()) t->text = std::to_string(pd->premium);
  }
}

void ShopUI::ColourTabs() {
  const ShopList* lists[] = {itemList.get(), characterList.get(), accessoriesList.get(), themeList.get()};
  for (size_t i = 0; i < tabs.size() && i < 4; ++i) {
    Button* b = tabs[i].get();
    if (!b) continue;
    const bool open = lists[i] && lists[i] == openList();
    if (Image* img = b->image()) img->color = open ? openTabColor : tabColor;
    if (b->transform()->childCount() > 0)
      if (Text* caption = b->transform()->GetChild(0)->gameObject()->GetComponent<Text>())
        caption->color = open ? openTabTextColor : tabTextColor;
  }
}

// ---- keys ----

namespace {
bool AnyDown(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys)
    if (Input::GetKeyDown(k)) return true;
  return false;
}
}  // namespace

void ShopUI::ReadKeys() {
  if (BackOnEscape::BackPressed()) {
    CloseScene();
    return;
  }
  if (AnyDown({KeyCode::LeftArrow, KeyCode::Q, KeyCode::JoystickDpadLeft, KeyCode::JoystickButton4})) StepTab(-1);
  if (AnyDown({KeyCode::RightArrow, KeyCode::E, KeyCode::JoystickDpadRight, KeyCode::JoystickButton5})) StepTab(1);
  if (AnyDown({KeyCode::UpArrow, KeyCode::W, KeyCode::JoystickDpadUp})) MoveSelection(-1);
  if (AnyDown({KeyCode::DownArrow, KeyCode::S, KeyCode::JoystickDpadDown})) MoveSelection(1);
  if (AnyDown({KeyCode::Return, KeyCode::Space, KeyCode::JoystickButton0})) {
    Button* b = m_Selected->get();
    if (b && b->IsInteractable()) b->Press();
  }
}

void ShopUI::StepTab(int step) {
  ShopList* lists[] = {itemList.get(), characterList.get(), accessoriesList.get(), themeList.get()};
  int at = 0;
  for (int i = 0; i < 4; ++i)
    if (lists[i] && lists[i] == openList()) at = i;
  for (int tries = 0; tries < 4; ++tries) {
    at = ((at + step) % 4 + 4) % 4;
    if (lists[at]) {
      OpenList(lists[at]);
      return;
    }
  }
}

void ShopUI::CollectStops() {
  std::vector<Handle<Button>>& stops = *m_Stops;
  stops.clear();
  if (ShopList* list = openList())
    if (RectTransform* root = list->listRoot.get()) {
      Transform* t = root->transform();
      for (int i = 0; i < t->childCount(); ++i) {
        GameObject* row = t->GetChild(i)->gameObject();
        if (row->isMarkedForDestroy() || !row->activeSelf()) continue;
        if (const ShopItemListItem* item = row->GetComponent<ShopItemListItem>())
          if (Button* b = item->buyButton.get()) stops.emplace_back(b);
      }
    }
  if (Button* close = closeButton.get()) stops.emplace_back(close);
}

void ShopUI::MoveSelection(int step) {
  CollectStops();
  const std::vector<Handle<Button>>& stops = *m_Stops;
  const int n = static_cast<int>(stops.size());
  if (n == 0) return;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (stops[static_cast<size_t>(i)].get() == m_Selected->get()) at = i;
  if (at < 0) at = step > 0 ? -1 : n;  // the first press starts at an end
  for (int tries = 0; tries < n; ++tries) {
    at += step;
    if (at < 0 || at >= n) at = (at + n) % n;
    Button* b = stops[static_cast<size_t>(at)].get();
    if (b && b->IsInteractable()) {
      m_Selected = Handle<Button>(b);
      m_State->selection = at;
      // Keep the row in view: rows are evenly spaced, so its index places the list.
      ShopList* list = openList();
      ScrollRect* s = list ? list->GetComponent<ScrollRect>() : nullptr;
      const int rows = n - 1;  // the close button is below the list
      if (s && at < rows) {
        s->StopMovement();
        s->setVerticalNormalizedPosition(rows > 1 ? 1.0f - static_cast<float>(at) / static_cast<float>(rows - 1) : 1.0f);
      }
      return;
    }
  }
}

void ShopUI::PlaceHighlight() {
  RectTransform* h = highlight.get();
  if (!h) return;
  Button* b = m_Selected->get();
  const bool show = b && b->gameObject()->activeInHierarchy() && !b->gameObject()->isMarkedForDestroy();
  if (h->gameObject()->activeSelf() != show) h->gameObject()->SetActive(show);
  if (!show) return;
  RectTransform* target = RectTransform::GetOrAdd(b->gameObject());
  RectTransform* parent = h->parentRect();
  if (!parent) return;
  // The outline follows the button in the screen's canvas, a few units outside it.
  const Rect r = target->worldRect();
  const RectTransform::Frame f = parent->ComputeFrame();
  const Vector2 lo = f.ToLocal({r.x, r.y}), hi = f.ToLocal({r.x + r.width, r.y + r.height});
  constexpr float kMargin = 6;
  h->anchorMin = h->anchorMax = parent->pivot;
  h->pivot = {0, 0};
  h->anchoredPosition = lo - Vector2(kMargin);
  h->sizeDelta = hi - lo + Vector2(2 * kMargin);
}
