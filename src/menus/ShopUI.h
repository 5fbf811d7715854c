#pragma once
// The shop screen (the scene "shop", loaded over the runner from the loadout or the result
// screen): the player's balances, four tabs that switch between the power-up, character,
// accessory and theme lists, and a close control that unloads the scene and refreshes the
// loadout when it is the top screen, so newly bought goods appear there.
//
// Before its first frame it brings the player data up when nothing has yet (a shop opened
// over the runner uses the record the game holds, with whatever it has not saved yet), loads
// the power-up registry, makes the debug button non-interactive and opens the power-up list.
// The scene starts the character and theme registry loads (when they have not started) on
// the persistent task host.
//
// Each list's object carries the scroll view its rows move in.
//
// Keys and gamepad: Left and Right (Q and E, the shoulder buttons) switch the tabs, Up and
// Down move a highlight over the open list's buy buttons and the close button, Return,
// Space or A press it, Escape or B close the shop.
//
// Run on its own (nothing below it), closing loads `homeScene` instead, so the player never
// lands on an empty screen.
//
// Sections: constants and scene fields; operations; engine moments; keys.

#include <cstdint>
#include <string>
#include <vector>

#include "character/ConsumableDatabase.h"
#include "menus/ShopList.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class ShopUI final : public engine::Behaviour {
  ENGINE_COMPONENT(ShopUI)
 public:
  static constexpr const char* k_SceneName = "shop";

  // ---- scene fields ----
  engine::Handle<ConsumableDatabase> consumableDatabase;  // may be null: no power-ups listed
  engine::Handle<ShopList> itemList, characterList, accessoriesList, themeList;
  engine::Handle<engine::Text> coinCounter, premiumCounter;
  engine::Handle<engine::Button> cheatButton;  // a debug control, never usable; may be null
  // The tab buttons in list order (power-ups, characters, accessories, themes); the open
  // one is drawn in openTabColor (its caption, the text on its first child, in
  // openTabTextColor), the others in tabColor and tabTextColor.
  std::vector<engine::Handle<engine::Button>> tabs;
  engine::Color tabColor{0.24f, 0.30f, 0.42f, 1.0f};
  engine::Color openTabColor{0.98f, 0.70f, 0.16f, 1.0f};
  engine::Color tabTextColor{1, 1, 1, 1};
  engine::Color openTabTextColor{0.10f, 0.08f, 0.06f, 1.0f};
  engine::Handle<engine::Button> closeButton;       // also the last stop of the keys' highlight
  engine::Handle<engine::RectTransform> highlight;  // the keys' outline, under the screen's canvas
  std::string homeScene;                            // loaded by a close with nothing below the shop

  // ---- opening the shop (the loadout and the result screen) ----
  // Loads the shop over the screens that are there (additively). A request while the shop
  // is open, or on its way, is ignored: two quick presses open one shop. False when the
  // build has no shop scene (then a log line says so).
  static bool LoadOver();
  // The shop is open or on its way: the screens below leave the keys to it.
  static bool isOpenOrLoading();

  // ---- operations ----
  void OpenItemList() { OpenList(itemList.get()); }
  void OpenCharacterList() { OpenList(characterList.get()); }
  void OpenAccessoriesList() { OpenList(accessoriesList.get()); }
  void OpenThemeList() { OpenList(themeList.get()); }
  // Loads `scene` in place of every loaded scene.
  void LoadScene(const std::string& scene);
  // Unloads the shop (or, alone, loads homeScene) and refreshes the loadout on top.
  void CloseScene();
  // Does nothing: the debug button's handler.
  void CheatCoin() {}

  ShopList* openList() const { return m_OpenList->get(); }

  // ---- engine moments ----
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void OpenList(ShopList* list);
  void ShowBalances();
  void ColourTabs();
  // ---- keys ----
  void ReadKeys();
  void StepTab(int step);
  void MoveSelection(int step);
  void CollectStops();  // the buttons the highlight visits, into m_Stops
  void PlaceHighlight();

  struct State {
    int32_t shownCoins = INT32_MIN, shownPremium = INT32_MIN;  // last written to the counters
    bool closing = false;
    int selection = -1;  // index into the stops; -1: no highlight yet
  };
  engine::Fresh<State> m_State;
  engine::Fresh<engine::Handle<ShopList>> m_OpenList;
  engine::Fresh<std::vector<engine::Handle<engine::Button>>> m_Stops;  // scratch, kept for reuse
  engine::Fresh<engine::Handle<engine::Button>> m_Selected;
};
