#pragma once
// Guards an instance request made by a task. A task that is stopped while it waits (the
// track manager's object is deactivated at the end of a run) never takes the instance the
// loader delivers later; the guard then releases that instance, so no stray segment or
// obstacle is left in the world for the next run to collide with.
//
//   auto op = engine::Addressables::InstantiateAsync(...);
//   PendingInstance pending(op);
//   engine::GameObject* obj = co_await op;
//   pending.Take();   // the task owns the result from here on

#include "platform/assets/Addressables.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/core/GameObject.h"

class PendingInstance {
 public:
  explicit PendingInstance(const engine::AsyncOperationHandle<engine::GameObject>& op) : m_Op(op) {}
  PendingInstance(const PendingInstance&) = delete;
  PendingInstance& operator=(const PendingInstance&) = delete;
  ~PendingInstance() {
    if (m_Taken || !m_Op.IsValid()) return;
    if (m_Op.isDone()) {
      engine::Addressables::ReleaseInstance(m_Op.result());
      return;
    }
    // The operation outlives the task: the loader keeps it until it completes.
    m_Op.operation()->OnCompleted([](engine::AsyncOperation& op) {
      auto& asset = static_cast<engine::AssetOperation&>(op);
      engine::Addressables::ReleaseInstance(dynamic_cast<engine::GameObject*>(asset.resultObject()));
    });
  }

  void Take() { m_Taken = true; }

 private:
  engine::AsyncOperationHandle<engine::GameObject> m_Op;
  bool m_Taken = false;
};
