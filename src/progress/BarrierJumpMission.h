#pragma once
// Jump over a number of barriers that span every lane, summed over runs.

#include "progress/MissionBase.h"

class BarrierJumpMission final : public MissionBase {
 public:
  static constexpr float k_Targets[4] = {20, 50, 75, 100};

  MissionType GetMissionType() const override { return MissionType::OBSTACLE_JUMP; }
  std::string GetMissionDesc() const override;

 protected:
  const float* targets() const override { return k_Targets; }
};
