#pragma once
// The way back from the mesh scenes: Escape (or the gamepad's Back) loads "MenuScene" when
// that scene is in the build list; without it the key does nothing. The scenes' "Menu"
// button calls Go() and is shown only when there is a menu to go to.

#include "platform/core/Behaviour.h"

class MenuReturn final : public engine::Behaviour {
  ENGINE_COMPONENT(MenuReturn)
 public:
  static constexpr const char* kMenuScene = "MenuScene";

  // True when "MenuScene" is in the build list.
  static bool MenuListed();
  // Loads "MenuScene" when it is listed; otherwise nothing happens.
  static void Go();

  void Update() override;
};
