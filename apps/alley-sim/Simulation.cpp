#include "Simulation.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "InputFiles.h"
#include "TraceWriter.h"
#include "TrackLog.h"
#include "character/CharacterInputController.h"
#include "platform/app/Application.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/sdl/ScreenshotWriter.h"
#include "platform/sdl/SdlBackend.h"
#include "track/TrackManager.h"

using namespace engine;

namespace sim {

Simulation::Simulation(Engine& engine, SdlBackend* window, double fps, int64_t limit, TraceWriter& trace,
                       TrackLog& trackLog, bool runner)
    : m_Engine(engine),
      m_Window(window),
      m_Fps(fps),
      m_Limit(limit),
      m_Trace(trace),
      m_TrackLog(trackLog),
      m_Runner(runner) {}

bool Simulation::Frame(const std::string& shot, std::string* shotError) {
  if (!m_Stop.empty()) return false;
  if (m_Limit >= 0 && m_Frame >= m_Limit) return Stop("the run reached its " + std::to_string(m_Limit) + " frames");
  if (Application::quitRequested()) return Stop("the game quit");
  if (m_Window && !m_Window->PumpEvents()) return Stop("the window was closed");

  const float dt = static_cast<float>(1.0 / m_Fps);
  const uint64_t createdBefore = ObjectRegistry::createdCount();
  const uint64_t requestsBefore = Addressables::requestCount();
  const uint64_t allocBefore = AllocationCounter::threadCount();
  const auto t0 = std::chrono::steady_clock::now();
  if (m_Window)
    m_Window->RunFrame(dt);
  else
    m_Engine.Frame(dt);
  const auto t1 = std::chrono::steady_clock::now();
  const uint64_t allocated = AllocationCounter::threadCount() - allocBefore;
  const bool creating = ObjectRegistry::createdCount() != createdBefore ||
                        Addressables::requestCount() != requestsBefore;
  if (m_Window) {
    if (!shot.empty() && shotError) *shotError = WriteShot(shot);
    m_Window->Present();
  }

  const FrameCost cost{std::chrono::duration<double, std::milli>(t1 - t0).count(), allocated,
                       ObjectRegistry::liveCount(), creating};
  Figures& f = m_Figures;
  ++f.frames;
  f.workMs.Add(cost.ms);
  if (m_Frame >= kWarmUpFrames) {
    f.allocationsAfterWarmUp += allocated;
    if (allocated > 0) ++f.framesWithAllocations;
    if (!creating) {
      ++f.quietFrames;
      f.quietAllocations += allocated;
      if (allocated > 0) ++f.quietFramesWithAllocations;
    }
  }
  TrackManager* tm = TrackManager::instance();
  CharacterInputController* c = CharacterInputController::Of(tm);
  if (c && tm->isLoaded()) {
    if (m_LastLives >= 0 && c->currentLife() < m_LastLives) f.livesLost += m_LastLives - c->currentLife();
    m_LastLives = c->currentLife();
  }
  if (m_Trace.enabled() && !m_Trace.Write(m_Frame, clock(), cost, m_Runner)) {
    m_TraceFailed = true;
    ++m_Frame;
    return Stop(std::string("writing the trace failed: ") + std::strerror(errno));
  }
  if (m_Runner) m_TrackLog.AfterFrame(false);
  ++m_Frame;
  return true;
}

bool Simulation::Stop(std::string why) {
  m_Stop = std::move(why);
  return false;
}

std::string Simulation::WriteShot(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return path + " is " + std::string(FileKind(st.st_mode)) + ", not a regular file";
  std::vector<uint8_t> rgba;
  const int w = m_Window->window().drawableWidth(), h = m_Window->window().drawableHeight();
  ScreenshotWriter::ReadFramebuffer(w, h, rgba);
  std::string why;
  if (!ScreenshotWriter::WritePng(path, w, h, rgba, &why)) return why;
  return "";
}

}  // namespace sim
