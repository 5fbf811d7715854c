/*
 * Overwrites progress with the run's current distance on every update, so nothing adds up across
 * runs.
 */
#include "progress/SingleRunMission.h"

#include "progress/RunView.h"

std::string SingleRunMission::GetMissionDesc() const { return "Run " + AsInteger(max) + "m in a single run"; }

void SingleRunMission::RunStart(const RunView& run) {
  (void)run;
  progress = 0.0f;
}

void SingleRunMission::Update(const RunView& run) { progress = run.worldDistance(); }
