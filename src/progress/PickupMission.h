#pragma once
// Pick up a number of fishbones, summed over runs: every fishbone picked up in any run
// counts (the run's own counter starts each run at 0).

#include "platform/core/Fresh.h"
#include "platform/core/Object.h"
#include "progress/MissionBase.h"

class PickupMission final : public MissionBase {
 public:
  static constexpr float k_Targets[4] = {1000, 2000, 3000, 4000};

  MissionType GetMissionType() const override { return MissionType::PICKUP; }
  std::string GetMissionDesc() const override;
  void RunStart(const RunView& run) override;
  void Update(const RunView& run) override;
  // The run's fishbone counter at the last update.
  int32_t previousCoinAmount() const { return *m_PreviousCoinAmount; }

 protected:
  const float* targets() const override { return k_Targets; }

 private:
  engine::Fresh<int32_t> m_PreviousCoinAmount;  // not saved
};
