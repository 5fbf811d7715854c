#pragma once
// A menu button's plain switch to a scene by name (the same switch as LevelLoader, under
// the name the menus bind).

#include <cstdint>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"

class MainMenu final : public engine::Behaviour {
  ENGINE_COMPONENT(MainMenu)
 public:
  void LoadScene(std::string_view name);

 private:
  engine::Fresh<int32_t> m_SwitchFrame;  // as in LevelLoader
};
