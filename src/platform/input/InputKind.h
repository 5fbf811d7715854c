#pragma once
// The kinds of device a player plays with, so that a screen can name the controls in the
// player's own terms ("swipe", "the arrow keys", "the d-pad").

namespace engine {

enum class InputKind {
  Touch,     // a finger on the screen
  Mouse,     // a mouse (its left button also acts as a finger)
  Keyboard,  // keys
  Gamepad,   // a game controller's buttons, d-pad or stick
};

}  // namespace engine
