#pragma once
// The shop scene ("shop"), loaded over the runner from the loadout and the result screen:
// an opaque screen (it catches every press, so nothing below reacts) with the balances at
// the top, four tabs (power-ups, characters, accessories, themes), the open list in a
// scrolling view, and "Close" at the bottom. Laid out on anchors so that it reads in a
// portrait phone (about 720 x 1280 canvas units) and a landscape window (1280 x 720).
//
// Rows come from two templates in the catalog, registered by the scene's preparation step:
// kRowTemplate, a cream card with the good's picture (or its first letter), its name, the
// fishbone price, the premium price (its group hidden at no premium), the owned count (a
// badge on the picture, power-ups only) and a "Buy" button; kHeaderTemplate, a character's
// name over its accessories.
//
// Started on its own (alley-sim --scene shop), "Close" goes to the runner.

#include <functional>
#include <vector>

class ShopUI;

class ShopScene {
 public:
  static constexpr const char* kSceneName = "shop";
  static constexpr const char* kRowTemplate = "ShopRow";
  static constexpr const char* kHeaderTemplate = "ShopHeader";
  static constexpr int kSortingOrder = 60;  // above the runner's screens

  // Registers the row and header templates (again).
  static void RegisterTemplates();
  // Registers them when the catalog does not hold them yet.
  static std::vector<std::function<void()>> Preparation();
  // Builds the scene's objects and returns its screen.
  static ShopUI* Build();
  static void BuildScene() { Build(); }
};
