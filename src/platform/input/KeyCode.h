#pragma once
// Keys the game reads. The window backend maps SDL keys onto these.

#include <cstdint>

namespace engine {

enum class KeyCode : uint16_t {
  None = 0,
  Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  Insert, Home, End, PageUp, PageDown,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift = 304, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  // Game controller buttons arrive as keys too.
  JoystickButton0 = 330, JoystickButton1, JoystickButton2, JoystickButton3,
  JoystickButton4, JoystickButton5, JoystickButton6, JoystickButton7,
  JoystickDpadUp = 350, JoystickDpadDown, JoystickDpadLeft, JoystickDpadRight,
  Count = 360,
};

}  // namespace engine
