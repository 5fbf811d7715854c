/*
 * Adds the change in the run's coin counter since the last update, so the remembered value must
 * restart at 0 with each run.
 */
#include "progress/PickupMission.h"

#include "progress/RunView.h"

std::string PickupMission::GetMissionDesc() const { return "Pickup " + AsFloatText(max) + " fishbones"; }

void PickupMission::RunStart(const RunView& run) {
  (void)run;
  m_PreviousCoinAmount = 0;
}

void PickupMission::Update(const RunView& run) {
  const int32_t coins = run.coins();
  progress += static_cast<float>(coins - *m_PreviousCoinAmount);
  m_PreviousCoinAmount = coins;
}
