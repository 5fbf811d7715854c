#pragma once
// Tasks: C++20 coroutines hosted by a behaviour (the engine's coroutines).
//
//   Task Blink() {
//     for (int i = 0; i < 10; ++i) { ...; co_await WaitForSeconds(0.2f); }
//     co_await NextFrame();
//     co_await EndOfFrame();
//     co_await someAssetOperation;   // AsyncOperation or AsyncOperationHandle<T>
//     co_await OtherTask();          // runs nested, on the same host, to its end
//   }
//   behaviour->StartCoroutine(Blink());
//
// A task runs at once up to its first wait; afterwards it resumes at most once per frame,
// in the task phase (or at the end of the frame for EndOfFrame). Seconds are game time:
// with a time scale of 0 a seconds-wait never ends. Destroying the Task object destroys
// its coroutine frame, so a stopped task ends at its current wait without leaking.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

class Behaviour;
class AsyncOperation;
struct TaskEntry;

struct TaskId {
  TaskEntry* entry = nullptr;
  uint32_t serial = 0;
  explicit operator bool() const { return entry != nullptr; }
};

class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // A nested task hands back to its parent without symmetric transfer (an await_suspend
  // returning a handle needs tail calls, which WebAssembly builds may lack): when it ends
  // inside the parent's co_await (it never waited), the parent goes on from there; when it
  // ends later, resumed by the scheduler, the scheduler resumes the parent next, in the same
  // pass. Neither way grows the stack.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    TaskEntry* entry = nullptr;          // the root task this frame runs under
    std::coroutine_handle<> parent;      // set while running nested under another task
    bool startingInParent = false;       // running inside the parent's co_await
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // Frames come from the task frame pool (no heap allocation in steady state).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* frame, std::size_t bytes) noexcept;
  };

  Task() = default;
  Task(Task&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = nullptr; }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool valid() const { return static_cast<bool>(m_Handle); }
  bool done() const { return !m_Handle || m_Handle.done(); }
  Handle release() {
    Handle h = m_Handle;
    m_Handle = nullptr;
    return h;
  }

  // co_await on a task runs it nested.
  bool await_ready() const noexcept { return done(); }
  // Runs the nested task up to its first wait; false (the parent goes on) when it ended.
  bool await_suspend(Handle outer) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Task(Handle h) : m_Handle(h) {}
  Handle m_Handle;
};

// Resume at the next frame's task phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume once this many seconds of game time have passed (scaled time).
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume at the end of this frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

namespace detail {
// Used by the awaitables of asynchronous operations.
void SuspendOnOperation(Task::Handle h, AsyncOperation* op);
}  // namespace detail

}  // namespace engine
