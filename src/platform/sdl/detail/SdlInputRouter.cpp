#include "platform/sdl/detail/SdlInputRouter.h"

#include "platform/input/Input.h"
#include "platform/sdl/detail/SdlKeyMap.h"

namespace engine {

// Zero or negative sizes become 1, so PointToPixels never divides by zero.
void SdlInputRouter::SetSizes(int dw, int dh, int ww, int wh) {
  m_DrawableW = dw > 0 ? dw : 1;
  m_DrawableH = dh > 0 ? dh : 1;
  m_WindowW = ww > 0 ? ww : 1;
  m_WindowH = wh > 0 ? wh : 1;
}

// With a 1600x1200 drawable in an 800x600 window both scales are 2, so point (100, 50) becomes
// (200, 1100).
Vector2 SdlInputRouter::PointToPixels(float x, float y) const {
  const float sx = static_cast<float>(m_DrawableW) / static_cast<float>(m_WindowW);
  const float sy = static_cast<float>(m_DrawableH) / static_cast<float>(m_WindowH);
  return {x * sx, static_cast<float>(m_DrawableH) - y * sy};
}

Vector2 SdlInputRouter::NormalisedToPixels(float x, float y) const {
  return {x * static_cast<float>(m_DrawableW), (1.0f - y) * static_cast<float>(m_DrawableH)};
}

// Known ids are searched first, so a second press with the same id keeps its slot. If slots 0 to 2
// are held and 1 lifts, the next new finger gets 1.
int SdlInputRouter::SlotFor(SDL_FingerID id, bool allocate) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (m_Fingers[i].used && m_Fingers[i].sdlId == id) return i;
  if (!allocate) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!m_Fingers[i].used) {
      m_Fingers[i] = {id, true};
      return i;
    }
  return -1;  // more fingers than we track: ignored
}

// Input is told nothing here. A later motion or release of a forgotten finger finds no slot and is
// dropped.
void SdlInputRouter::ReleaseAll() {
  for (Finger& f : m_Fingers) f.used = false;
  m_MouseTouch = false;
}

namespace {
int MouseButtonIndex(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

Vector2 SdlInputRouter::MousePlace(int x, int y, int xrel, int yrel, bool moved) {
  if (!m_Relative) {
    m_Mouse = PointToPixels(static_cast<float>(x), static_cast<float>(y));
  } else if (moved) {
    const float sx = static_cast<float>(m_DrawableW) / static_cast<float>(m_WindowW);
    const float sy = static_cast<float>(m_DrawableH) / static_cast<float>(m_WindowH);
    m_Mouse += Vector2(static_cast<float>(xrel) * sx, -static_cast<float>(yrel) * sy);
  }
  return m_Mouse;
}

bool SdlInputRouter::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vector2 p = MousePlace(e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel, true);
      Input::FeedMousePosition(p);
      if (m_MouseTouch) Input::FeedTouchMove(kMouseFingerId, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = MousePlace(e.button.x, e.button.y, 0, 0, false);
      Input::FeedMousePosition(p);
      const int b = MouseButtonIndex(e.button.button);
      if (b < 0) return true;
      Input::FeedMouseButton(b, down);
      if (b == 0) {
        if (down && !m_MouseTouch) {
          Input::FeedTouchDown(kMouseFingerId, p, InputKind::Mouse);
          m_MouseTouch = true;
        } else if (!down && m_MouseTouch) {
          Input::FeedTouchUp(kMouseFingerId, p);
          m_MouseTouch = false;
        }
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float dx = static_cast<float>(e.wheel.x), dy = static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      Input::FeedScroll({dx, dy});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      const Vector2 p = NormalisedToPixels(e.tfinger.x, e.tfinger.y);
      const int slot = SlotFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return true;
      if (e.type == SDL_FINGERDOWN) {
        Input::FeedTouchDown(slot, p);
      } else if (e.type == SDL_FINGERMOTION) {
        Input::FeedTouchMove(slot, p);
      } else {
        Input::FeedTouchUp(slot, p);
        m_Fingers[slot].used = false;
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;  // held keys stay held; no repeated presses
      const KeyCode k = SdlKeyMap::FromKeycode(e.key.keysym.sym);
      if (k != KeyCode::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_TEXTINPUT:
      Input::FeedText(e.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
