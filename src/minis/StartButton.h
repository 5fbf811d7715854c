#pragma once
// The title screen's start button: records the player's first start in the saved progress,
// then enters the runner scene "main".

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"

class StartButton final : public engine::Behaviour {
  ENGINE_COMPONENT(StartButton)
 public:
  static constexpr const char* kRunnerScene = "main";

  // When PlayerData.ftueLevel is 0 it becomes 1 and the progress is saved; then the switch
  // to "main". Reads the save first when no player data exists yet.
  void StartGame();

 private:
  engine::Fresh<int32_t> m_SwitchFrame;  // as in LevelLoader
};
