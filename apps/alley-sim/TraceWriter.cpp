#include "TraceWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "SimOptions.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "flow/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "track/TrackManager.h"

using engine::Scene;
using engine::SceneManager;
using engine::Vector3;

namespace sim {

namespace {

void WriteRunnerTrace(std::FILE* f, int64_t frame, double clock, const FrameCost& cost) {
  GameManager* gm = GameManager::instance();
  AState* top = gm ? gm->topState() : nullptr;
  TrackManager* tm = TrackManager::instance();
  CharacterInputController* c = CharacterInputController::Of(tm);
  CharacterCollider* cc = c ? c->characterCollider.get() : nullptr;
  const Vector3 body = cc ? cc->transform()->localPosition() : Vector3(0.0f);
  const Vector3 rig = c ? c->transform()->position() : Vector3(0.0f);
  std::fprintf(f,
               "{\"frame\":%lld,\"time\":%.6f,\"state\":\"%s\",\"timeToStart\":%.6g,\"isMoving\":%s,"
               "\"speed\":%.6g,\"speedRatio\":%.6g,\"worldDistance\":%.6g,\"currentSegmentDistance\":%.6g,"
               "\"score\":%d,\"multiplier\":%d,\"lives\":%d,\"lane\":%d,\"bodyX\":%.6g,\"bodyY\":%.6g,"
               "\"jumping\":%s,\"sliding\":%s,\"coins\":%d,\"premium\":%d,\"segments\":%zu,"
               "\"pastSegments\":%zu,\"x\":%.6g,\"y\":%.6g,\"z\":%.6g,\"workMs\":%.4f,"
               "\"allocations\":%llu,\"liveObjects\":%zu,\"creating\":%s}\n",
               static_cast<long long>(frame), clock, top ? top->GetName().c_str() : "",
               tm ? tm->timeToStart() : -1.0f, tm && tm->isMoving() ? "true" : "false",
               tm ? tm->speed() : 0.0f, tm ? tm->speedRatio() : 0.0f, tm ? tm->worldDistance() : 0.0f,
               tm ? tm->currentSegmentDistance() : 0.0f, tm ? tm->score() : 0, tm ? tm->multiplier() : 0,
               c ? c->currentLife() : 0, c ? c->currentLane() : 0, body.x, body.y,
               c && c->isJumping() ? "true" : "false", c && c->isSliding() ? "true" : "false",
               c ? c->coins() : 0, c ? c->premium() : 0, tm ? tm->segments().size() : size_t{0},
               tm ? tm->pastSegmentCount() : size_t{0}, rig.x, rig.y, rig.z, cost.ms,
               static_cast<unsigned long long>(cost.allocations), cost.liveObjects,
               cost.creating ? "true" : "false");
}

// Any other scene: the frame, the scene and its top state (when it has a state stack).
void WriteSceneTrace(std::FILE* f, int64_t frame, double clock, const FrameCost& cost) {
  Scene* scene = SceneManager::GetActiveScene();
  GameManager* gm = GameManager::instance();
  AState* top = gm ? gm->topState() : nullptr;
  std::fprintf(f,
               "{\"frame\":%lld,\"time\":%.6f,\"scene\":\"%s\",\"state\":\"%s\",\"workMs\":%.4f,"
               "\"allocations\":%llu,\"liveObjects\":%zu,\"creating\":%s}\n",
               static_cast<long long>(frame), clock, scene ? scene->name().c_str() : "",
               top ? top->GetName().c_str() : "", cost.ms, static_cast<unsigned long long>(cost.allocations),
               cost.liveObjects, cost.creating ? "true" : "false");
}

}  // namespace

TraceWriter::TraceWriter(const std::string& path) : m_Path(path) {
  if (path.empty()) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;
    Fail("cannot write the trace file " + path + ": " +
         (e == ENXIO ? std::string("a FIFO with no reader") : std::string(std::strerror(e))));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  m_File = ::fdopen(fd, "w");
  if (!m_File) {
    ::close(fd);
    Fail("cannot write the trace file " + path + ": " + std::strerror(errno));
  }
}

TraceWriter::~TraceWriter() {
  if (m_File) std::fclose(m_File);
}

bool TraceWriter::Write(int64_t frame, double clock, const FrameCost& cost, bool runner) {
  if (!m_File) return true;
  if (runner)
    WriteRunnerTrace(m_File, frame, clock, cost);
  else
    WriteSceneTrace(m_File, frame, clock, cost);
  if (std::ferror(m_File)) m_WriteFailed = true;
  return !m_WriteFailed;
}

bool TraceWriter::Close() {
  if (!m_File) return true;
  bool failed = std::fflush(m_File) != 0 || std::ferror(m_File);
  int error = errno;
  if (std::fclose(m_File) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  m_File = nullptr;
  if (failed && !m_WriteFailed)
    std::fprintf(stderr, "alley-sim: writing the trace %s failed: %s\n", m_Path.c_str(), std::strerror(error));
  return !failed;
}

}  // namespace sim
