#pragma once
// The result side of an asset request: an operation that, once done, holds the object
// (an instance, a template or a data asset) or nothing when the key failed or is unknown.

#include <memory>

#include "platform/core/Handle.h"
#include "platform/tasks/AsyncOperation.h"

namespace engine {

class AssetOperation : public AsyncOperation {
 public:
  Object* resultObject() const { return ObjectRegistry::Resolve(result); }
  ObjectId result;
};

template <class T>
class AsyncOperationHandle {
 public:
  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<AssetOperation> op) : m_Op(std::move(op)) {}

  bool IsValid() const { return static_cast<bool>(m_Op); }
  bool isDone() const { return !m_Op || m_Op->isDone(); }
  AsyncStatus status() const { return m_Op ? m_Op->status() : AsyncStatus::Failed; }
  // Null until done, and null when the request failed.
  T* result() const { return m_Op ? dynamic_cast<T*>(m_Op->resultObject()) : nullptr; }
  AsyncOperation* operation() const { return m_Op.get(); }
  // The callback lives in the operation until it completes, so it holds no reference to
  // the operation itself (that would be a cycle, never freed when the request is dropped
  // unfinished): the handle it gets is rebuilt from the completing operation.
  void OnCompleted(std::function<void(AsyncOperationHandle<T>)> cb) const {
    if (!m_Op) return;
    m_Op->OnCompleted([cb = std::move(cb)](AsyncOperation& done) {
      cb(AsyncOperationHandle<T>(std::static_pointer_cast<AssetOperation>(done.shared_from_this())));
    });
  }

  bool await_ready() const noexcept { return isDone(); }
  void await_suspend(Task::Handle h) const noexcept { detail::SuspendOnOperation(h, m_Op.get()); }
  T* await_resume() const noexcept { return result(); }

 private:
  std::shared_ptr<AssetOperation> m_Op;
};

}  // namespace engine
