#pragma once
// A menu button's plain switch to a scene by name, at the end of this frame. A name that
// is not in the build list is an error line and nothing changes; a second press in the
// frame of a switch is ignored (one switch, not two builds of the scene).

#include <cstdint>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"

class LevelLoader final : public engine::Behaviour {
  ENGINE_COMPONENT(LevelLoader)
 public:
  void LoadLevel(std::string_view name);

 private:
  engine::Fresh<int32_t> m_SwitchFrame;  // frame count + 1 of the frame a switch was asked in; 0 none
};
