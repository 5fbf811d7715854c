#pragma once
// The left/right steering of the snake heads, -1 (left) .. 1 (right): the "Horizontal" axis
// (A/D, the arrow keys, a gamepad's stick), else a gamepad's d-pad, else touches held on
// the left or right half of the screen (the mouse's left button counts as a touch).
// Touches that began on a button are left to the button.

class SteerInput {
 public:
  static float Read();
};
