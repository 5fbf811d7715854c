#pragma once
// On the hit state of a character's animation controller: when the hit reaction is left and
// the character is not dead, the track restarts at its lowest speed (so every hit costs the
// speed built up) and the controller carries out moves again.

#include <cstdint>

#include "platform/animation/StateMachineBehaviour.h"

class RestartRunning final : public engine::StateMachineBehaviour {
 public:
  static const int32_t s_DeadHash;  // animation bool "Dead"

  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                   int layerIndex) override;
};
