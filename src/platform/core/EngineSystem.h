#pragma once
// A service the frame calls at its phases (physics, animation, audio, rendering, UI).
// Systems are created on first use by Engine::System<T>() and live as long as the engine;
// within a phase they run in the order they were created.

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Once per fixed step, after every FixedUpdate: step the simulation, then deliver the
  // contacts it collected.
  virtual void FixedStep(float dt) { (void)dt; }
  // After the task phase, before LateUpdate (scaled frame time).
  virtual void Animate(float dt) { (void)dt; }
  // After LateUpdate: draw, lay out, hit-test; also where the OnGUI moment runs.
  virtual void Render() {}
  // After the end-of-frame task resumes, before the destroy sweep (unscaled frame time).
  virtual void EndFrame(float unscaledDt) { (void)unscaledDt; }
};

}  // namespace engine
