#pragma once
// Reach a score multiplier within one run: the progress is the best multiplier of the
// current run.

#include "progress/MissionBase.h"

class MultiplierMission final : public MissionBase {
 public:
  static constexpr float k_Targets[4] = {3, 5, 8, 10};
  bool HaveProgressBar() const override { return false; }
  MissionType GetMissionType() const override { return MissionType::MULTIPLIER; }
  std::string GetMissionDesc() const override;
  void RunStart(const RunView& run) override;
  void Update(const RunView& run) override;

 protected:
  const float* targets() const override { return k_Targets; }
};
