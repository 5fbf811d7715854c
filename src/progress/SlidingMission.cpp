/*
 * Adds the distance gained between updates while sliding, measured from a baseline that RunStart
 * must set first.
 */
#include "progress/SlidingMission.h"

#include "progress/RunView.h"

std::string SlidingMission::GetMissionDesc() const { return "Slide for " + AsInteger(max) + "m"; }

void SlidingMission::RunStart(const RunView& run) { m_PreviousWorldDist = run.worldDistance(); }

void SlidingMission::Update(const RunView& run) {
  const float d = run.worldDistance();
  if (run.isSliding()) progress += d - *m_PreviousWorldDist;
  // Moves on even when not sliding, so the next slide excludes ground covered before it.
  m_PreviousWorldDist = d;
}
