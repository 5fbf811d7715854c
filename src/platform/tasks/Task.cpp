#include "platform/tasks/Task.h"

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tasks/AsyncOperation.h"
#include "platform/tasks/detail/TaskFramePool.h"
#include "platform/tasks/detail/TaskScheduler.h"

namespace engine {

void* Task::promise_type::operator new(std::size_t bytes) { return TaskFramePool::Allocate(bytes); }
void Task::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
  TaskFramePool::Free(frame, bytes);
}

// A finished coroutine stays suspended at its final point, so its frame is freed here too.
// Moved-from and released tasks hold null.
Task::~Task() {
  if (m_Handle) m_Handle.destroy();
}

void Task::promise_type::unhandled_exception() noexcept {
  // Tasks must not throw; an escaped exception ends the task with an error line.
  try {
    // Rethrowing the current exception lets the handlers below sort it by type. The task then
    // reaches its final suspend, so a parent carries on as usual.
    throw;
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("A task ended with an exception: ") + ex.what());
  } catch (...) {
    Debug::LogError("A task ended with an unknown exception.");
  }
}

void Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // Back to the task that awaited this one, in the same resume. Ended inside the parent's
    // co_await, the parent's await_suspend goes on from there; ended later, the scheduler
    // resumes the parent (now the leaf) as soon as this frame has suspended.
    if (p.startingInParent) {
      if (p.entry) p.entry->leaf = p.parent;
    } else if (p.entry) {
      p.entry->leaf = p.parent;
      p.entry->resumeLeaf = true;
    } else {
      p.parent.resume();  // a task outside the scheduler (none is): the parent goes on here
    }
    return;
  }
  if (p.entry) p.entry->finished = true;
}

bool Task::await_suspend(Handle outer) noexcept {
  promise_type& child = m_Handle.promise();
  child.parent = outer;
  child.entry = outer.promise().entry;
  if (child.entry) child.entry->leaf = m_Handle;
  child.startingInParent = true;
  m_Handle.resume();
  child.startingInParent = false;
  return !m_Handle.done();
}

namespace {
TaskEntry* EntryOf(Task::Handle h) { return h.promise().entry; }
}  // namespace

void NextFrame::await_suspend(Task::Handle h) const noexcept {
  if (TaskEntry* e = EntryOf(h)) {
    e->wait = WaitKind::NextFrame;
    e->waitFrame = Time::frameCount();
    e->leaf = h;
  }
}

void WaitForSeconds::await_suspend(Task::Handle h) const noexcept {
  if (TaskEntry* e = EntryOf(h)) {
    e->wait = WaitKind::Seconds;
    e->waitFrame = Time::frameCount();
    // The deadline is absolute: a 0.5 second wait begun at 12.5 ends at 13.0.
    e->until = Engine::current().time().time + static_cast<double>(seconds);
    e->leaf = h;
  }
}

void EndOfFrame::await_suspend(Task::Handle h) const noexcept {
  if (TaskEntry* e = EntryOf(h)) {
    e->wait = WaitKind::EndOfFrame;
    e->waitFrame = Time::frameCount();
    e->leaf = h;
  }
}

void detail::SuspendOnOperation(Task::Handle h, AsyncOperation* op) {
  if (TaskEntry* e = EntryOf(h)) {
    e->wait = WaitKind::Operation;
    e->waitFrame = Time::frameCount();
    // The shared pointer keeps the operation alive during the wait. The operation must already be
    // owned by one, or shared_from_this throws.
    e->op = op ? op->shared_from_this() : nullptr;
    e->leaf = h;
  }
}

}  // namespace engine
