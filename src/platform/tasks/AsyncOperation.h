#pragma once
// An operation that completes on a later frame: scene loads and asset requests. Tasks can
// co_await it; code without tasks can poll isDone or add a completion callback. Always made
// with std::make_shared: a waiting task keeps the operation alive.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tasks/Task.h"

namespace engine {

enum class AsyncStatus { None, Succeeded, Failed };

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return m_Done; }
  float progress() const { return m_Progress; }
  AsyncStatus status() const { return m_Status; }
  // Scene loads only: while false the load stops at progress 0.9.
  bool allowSceneActivation = true;

  // Called once at completion (at once if already complete).
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

  // Completion (engine side).
  void Complete(AsyncStatus status);
  void SetProgress(float p) { m_Progress = p; }

  bool await_ready() const noexcept { return m_Done; }
  void await_suspend(Task::Handle h) noexcept { detail::SuspendOnOperation(h, this); }
  void await_resume() const noexcept {}

 private:
  bool m_Done = false;
  float m_Progress = 0.0f;
  AsyncStatus m_Status = AsyncStatus::None;
  std::vector<std::function<void(AsyncOperation&)>> m_Callbacks;
};

}  // namespace engine
