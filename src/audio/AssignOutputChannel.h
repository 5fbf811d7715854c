#pragma once
// Routes its object's audio source into the music player's mixer group named `mixerGroup`
// (exactly that name; a group whose path merely contains it is not used), when its object
// is created. Without an audio source: an error line and the behaviour removes itself.
// Without such a group: an error line and the source keeps its output. The music player
// must exist by then (it is made first in every scene that has one); without one the
// source keeps its output.

#include <string>

#include "platform/core/Behaviour.h"

class AssignOutputChannel final : public engine::Behaviour {
  ENGINE_COMPONENT(AssignOutputChannel)
 public:
  std::string mixerGroup;  // e.g. "Music", "Player"

  void Awake() override;
};
