#pragma once
// Run a distance (metres) within one run: the progress is the run's distance, and every run
// starts again from 0.

#include "progress/MissionBase.h"

class SingleRunMission final : public MissionBase {
 public:
  static constexpr float k_Targets[4] = {500, 1000, 1500, 2000};
  bool HaveProgressBar() const override { return false; }
  MissionType GetMissionType() const override { return MissionType::SINGLE_RUN; }
  std::string GetMissionDesc() const override;
  void RunStart(const RunView& run) override;
  void Update(const RunView& run) override;

 protected:
  const float* targets() const override { return k_Targets; }
};
