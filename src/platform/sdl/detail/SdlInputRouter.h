#pragma once
// Turns SDL's pointer, touch, key and text events into engine::Input's feed.
//
// Coordinates: SDL gives mouse positions in window points (origin top-left) and touches as
// fractions of the window; engine::Input wants drawable pixels with the origin bottom-left,
// so both are scaled by the drawable size and flipped.
//
// Touches: SDL finger ids (64-bit, arbitrary) become small fingerIds, the lowest free slot
// from 0 up, as a phone numbers its pointers. The mouse's left button also acts as a single
// touch with fingerId kMouseFingerId (-1), so swipe gestures work with a mouse drag. To keep
// anything from counting twice, mouse events that SDL synthesises from touches
// (which == SDL_TOUCH_MOUSEID) are dropped, and SDL is told not to synthesise touches from
// the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS = 0, set by SdlBackend); any that come anyway
// (touchId == SDL_MOUSE_TOUCHID) are dropped too.
//
// With the pointer locked (SDL's relative mode: the cursor hidden and held) SDL's mouse
// positions stand still; the mouse's place then moves by each event's relative motion from
// where it was, and a button's press or release is fed at that place.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/SdlInputRouter.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class SdlInputRouter {
 public:
  static constexpr int kMouseFingerId = -1;
  static constexpr int kMaxFingers = 10;

  // The drawable and window sizes the coordinates are scaled by.
  void SetSizes(int drawableW, int drawableH, int windowW, int windowH);

  // Feeds the event to engine::Input; true when it was a pointer, touch, key or text event
  // (consumed or deliberately dropped).
  bool Handle(const SDL_Event& e);

  // Forgets held fingers and the mouse touch (focus lost); Input::FeedReleaseAll does the
  // engine side.
  void ReleaseAll();

  // Window points (origin top-left) to engine pixels (origin bottom-left).
  Vector2 PointToPixels(float x, float y) const;
  Vector2 NormalisedToPixels(float x, float y) const;

  // The mouse is in SDL's relative mode (SdlBackend sets it as Input::pointerLocked asks).
  void SetRelative(bool relative) { m_Relative = relative; }

 private:
  int SlotFor(SDL_FingerID id, bool allocate);
  struct Finger {
    SDL_FingerID sdlId = 0;
    bool used = false;
  };
  std::array<Finger, kMaxFingers> m_Fingers{};
  // The mouse's place in engine pixels: where an absolute event put it, or where relative
  // moves took it since.
  Vector2 MousePlace(int x, int y, int xrel, int yrel, bool moved);
  bool m_MouseTouch = false;  // the left button is down and acting as a touch
  bool m_Relative = false;
  Vector2 m_Mouse{0, 0};
  int m_DrawableW = 1, m_DrawableH = 1, m_WindowW = 1, m_WindowH = 1;
};

}  // namespace engine
