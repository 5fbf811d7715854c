/*
 * Leaving the state reads the dead flag first, then asks the track manager to start moving; with
 * the flag set or no manager alive, nothing happens.
 */
#include "character/RestartRunning.h"

#include "platform/animation/Animator.h"
#include "track/TrackManager.h"

const int32_t RestartRunning::s_DeadHash = engine::Animator::StringToHash("Dead");

void RestartRunning::OnStateExit(engine::Animator& animator,
                                 const engine::AnimatorStateInfo& stateInfo, int layerIndex) {
  (void)stateInfo;
  (void)layerIndex;
  if (animator.GetBool(s_DeadHash)) return;  // the run is ending
  if (TrackManager* tm = TrackManager::instance()) tm->StartMove(true);
}
