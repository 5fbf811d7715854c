/*
 * Passes a behaviour's enable switch and coroutine calls to the current engine, which keeps the
 * live list and the tasks.
 */
#include "platform/core/Behaviour.h"

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tasks/detail/TaskScheduler.h"

namespace engine {

Behaviour::~Behaviour() {
  // Tasks must not outlive their host; once the engine is gone there is no scheduler left to ask.
  if (Engine* e = Engine::currentOrNull()) e->tasks().StopAll(this);
}

void Behaviour::setEnabled(bool enabled) {
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  if (Engine* e = Engine::currentOrNull()) e->RefreshLiveness(this);
}

// Reads what RefreshLiveness last settled, so an enabled behaviour on an inactive object gives
// false.
bool Behaviour::isActiveAndEnabled() const { return m_Life->live; }

TaskId Behaviour::StartCoroutine(Task task) {
  if (!gameObject() || !gameObject()->activeInHierarchy() || gameObject()->isTemplate()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                    "' is inactive!", this);
    return {};
  }
  return Engine::current().tasks().Start(this, std::move(task));
}

void Behaviour::StopCoroutine(TaskId id) { Engine::current().tasks().Stop(id); }

void Behaviour::StopAllCoroutines() { Engine::current().tasks().StopAll(this); }

}  // namespace engine
