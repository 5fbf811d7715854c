/*
 * Drives the engine with a fixed frame time; the Run methods all go through Step.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Engine& engine, float frameTime)
    : m_Engine(engine), m_FrameTime(frameTime) {}

void HeadlessBackend::Step(const std::function<void()>& beforeFrame) {
  if (beforeFrame) beforeFrame();
  // No window: an asked-for size is the screen's at once (full screen or not).
  if (Screen::ResolutionRequest r; Screen::TakeResolutionRequest(r)) Screen::SetSize(r.width, r.height);
  m_Engine.Frame(m_FrameTime);
  ++m_Frames;
  m_Clock += m_FrameTime;
}

void HeadlessBackend::RunFrames(int frames) {
  // A quit request ends the run early; RunUntil does not look at it.
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) Step();
}

void HeadlessBackend::RunSeconds(float seconds) {
  // Rounds to the nearest frame, so a quotient just under 30 still runs 30.
  int frames = static_cast<int>(seconds / m_FrameTime + 0.5f);
  RunFrames(frames);
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // Asks once more, so a condition met by the very last frame counts.
  return done();
}

}  // namespace engine
