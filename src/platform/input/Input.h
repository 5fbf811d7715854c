#pragma once
// The input model as the game reads it. The backend (or a test, frame by frame) writes raw
// state through the feed half; at the start of each frame the engine turns it into this
// frame's view: touch phases, buttons and keys that went down or up this frame, and
// movement since the last frame.
//
// Touch phases across frames: a touch pressed this frame is Began; afterwards Moved when its
// position changed since the last frame, else Stationary; released this frame Ended (still
// listed for that one frame), Cancelled likewise when the platform cancelled it.
//
// The input and the screen belong to the current engine: a new engine starts with nothing
// held, no tap or diversion, and a 1080 x 1920 screen of 160 dots per inch.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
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

// Everything the input holds between two frames (what was fed, and what the last frame
// saw that the next one compares with), so that a replay can start from the very state a
// recording started from. Plain values, in the order Input keeps them.
struct InputSnapshot {
  struct Finger {
    int32_t id = 0;
    Vector2 position{0, 0}, lastFramePosition{0, 0}, start{0, 0};
    bool down = false, began = false, ended = false, cancelled = false;
  };
  std::vector<Finger> fingers;
  Vector2 mouse{0, 0}, lastMouse{0, 0};
  bool mouseKnown = false;
  std::array<bool, 3> mouseHeld{}, mousePressedSince{}, mouseReleasedSince{};
  Vector2 scroll{0, 0};  // fed since the last frame
  // Key codes, ascending.
  std::vector<uint16_t> keysHeld, keysPressedSince, keysReleasedSince;
  std::string text;  // typed since the last frame
  std::vector<std::pair<std::string, float>> axes;  // device axes, by name ascending
  Vector3 acceleration{0, 0, 0};
  bool touchSupported = true;
  bool anyInput = false;
  InputKind lastKind = InputKind::Touch;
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

  // ---- the pointer lock ----
  // While the pointer is locked the mouse's cursor is hidden and held by the window: its
  // moves still come in as positions, which go on past the window's edges as far as the
  // mouse moves, so "Mouse X" / "Mouse Y" read every move (a look never stops at an edge or
  // jumps when the cursor comes back in). The window backend grabs the mouse for it (SDL's
  // relative mode); headless only the flag is kept. Reset lets the pointer go.
  static void SetPointerLocked(bool locked);
  static bool pointerLocked();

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

  // ---- events: recording, playback, synthetic fingers ----
  // Each feed call above is one InputEvent (and so are the application moments the backend
  // sends through Engine::SendApplicationFocus/Pause).
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnInputEvent(const InputEvent& e) = 0;
  };
  // The tap hears every event that reaches the input state, fed or applied, in order, just
  // before it takes effect. One at a time; null removes it.
  static void SetTap(Listener* tap);
  static Listener* tap();
  // While a diversion is set, fed events go to it and change nothing: the game reads only
  // what is applied (a replay being watched keeps the player's keys for its own controls).
  // Null ends it.
  static void SetDiversion(Listener* diversion);
  static Listener* diversion();
  // Feeds an event as the feed calls above do: to the diversion when there is one, else
  // applied.
  static void Route(const InputEvent& e);
  // Puts an event into the input state past any diversion: a replay's recorded input, the
  // autopilot's fingers. The tap hears it.
  static void Apply(const InputEvent& e);
  // The whole state between frames, and back. Restoring changes no frame already seen: the
  // next BeginFrame makes its view from the restored state.
  static void TakeSnapshot(InputSnapshot& out);
  static void RestoreSnapshot(const InputSnapshot& s);

  // Called by the engine at the start of each frame.
  static void BeginFrame();
  // Forgets everything fed and seen, the tap and the diversion, and lets the pointer go
  // (the screen and touch support stay). A new engine starts from nothing anyway; this is for starting over within
  // one.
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
