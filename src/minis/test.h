#pragma once
// A set-up step: before the first frame it asks for a screen of X x Y pixels, full screen
// when `fullscreen` is set (engine::Screen::SetResolution).

#include "platform/core/Behaviour.h"

class test final : public engine::Behaviour {
  ENGINE_COMPONENT(test)
 public:
  int X = 1280;
  int Y = 720;
  bool fullscreen = false;

  void Start() override;
};
