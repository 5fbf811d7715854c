#pragma once
// SDL keys and controller buttons to engine::KeyCode.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/SdlKeyMap.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <SDL.h>

#include "platform/input/KeyCode.h"

namespace engine {

class SdlKeyMap {
 public:
  // KeyCode::None for keys the game has no code for. Letters follow the keyboard layout
  // (SDL key codes, not scan codes); the keypad's Enter is Return; Android's back key is
  // Escape.
  static KeyCode FromKeycode(SDL_Keycode key);
  // A/B/X/Y, shoulders, back and start as JoystickButton0..7; the d-pad as JoystickDpad*;
  // KeyCode::None for the rest.
  static KeyCode FromControllerButton(Uint8 button);
};

}  // namespace engine
