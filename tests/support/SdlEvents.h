#pragma once
// SDL events as the window tests push them into a real window's queue: the left mouse
// button, keys and window events, all with window id 0 (WindowFixture's filter lets only
// those through). Positions are window points from the top-left corner, as SDL gives them.
// Header only: the programs that include it link SDL themselves.

#include <SDL.h>

namespace testing_support {

// A motion with the left button held (SDL_MOUSEMOTION), or a press or release of the left
// button (SDL_MOUSEBUTTONDOWN / UP, one click), by mouse `which` (SDL_TOUCH_MOUSEID for the
// mouse SDL makes of a touch).
inline SDL_Event MouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

inline SDL_Event KeyEvent(bool down, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

// SDL_WINDOWEVENT `what` (SDL_WINDOWEVENT_FOCUS_LOST, ...).
inline SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

inline void Push(SDL_Event e) { SDL_PushEvent(&e); }
inline void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) { Push(MouseEvent(type, x, y, which)); }
inline void PushKey(bool down, SDL_Keycode key, Uint16 mod = KMOD_NONE) { Push(KeyEvent(down, key, mod)); }

}  // namespace testing_support
