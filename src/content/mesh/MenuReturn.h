#pragma once
// The way back from the mesh scenes: the back keys (Escape, a phone's back key, the
// gamepad's B or Back) load "MenuScene" when that scene is in the build list; without it
// they do nothing. The scenes' "Menu"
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
