#pragma once
// The archery range's score line: "Hits: 3   Arrows: 7", rewritten only when a number
// changes. The arrows are those the bow has shot, by the pointer or the keys.

#include "minis/bow.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

class ArcheryScore final : public engine::Behaviour {
  ENGINE_COMPONENT(ArcheryScore)
 public:
  engine::Handle<engine::Text> status;
  engine::Handle<bow> shooter;

  int shots() const;

  void Start() override;
  void Update() override;

 private:
  struct Shown {
    int hits = -1, shots = -1;
  };
  engine::Fresh<Shown> m_Shown;
};
