#pragma once
// A say in the frame clock, for whoever drives the game from a recording (a replay being
// watched or checked) or keeps one (a recorder). Engine::Frame asks every hook, in the order
// they were added, at the very start of the frame, before the clock moves.

namespace engine {

class FrameHook {
 public:
  virtual ~FrameHook() = default;
  // Takes the frame time asked for (the backend's, or what an earlier hook made of it) and
  // returns the frame time to run: the same, another one (a recorded frame time), or a
  // negative value to hold the game for this frame. A held frame reads no input and runs
  // nothing of the game (no clock, steps, behaviour moments, tasks, animation or sweep);
  // only the systems' Render runs, so the screen is laid out and drawn again as it stands.
  // The hooks after one that holds are not asked.
  virtual float FrameStart(float deltaTime) = 0;
};

}  // namespace engine
