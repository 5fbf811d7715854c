/*
 * Two stateless lookups translate SDL key codes and controller buttons into KeyCode values;
 * whatever matches no range or case becomes KeyCode::None, which SdlInputRouter does not feed.
 */
#include "platform/sdl/detail/SdlKeyMap.h"

namespace engine {

KeyCode SdlKeyMap::FromKeycode(SDL_Keycode k) {
  // SDL's ASCII keys carry the same numbers as KeyCode.
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    // Both Enter keys give one code, so the game cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: break;
  }
  // The offset from F1 carries over, so KeyCode must number F1 to F12 consecutively, as SDL does:
  // SDLK_F5 is 4 past SDLK_F1 and becomes KeyCode::F1 + 4. F13 and above fall through to None.
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}

// The order differs from SDL's own numbering, so a cast would not do: SDL's left shoulder is 9 but
// becomes JoystickButton4.
KeyCode SdlKeyMap::FromControllerButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::JoystickButton3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::JoystickButton4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::JoystickButton5;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::JoystickButton6;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::JoystickButton7;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::JoystickDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::JoystickDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::JoystickDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::JoystickDpadRight;
    // The guide button and the stick clicks end up here.
    default: return KeyCode::None;
  }
}

}  // namespace engine
