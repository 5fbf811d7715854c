#include "menus/AdsForMission.h"

#include "menus/MissionUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"

using namespace engine;

void AdsForMission::OnEnable() {
  if (Button* b = adsButton.get()) b->gameObject()->SetActive(false);
  if (Text* t = newMissionText.get()) t->gameObject()->SetActive(false);
}

void AdsForMission::AddNewMission() {
  PlayerData* data = PlayerData::instance();
  // A second press before the panel has been rebuilt finds the slot taken already.
  if (!data || static_cast<int32_t>(data->missions.size()) >= MissionUI::k_SlotCount) return;
  data->AddMission();
  data->Save();
  if (MissionUI* ui = missionUI.get()) ui->Rebuild();
}
