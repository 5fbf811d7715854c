#pragma once
// The jump relay: every frame, for each object tagged `tag`, Jump(): when the reference
// object is more than 1.0 world units from this one, the event "jump" goes to every
// visual-scripting state machine of the scene (ScriptEvents), once per object found.
//
// The reference is `fooObj` when the scene sets one, else the object found by tag: so
// without `fooObj` the relay sends "jump" for every tagged object that is away from it.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include <string>

class jump final : public engine::Behaviour {
  ENGINE_COMPONENT(jump)
 public:
  static constexpr const char* kEventName = "jump";
  static constexpr float kDistance = 1.0f;

  std::string tag;
  engine::Handle<engine::GameObject> fooObj;  // may be null

  void Update() override;
  // `found` is the tagged object this call is for (the reference when fooObj is not set).
  void Jump(engine::GameObject* found = nullptr);

 private:
  engine::Fresh<std::vector<engine::GameObject*>> m_Found;  // reused every frame
};
