#pragma once
// Pick up a number of fishbones, summed over runs.

#include "progress/MissionBase.h"

class PickupMission final : public MissionBase {
 public:
  static constexpr float k_Targets[4] = {1000, 2000, 3000, 4000};

  MissionType GetMissionType() const override { return MissionType::PICKUP; }
  std::string GetMissionDesc() const override;

 protected:
  const float* targets() const override { return k_Targets; }
};
