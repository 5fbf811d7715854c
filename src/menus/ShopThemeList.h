#pragma once
// The shop's theme list: one row per theme of the registry, in its order. A theme is owned
// once; one that could not be run (no zones, a zone without segments, a segment template
// that is not in the catalog, no fishbone template) shows as unavailable and cannot be
// bought.

#include <string>

#include "menus/ShopList.h"

class ThemeData;

class ShopThemeList final : public ShopList {
  ENGINE_COMPONENT(ShopThemeList)
 public:
  static constexpr const char* k_FailureText = "Unable to load theme shop list";

  ShopThemeList() { rebuildAfterPurchase = true; }

  // Why a run on `theme` could not be built (a template it needs is missing); empty when
  // it can.
  static std::string MissingTemplate(const ThemeData& theme);

  void Populate() override;
};
