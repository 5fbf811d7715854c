#pragma once
// The run through the room of crates: counts the crates smashed ("Crates: 3/18"), and ends
// the run when the player leaves the corridor (into a side wall) or reaches its far end:
// the player stops and a panel tells how many crates were smashed, with a button (or a
// tap, a click or Space a moment later) to run again, which builds the room anew.
//
// The corridor runs from `start` along the unit vector `along` for `length` units and is
// `halfWidth` units wide on either side of its middle line.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class Explosion;
class PlayerScript;

class ShatterRoom final : public engine::Behaviour {
  ENGINE_COMPONENT(ShatterRoom)
 public:
  engine::Handle<PlayerScript> player;
  std::vector<engine::Handle<Explosion>> crates;
  engine::Vector3 start{0, 0, 0};
  engine::Vector3 along{0, 0, 1};
  float length = 50;
  float halfWidth = 5;
  engine::Handle<engine::Text> status;
  engine::Handle<engine::GameObject> endPanel;
  engine::Handle<engine::Text> endMessage;
  float restartDelay = 0.8f;  // seconds after the end before a tap runs again

  void Update() override;
  // Builds the room anew (loads this scene again).
  void RunAgain();

  int smashed() const;
  bool over() const { return m_State->over; }

 private:
  void End(bool cleared);
  struct State {
    bool over = false;
    float sinceEnd = 0;
    int shown = -1;
  };
  engine::Fresh<State> m_State;
};
