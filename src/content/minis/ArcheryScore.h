#pragma once
// The archery range's score line: "Hits: 3   Arrows: 7", rewritten only when a number
// changes. A shot is counted on the press that makes the bow shoot.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

class ArcheryScore final : public engine::Behaviour {
  ENGINE_COMPONENT(ArcheryScore)
 public:
  engine::Handle<engine::Text> status;

  int shots() const { return *m_Shots; }

  void Start() override;
  void Update() override;

 private:
  struct Shown {
    int hits = -1, shots = -1;
  };
  engine::Fresh<int> m_Shots;
  engine::Fresh<Shown> m_Shown;
};
