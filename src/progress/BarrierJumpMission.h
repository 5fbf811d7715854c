#pragma once
// Jump over a number of barriers that span every lane, summed over runs. While the runner
// jumps, the box under it is looked at every frame; each all-lane barrier found there
// counts once, however many frames it stays under the runner.

#include "platform/core/Fresh.h"
#include "platform/core/Object.h"
#include "progress/MissionBase.h"

class BarrierJumpMission final : public MissionBase {
 public:
  static constexpr float k_Targets[4] = {20, 50, 75, 100};

  MissionType GetMissionType() const override { return MissionType::OBSTACLE_JUMP; }
  std::string GetMissionDesc() const override;
  void RunStart(const RunView& run) override;
  void Update(const RunView& run) override;

 protected:
  const float* targets() const override { return k_Targets; }

 private:
  engine::Fresh<engine::ObjectId> m_Previous;  // the last all-lane barrier counted; not saved
};
