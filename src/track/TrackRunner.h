#pragma once
// The runner the track carries along its path. Every frame while the track moves, the track
// manager puts this behaviour's object on the run's point of the current segment, turned
// along the path; the character model and the camera hang below it. The track manager also
// tells the runner the moments of a run listed here. The character controller is the
// game's runner: the track knows it only through this, so the track never depends on the
// character.

#include "platform/core/Behaviour.h"

namespace engine {
class Animator;
}  // namespace engine

class RunView;

class TrackRunner : public engine::Behaviour {
 public:
  // The countdown is over: the runner starts running and carries out moves from now on.
  virtual void StartRunning() = 0;
  // The track starts moving again (after a hit, on resume); the runner carries out moves.
  virtual void StartMoving() = 0;
  // The track is torn down: whatever the runner holds for the run ends with it.
  virtual void End() = 0;
  // The animation controller of the model the runner carries, on which the countdown plays
  // its start pose; null while it carries none.
  virtual engine::Animator* modelAnimator() const = 0;
  // No obstacle can hit the runner for `seconds` (given after a second chance's countdown).
  virtual void SetInvincible(float seconds) = 0;
  // What the missions see of the run this runner is on; null when it shows them nothing
  // (then no mission watches the run).
  virtual const RunView* missionView() const { return nullptr; }
};
