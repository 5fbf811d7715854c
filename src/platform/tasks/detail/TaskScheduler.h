#pragma once
// Runs the tasks of every behaviour. Entries live in a pool with stable addresses and are
// reused, so starting and resuming tasks allocates nothing beyond the coroutine frame.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/tasks/detail/TaskScheduler.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/tasks/Task.h"

namespace engine {

class Behaviour;
class AsyncOperation;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, EndOfFrame, Operation };

struct TaskEntry {
  Task::Handle root;
  std::coroutine_handle<> leaf;        // the innermost running task
  Behaviour* host = nullptr;           // cleared when the host stops the task
  ObjectId hostId;
  WaitKind wait = WaitKind::None;
  int32_t waitFrame = 0;               // frame in which the wait began
  double until = 0;                    // for seconds-waits
  std::shared_ptr<AsyncOperation> op;  // for operation waits
  int32_t lastResumeFrame = -1;
  uint32_t serial = 0;                 // bumped on reuse, so old TaskIds go stale
  bool stopped = false;
  bool finished = false;
  bool active = false;
  bool resumeLeaf = false;             // a nested task ended: resume its parent (the leaf) now
};

class TaskScheduler {
 public:
  TaskScheduler();
  ~TaskScheduler();

  TaskId Start(Behaviour* host, Task task);
  void Stop(TaskId id);
  void StopAll(const Behaviour* host);
  // Task phase: resumes due waits other than the end of the frame.
  void ResumeDue();
  void ResumeEndOfFrame();
  size_t liveCount() const;

 private:
  void Resume(TaskEntry* e);
  void Retire(TaskEntry* e);
  void Compact();
  std::vector<std::unique_ptr<TaskEntry>> m_Pool;
  std::vector<TaskEntry*> m_Free;
  std::vector<TaskEntry*> m_Active;
  std::vector<TaskEntry*> m_Running;  // executing right now, innermost last (a task may start another)
  bool m_NeedsCompact = false;
  int m_Depth = 0;
};

}  // namespace engine
