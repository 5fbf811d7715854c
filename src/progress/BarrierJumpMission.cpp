/*
 * Counts all-lane barriers under a jumping runner by comparing each with the last one counted,
 * which is forgotten at run start.
 */
#include "progress/BarrierJumpMission.h"

#include "progress/RunView.h"

std::string BarrierJumpMission::GetMissionDesc() const { return "Jump over " + AsInteger(max) + " barriers"; }

void BarrierJumpMission::RunStart(const RunView& run) {
  (void)run;
  m_Previous = engine::ObjectId();
}

void BarrierJumpMission::Update(const RunView& run) {
  if (!run.isJumping()) return;
  RunView::Overlap hits[RunView::k_HitColliderCount];
  const int count = run.LookUnder(hits);
  for (int i = 0; i < count; ++i) {
    const RunView::Overlap& hit = hits[i];
    if (!hit.obstacle.valid() || !hit.spansAllLanes) continue;
    // Barriers seen as A, A, B over several frames add 2.
    if (hit.obstacle != *m_Previous) progress += 1.0f;
    m_Previous = hit.obstacle;
  }
}
