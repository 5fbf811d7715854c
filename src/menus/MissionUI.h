#pragma once
// The missions panel: the player's open missions, one row each, in three fixed slots, and an
// add-mission slot in each slot no mission takes. A complete mission's row offers its
// reward; claiming pays it and draws a replacement. The loadout opens the panel from a
// button (CallOpen); the result screen opens it on entry when a mission is complete.
//
// Rows are made through the asset loader each time the panel is built, one slot after the
// other, and the previous rows are released first. A build started while another is still
// loading its rows takes over: the earlier one gives up at its next step and releases what
// it was handed, so the slots are never filled twice.

#include <cstdint>

#include "platform/assets/AssetReference.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/tasks/Task.h"

namespace engine {
class Transform;
}  // namespace engine

class MissionBase;

class MissionUI final : public engine::Behaviour {
  ENGINE_COMPONENT(MissionUI)
 public:
  static constexpr int32_t k_SlotCount = 3;

  engine::Handle<engine::Transform> missionPlace;  // parent of the slot rows, in order
  engine::AssetReference missionEntryPrefab;       // one mission row (carries a MissionEntry)
  engine::AssetReference addMissionButtonPrefab;   // the add-mission slot (an AdsForMission)

  // The build task: shows the panel, releases the rows there are, then makes one row per
  // slot from PlayerData::missions (an add-mission slot past the last mission).
  engine::Task Open();
  // Shows the panel and starts the build on it.
  void CallOpen();
  // Pays `m` (PlayerData::ClaimMission), then builds the panel again.
  void Claim(MissionBase* m);
  void Close();

  // Starts the build as a task of this panel (shown first, so that the task can run).
  void Rebuild();
  // A build is still making rows.
  bool isBuilding() const { return m_State->building; }

 private:
  struct State {
    uint32_t generation = 0;  // of the newest build; an older one stops when it sees a newer
    bool building = false;
  };
  engine::Fresh<State> m_State;
};
