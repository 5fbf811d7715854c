#pragma once
// The input model as the game reads it. The backend (or a test, frame by frame) writes raw
// state through the feed half; at the start of each frame the engine turns it into this
// frame's view: touch phases, buttons and keys that went down or up this frame, and
// movement since the last frame.
//
// Touch phases across frames: a touch pressed this frame is Began; afterwards Moved when its
// position changed since the last frame, else Stationary; released this frame Ended (still
// listed for that one frame), Cancelled likewise when the platform cancelled it.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputKind.h"
#include "platform/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0, 0};       // pixels, origin bottom-left
  Vector2 deltaPosition{0, 0};  // pixels moved since the last frame
  Vector2 rawPosition{0, 0};    // where it began
};

class Input {
 public:
  // ---- read side (game) ----
  static int touchCount();
  static const Touch& GetTouch(int index);
  static bool touchSupported();

  static Vector2 mousePosition();  // pixels, origin bottom-left
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mouseScrollDelta();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // Text typed this frame (UTF-8), for focused text fields.
  static const std::string& inputString();

  // "Horizontal" (keys A/D, arrows, gamepad stick), "Vertical", "Mouse X", "Mouse Y"
  // (pointer movement this frame, in pixels scaled by 0.1). Unknown names read 0.
  static float GetAxis(std::string_view name);
  static Vector3 acceleration();

  // The kind of device that was last pressed (a touch, a mouse button, a key, a gamepad
  // button) or pushed (a gamepad stick past half way). Before any input: Touch where the
  // platform has a touch screen, else Keyboard.
  static InputKind lastInputKind();

  // ---- feed side (backend or test) ----
  // `source` is the device behind the touch (Mouse for a mouse button acting as a finger).
  static void FeedTouchDown(int fingerId, Vector2 position, InputKind source = InputKind::Touch);
  static void FeedTouchMove(int fingerId, Vector2 position);
  static void FeedTouchUp(int fingerId, Vector2 position);
  static void FeedTouchCancel(int fingerId);
  static void FeedMousePosition(Vector2 position);
  static void FeedMouseButton(int button, bool down);
  static void FeedScroll(Vector2 delta);
  static void FeedKey(KeyCode key, bool down);
  static void FeedText(std::string_view utf8);
  // Axis values from a device (a gamepad stick); keys feed "Horizontal"/"Vertical" themselves.
  static void FeedAxis(std::string_view name, float value);
  static void FeedAcceleration(Vector3 a);
  // Forgets everything held (a lost focus); touches become Cancelled.
  static void FeedReleaseAll();
  static void SetTouchSupported(bool supported);

  // Called by the engine at the start of each frame.
  static void BeginFrame();
  static void Reset();
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetSize(int width, int height);  // backend
  static void SetDpi(float dpi);

  // Asks for a window of `width` x `height` pixels, full screen when `fullscreen` (the
  // desktop's own size then; a phone keeps its screen). The backend takes the request
  // before the next frame: the window backend resizes its window, the headless one sets the
  // size at once. Sizes below 1 are refused with a warning and change nothing.
  static void SetResolution(int width, int height, bool fullscreen);
  struct ResolutionRequest {
    int width = 0, height = 0;
    bool fullscreen = false;
  };
  // The request not yet taken (backend); false when there is none.
  static bool TakeResolutionRequest(ResolutionRequest& out);
};

}  // namespace engine
