/*
 * Updates the player data before asking for the scene switch.
 */
#include "minis/StartButton.h"

#include "minis/SceneSwitch.h"
#include "progress/PlayerData.h"

void StartButton::StartGame() {
  if (!PlayerData::instance()) PlayerData::Create();
  PlayerData* data = PlayerData::instance();
  // A level already above 0 is left alone, so later presses do not save again.
  if (data && data->ftueLevel == 0) {
    data->ftueLevel = 1;
    data->Save();
  }
  SceneSwitch::ByName(kRunnerScene, m_SwitchFrame);
}
