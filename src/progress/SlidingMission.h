#pragma once
// Slide for a distance (metres), summed over runs: only the track covered while sliding
// counts.

#include "platform/core/Fresh.h"
#include "platform/core/Object.h"
#include "progress/MissionBase.h"

class SlidingMission final : public MissionBase {
 public:
  static constexpr float k_Targets[4] = {20, 30, 75, 150};

  MissionType GetMissionType() const override { return MissionType::SLIDING; }
  std::string GetMissionDesc() const override;
  void RunStart(const RunView& run) override;
  void Update(const RunView& run) override;

 protected:
  const float* targets() const override { return k_Targets; }

 private:
  engine::Fresh<float> m_PreviousWorldDist;  // the track distance at the last update; not saved
};
