/*
 * Callbacks wait in m_Callbacks until the first Complete runs them in the order added; later calls
 * to Complete do nothing.
 */
#include "platform/tasks/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (m_Done)
    callback(*this);
  else
    m_Callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete(AsyncStatus status) {
  if (m_Done) return;
  // Set before the callbacks run, so one that calls OnCompleted gets its new callback run at once.
  m_Done = true;
  m_Status = status;
  m_Progress = 1.0f;
  auto callbacks = std::move(m_Callbacks);
  m_Callbacks.clear();
  for (auto& cb : callbacks) cb(*this);
}

}  // namespace engine
