#pragma once
// The persistent task host: a behaviour on an object named "CoroutineHandler" that is made
// on first use and kept across scene loads, for tasks that belong to no screen (the
// registry loads, the music restart, the shop's loads). Disabling its object destroys it;
// the next use makes a new one.

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

class CoroutineHandler final : public engine::Behaviour {
  ENGINE_COMPONENT(CoroutineHandler)
 public:
  // The host, created on first use. Null only when no engine is running (then there is
  // nothing to host tasks on).
  static CoroutineHandler* instance();
  // Runs `task` on the host. An empty id (and an error line) when there is no engine.
  static engine::TaskId StartStaticCoroutine(engine::Task task);

  void OnDisable() override;

 private:
  static engine::Handle<CoroutineHandler> s_Instance;
};
