#pragma once
// The scene menu "MenuScene": a button for every scene of the build list but the title,
// this menu, the "Loading" scene and the shop (which opens over the runner), captioned with the entry's caption, in a grid of as
// many columns as fit (scrolling when the list is long); each switches through the loading
// screen (loadingbar, by build index). "Back to the title" and Escape go to "Title".
// Adding a scene to the build list adds its button.

#include <string_view>

class MenuScene {
 public:
  static constexpr const char* kSceneName = "MenuScene";
  // Scenes the menu does not offer.
  static bool Listed(std::string_view sceneName);
  static void Build();
};
