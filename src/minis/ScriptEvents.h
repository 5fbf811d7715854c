#pragma once
// Named events to every live state machine of the scene (ScriptStateMachine), in the order
// they became live. A machine that becomes live while an event is delivered first hears the
// next one; one that stops being live is not called again. Broadcasting allocates nothing.
// The listeners and the count belong to the current engine: a new engine starts with none.

#include <cstddef>
#include <string_view>

class ScriptStateMachine;

class ScriptEvents {
 public:
  static void Broadcast(std::string_view eventName);
  // Events broadcast since the engine started (a tool's or a test's view of the traffic).
  static size_t broadcastCount();
  static size_t listenerCount();

  // Used by ScriptStateMachine.
  static void Register(ScriptStateMachine* machine);
  static void Unregister(ScriptStateMachine* machine);
};
