#pragma once
// The playground's stations, one at a time: choosing a tab shows its station (and hides the
// others), puts its hint on the hint line, marks its button and clears the status line.
// Tab (Shift+Tab back), Page Down / Page Up and a gamepad's shoulder buttons go to the next
// or the previous station, for a player without a pointer.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class StationTabs final : public engine::Behaviour {
  ENGINE_COMPONENT(StationTabs)
 public:
  struct Station {
    engine::Handle<engine::GameObject> root;     // its world objects
    engine::Handle<engine::GameObject> widgets;  // its own buttons (may be null)
    engine::Handle<engine::Button> tab;
    std::string hint;
  };
  std::vector<Station> stations;
  engine::Handle<engine::Text> hint;
  engine::Handle<engine::Text> status;

  void Start() override { Select(0); }
  void Update() override;
  void Select(int index);
  int selected() const { return *m_Selected; }

 private:
  engine::Fresh<int> m_Selected;
};
