#pragma once
// Keeps the flyer near the bridge: when its object is more than `reach` world units from
// every tile of the chain (objects tagged `tileTag`), it is put back where it started, facing
// the way it first faced, and the status line says so for a moment.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

class ChainLeash final : public engine::Behaviour {
  ENGINE_COMPONENT(ChainLeash)
 public:
  std::string tileTag = "Bridge";
  float reach = 160;
  engine::Handle<engine::Text> status;

  void Start() override;
  void Update() override;

 private:
  struct State {
    engine::Vector3 startPosition{0, 0, 0};
    engine::Quaternion startRotation{1, 0, 0, 0};
    float message = 0;  // seconds the status line still shows
  };
  engine::Fresh<State> m_State;
  engine::Fresh<std::vector<engine::GameObject*>> m_Tiles;
};
