/*
 * Polls the pointer, keyboard and gamepad once per frame and turns a press into one of two
 * animator triggers. It keeps no state of its own.
 */
#include "mesh/MoveSword.h"

#include "mesh/PointerTaps.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

using namespace engine;

void MoveSword::Update() {
  static const int overhead = Animator::StringToHash(kOverheadSwing);
  static const int side = Animator::StringToHash(kSideSwing);
  const bool primary = PointerTaps::PrimaryDown() || Input::GetKeyDown(KeyCode::Space) ||
                       Input::GetKeyDown(KeyCode::JoystickButton0);
  const bool secondary = PointerTaps::SecondaryDown() || Input::GetKeyDown(KeyCode::X) ||
                         Input::GetKeyDown(KeyCode::JoystickButton2);
  if (!primary && !secondary) return;
  Animator* animator = GetComponent<Animator>();
  if (!animator) return;
  // A frame with both kinds of press fires the overhead swing alone; the secondary press is
  // dropped, not queued.
  if (primary)
    animator->SetTrigger(overhead);
  else
    animator->SetTrigger(side);
}
