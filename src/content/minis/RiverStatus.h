#pragma once
// The river scene's status line: how far the raft has come and how many water and bank
// tiles are alive (a handful however long the ride: tiles left behind are taken away).

#include "minis/ground.h"
#include "minis/water.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

class RiverStatus final : public engine::Behaviour {
  ENGINE_COMPONENT(RiverStatus)
 public:
  engine::Handle<engine::Transform> raft;
  engine::Handle<water> river;
  engine::Handle<ground> banks;
  engine::Handle<engine::Text> status;

  void Update() override;

 private:
  struct Shown {
    int metres = -1;
    size_t tiles = 0;
  };
  engine::Fresh<Shown> m_Shown;
};
