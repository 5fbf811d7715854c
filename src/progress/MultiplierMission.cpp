/*
 * Keeps the highest multiplier seen as the progress and zeroes it at run start, so an earlier
 * run's best never carries over.
 */
#include "progress/MultiplierMission.h"

#include <algorithm>

#include "progress/RunView.h"

std::string MultiplierMission::GetMissionDesc() const { return "Reach a x" + AsInteger(max) + " multiplier"; }

void MultiplierMission::RunStart(const RunView& run) {
  (void)run;
  progress = 0.0f;
}

void MultiplierMission::Update(const RunView& run) {
  progress = std::max(progress, static_cast<float>(run.multiplier()));
}
