#pragma once
// The night street, a theme sold in the shop ("Night", 2500 fishbones): the same lanes and
// obstacles as the day, in the dark. Two zones, then back to the first:
//   "Night alley" (400 units)   NightStraight20, NightStraight30, NightBend20: dark brick,
//                               every window lit, street lamps along both kerbs with a warm
//                               pool of light on the road under each;
//   "Neon market" (400 units)   NeonStraight20, NeonStraight30, NeonBend30: stalls under
//                               strings of coloured lanterns across the road.
// Deep blue fog (which also makes the sky: the far dome fades into it), a few dark clouds,
// and its own icon. Registered under the label "themeData" as kThemeKey.

#include "platform/core/GameObject.h"

class NightTheme {
 public:
  static constexpr const char* kThemeName = "Night";
  static constexpr const char* kThemeKey = "NightTheme";  // catalog key
  static constexpr int kCost = 2500;                      // fishbones
  static constexpr int kPremiumCost = 0;

  // Builds the night segments and clouds and registers the theme, with the fishbone and
  // premium templates the day street uses.
  static void Register(engine::GameObject* fishbone, engine::GameObject* premium);
};
