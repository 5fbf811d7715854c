#include "platform/tasks/detail/TaskScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/tasks/AsyncOperation.h"

namespace engine {

TaskScheduler::TaskScheduler() {
  m_Active.reserve(256);
  m_Free.reserve(256);
  m_Running.reserve(16);
}

TaskScheduler::~TaskScheduler() {
  for (TaskEntry* e : m_Active)
    if (e->active && e->root) {
      e->root.destroy();
      e->root = nullptr;
    }
}

TaskId TaskScheduler::Start(Behaviour* host, Task task) {
  if (!task.valid()) return {};
  TaskEntry* e;
  if (!m_Free.empty()) {
    e = m_Free.back();
    m_Free.pop_back();
  } else {
    m_Pool.push_back(std::make_unique<TaskEntry>());
    e = m_Pool.back().get();
  }
  e->root = task.release();
  e->leaf = e->root;
  e->host = host;
  e->hostId = host ? host->id() : ObjectId{};
  e->wait = WaitKind::None;
  e->op.reset();
  e->lastResumeFrame = -1;
  ++e->serial;
  e->stopped = false;
  e->finished = false;
  e->resumeLeaf = false;
  e->active = true;
  e->root.promise().entry = e;
  m_Active.push_back(e);
  TaskId id{e, e->serial};
  int32_t saved = e->lastResumeFrame;
  Resume(e);
  // Starting is not a resume: a task started in the task phase may still resume next frame.
  if (e->active) e->lastResumeFrame = saved;
  return id;
}

void TaskScheduler::Resume(TaskEntry* e) {
  auto& running = m_Running;
  running.push_back(e);
  e->wait = WaitKind::None;
  e->lastResumeFrame = Engine::current().time().frameCount;
  ++m_Depth;
  // A nested task that ends hands on to its parent: resumed here, so the chain goes on in
  // the same pass without growing the stack.
  do {
    e->resumeLeaf = false;
    e->leaf.resume();
  } while (e->resumeLeaf && !e->finished && !e->stopped);
  --m_Depth;
  running.pop_back();
  if (e->finished || e->stopped) Retire(e);
}

void TaskScheduler::Retire(TaskEntry* e) {
  if (!e->active) return;
  // Cleared before the frame is destroyed: destructors of the task's locals run in destroy(), and
  // a Stop on this same task from there returns early.
  e->active = false;
  if (e->root) {
    e->root.destroy();  // ends the whole chain of nested tasks at its current wait
    e->root = nullptr;
  }
  e->leaf = nullptr;
  e->op.reset();
  e->host = nullptr;
  m_NeedsCompact = true;
}

void TaskScheduler::Stop(TaskId id) {
  TaskEntry* e = id.entry;
  if (!e || e->serial != id.serial || !e->active) return;
  auto& running = m_Running;
  if (std::find(running.begin(), running.end(), e) != running.end()) {
    e->stopped = true;  // retired once its current resume returns
    return;
  }
  Retire(e);
  if (m_Depth == 0) Compact();
}

void TaskScheduler::StopAll(const Behaviour* host) {
  if (!host) return;
  // Raising the depth keeps Stop from compacting m_Active while this loop indexes it.
  ++m_Depth;
  for (size_t i = 0; i < m_Active.size(); ++i) {
    TaskEntry* e = m_Active[i];
    if (e->active && e->host == host) Stop(TaskId{e, e->serial});
  }
  --m_Depth;
  if (m_Depth == 0 && m_NeedsCompact) Compact();
}

size_t TaskScheduler::liveCount() const {
  size_t n = 0;
  for (TaskEntry* e : m_Active) n += e->active && !e->stopped;
  return n;
}

void TaskScheduler::ResumeDue() {
  Engine::TimeState& t = Engine::current().time();
  const int32_t frame = t.frameCount;
  ++m_Depth;
  for (size_t i = 0; i < m_Active.size(); ++i) {
    TaskEntry* e = m_Active[i];
    if (!e->active || e->stopped || e->lastResumeFrame == frame) continue;
    bool due = false;
    switch (e->wait) {
      case WaitKind::NextFrame: due = frame > e->waitFrame; break;
      case WaitKind::Seconds: due = frame > e->waitFrame && t.time >= e->until; break;
      case WaitKind::Operation: due = !e->op || e->op->isDone(); break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    if (due) Resume(e);
  }
  --m_Depth;
  if (m_Depth == 0 && m_NeedsCompact) Compact();
}

void TaskScheduler::ResumeEndOfFrame() {
  const int32_t frame = Engine::current().time().frameCount;
  ++m_Depth;
  for (size_t i = 0; i < m_Active.size(); ++i) {
    TaskEntry* e = m_Active[i];
    if (!e->active || e->stopped || e->wait != WaitKind::EndOfFrame) continue;
    if (e->lastResumeFrame == frame) continue;  // once per frame: it goes at the next end
    Resume(e);
  }
  --m_Depth;
  if (m_Depth == 0 && m_NeedsCompact) Compact();
}

// Slides active entries down in their existing order, which is also the resume order, and hands
// the rest to m_Free for reuse.
void TaskScheduler::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < m_Active.size(); ++r) {
    TaskEntry* e = m_Active[r];
    if (e->active)
      m_Active[w++] = e;
    else
      m_Free.push_back(e);
  }
  m_Active.resize(w);
  m_NeedsCompact = false;
}

}  // namespace engine
