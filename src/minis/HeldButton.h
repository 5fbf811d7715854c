#pragma once
// A key or button a scene binds to an action that lasts while it is held ("the key that
// paints"): the primary pointer (left mouse button or a finger), the secondary pointer
// (right mouse button or a second finger), or a key of the keyboard or gamepad. A pointer
// over an on-screen button or panel holds nothing: it is working the button.

#include "platform/input/KeyCode.h"

struct HeldButton {
  enum class Kind { PrimaryPointer, SecondaryPointer, Key };

  Kind kind = Kind::PrimaryPointer;
  engine::KeyCode key = engine::KeyCode::None;  // for Kind::Key

  static HeldButton Primary() { return {Kind::PrimaryPointer, engine::KeyCode::None}; }
  static HeldButton Secondary() { return {Kind::SecondaryPointer, engine::KeyCode::None}; }
  static HeldButton OfKey(engine::KeyCode k) { return {Kind::Key, k}; }

  bool IsHeld() const;
};
