#pragma once
// The headless backend: no window, no device. Frames advance by a fixed frame time (1/30 s
// by default) so runs are repeatable; input comes from a script (Input::Feed*) between
// frames; audio is mixed silently but keeps time. Tests, tools and CI use it.

#include <functional>

namespace engine {

class Engine;

class HeadlessBackend {
 public:
  explicit HeadlessBackend(Engine& engine, float frameTime = 1.0f / 30.0f);

  float frameTime() const { return m_FrameTime; }
  void setFrameTime(float t) { m_FrameTime = t; }

  // One frame; `beforeFrame` (if any) runs first, to feed input for that frame.
  void Step(const std::function<void()>& beforeFrame = nullptr);
  void RunFrames(int frames);
  // Frames until `seconds` of frame clock have passed (whatever the time scale).
  void RunSeconds(float seconds);
  // Frames until `done` returns true or `maxFrames` ran; true when `done` was reached.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  int framesRun() const { return m_Frames; }
  double clock() const { return m_Clock; }

 private:
  Engine& m_Engine;
  float m_FrameTime;
  int m_Frames = 0;
  double m_Clock = 0;
};

}  // namespace engine
