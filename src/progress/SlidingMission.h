#pragma once
// Slide for a distance (metres), summed over runs.

#include "progress/MissionBase.h"

class SlidingMission final : public MissionBase {
 public:
  static constexpr float k_Targets[4] = {20, 30, 75, 150};

  MissionType GetMissionType() const override { return MissionType::SLIDING; }
  std::string GetMissionDesc() const override;

 protected:
  const float* targets() const override { return k_Targets; }
};
