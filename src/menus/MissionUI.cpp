#include "menus/MissionUI.h"

#include "menus/AdsForMission.h"
#include "menus/MissionEntry.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progress/PlayerData.h"
#include "track/PendingInstance.h"

using namespace engine;

Task MissionUI::Open() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  const uint32_t generation = ++m_State->generation;
  m_State->building = true;
  // The panel may go while a row loads: everything after a wait goes through the handle.
  Handle<MissionUI> self(this);

  if (Transform* place = missionPlace.get())
    for (int i = 0; i < place->childCount(); ++i) Addressables::ReleaseInstance(place->GetChild(i)->gameObject());

  for (int32_t slot = 0; slot < k_SlotCount; ++slot) {
    PlayerData* data = PlayerData::instance();
    const bool mission = data && slot < static_cast<int32_t>(data->missions.size());
    const AssetReference& ref = mission ? missionEntryPrefab : addMissionButtonPrefab;
    auto op = Addressables::InstantiateAsync(ref, Vector3(0.0f), math::Identity());
    PendingInstance pending(op);
    GameObject* row = co_await op;
    pending.Take();
    MissionUI* ui = self.get();
    if (!ui || ui->m_State->generation != generation) {
      // A newer build owns the slots now (or the panel is gone).
      Addressables::ReleaseInstance(row);
      co_return;
    }
    if (!row) {
      Debug::LogWarning((mission ? "Unable to load mission entry " : "Unable to load button ") + ref.displayName() + ".");
      ui->m_State->building = false;
      co_return;
    }
    if (Transform* place = ui->missionPlace.get()) row->transform()->SetParent(place, false);
    data = PlayerData::instance();
    if (mission) {
      MissionEntry* entry = row->GetComponent<MissionEntry>();
      // The list may have changed while the row loaded (a claim elsewhere): fill from it now.
      if (entry && data && slot < static_cast<int32_t>(data->missions.size()))
        entry->FillWithMission(data->missions[static_cast<size_t>(slot)].get(), ui);
    } else if (AdsForMission* add = row->GetComponent<AdsForMission>()) {
      add->missionUI = ui;
    }
  }
  if (MissionUI* ui = self.get(); ui && ui->m_State->generation == generation) ui->m_State->building = false;
}

void MissionUI::Rebuild() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  StartCoroutine(Open());
}

void MissionUI::CallOpen() { Rebuild(); }

void MissionUI::Claim(MissionBase* m) {
  if (PlayerData* data = PlayerData::instance()) data->ClaimMission(m);
  Rebuild();
}

void MissionUI::Close() {
  // A build under way ends with the panel's tasks; the next one starts afresh.
  m_State->building = false;
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}
