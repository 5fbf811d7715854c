#pragma once
// The window-size buttons: each press makes a fresh set-up object (with `test`) asking for
// that size, in place of the last one.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class WindowSizer final : public engine::Behaviour {
  ENGINE_COMPONENT(WindowSizer)
 public:
  engine::Handle<engine::GameObject> setupTemplate;  // carries `test`

  void Ask(int width, int height, bool fullscreen = false);

 private:
  engine::Fresh<engine::Handle<engine::GameObject>> m_Last;
};
