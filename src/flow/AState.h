#pragma once
// A screen state of the runner ("Loadout", "Game", "GameOver"), a behaviour placed in the
// runner scene. Only the state on top of the GameManager's stack is live: it is entered
// when it becomes the top, ticked once per frame while it stays there, and exited when
// another state replaces it.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

class GameManager;

class AState : public engine::Behaviour {
 public:
  // The owning manager; written when the manager registers the state.
  engine::Handle<GameManager> manager;

  // The state becomes the top. `from` is the previous top, null for the very first state.
  virtual void Enter(AState* from) = 0;
  // The state stops being the top. `to` is the state entered next (never null).
  virtual void Exit(AState* to) = 0;
  // One frame of the state's own work while it is the top.
  virtual void Tick() = 0;
  // The registration name; constant for the object.
  virtual std::string GetName() const = 0;
};
