#pragma once
// The track's content: the obstacle, segment, collectible and cloud templates, the theme
// "Day" (two zones: the alley, then the market) registered under the label "themeData", and
// the tutorial theme, whose three zones teach changing lanes, jumping and sliding.
// Register() puts all of it in the catalog; the runner scene takes the tutorial theme under
// kTutorialThemeKey and the run finds "Day" through the theme registry.
//
// Day theme, zone "Alley" (400 units) then "Market" (400 units), then back:
//   AlleyStraight20, AlleyStraight30, AlleyBend20      barricades, hurdles, signs,
//   MarketStraight20, MarketStraight30, MarketBend30   bins and barrels
// Obstacles stand about 10 units apart along the track (slots at 6, 16, 26 units of a
// segment), so there is always room to react at top speed.
//
// The road's volumes are on layer 11, which Register() names "Road".
//
// Collectibles: "Fishbone", a white fish skeleton across the lane, and "FishGold", the
// premium item, a turning cyan gem over a glowing disc (both on the collectible layer 8).
//
// The night street (NightTheme), sold in the shop, comes after the day.
//
// Tutorial theme: "TutorialLanes" (barricades), "TutorialJumps" (hurdles), "TutorialSlides"
// (hanging signs), one straight template per zone with two obstacle slots.

#include <cstdint>
#include <initializer_list>

#include "track/ThemeZone.h"

class TrackContent {
 public:
  static constexpr const char* kDayTheme = "Day";
  // Where a stage's road runs (its z, across the view) when the model stands at the origin.
  static constexpr float kStageRoadZ = -2.8f;
  static constexpr const char* kTutorialTheme = "Tutorial";
  static constexpr const char* kDayThemeKey = "DayTheme";            // catalog key
  static constexpr const char* kTutorialThemeKey = "TutorialTheme";  // catalog key
  static constexpr const char* kFishbone = "Fishbone";
  static constexpr const char* kPremium = "FishGold";

  // Builds every template and both themes and registers them (again) in the catalog.
  static void Register();
  // A theme's zone of `length` world units built from these segment templates (catalog keys).
  static ThemeZone Zone(int32_t length, std::initializer_list<const char*> templates);
};
