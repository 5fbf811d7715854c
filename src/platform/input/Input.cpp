#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace engine {
namespace {

// Further fingers are ignored. Both touch lists reserve this many places up front, so they do not
// grow during play.
constexpr int kMaxTouches = 16;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// A finger from its press until BeginFrame has reported its end. The flags can overlap: a quick
// tap has began and ended set while down is already false.
struct RawTouch {
  int id;
  Vector2 position;
  Vector2 lastFramePosition;
  Vector2 start;
  bool down;          // still pressed
  bool began;         // pressed since the last frame
  bool ended;         // released since the last frame
  bool cancelled;
};

// The input and the screen of one engine (an engine system: a new engine starts with none of
// the last one's keys, listeners or screen).
struct State final : EngineSystem {
  State() {
    raw.reserve(kMaxTouches);
    touches.reserve(kMaxTouches);
  }

  // Raw state, written by the feed between frames.
  std::vector<RawTouch> raw;
  Vector2 mouse{0, 0};
  Vector2 lastMouse{0, 0};
  bool mouseKnown = false;  // a position has been fed: before it the mouse is nowhere
  std::array<bool, 3> mouseHeld{};
  std::array<bool, 3> mousePressedSince{};   // went down since last frame (held or not)
  std::array<bool, 3> mouseReleasedSince{};
  Vector2 scrollAcc{0, 0};
  std::bitset<kKeys> keysHeld;
  std::bitset<kKeys> keysPressedSince;
  std::bitset<kKeys> keysReleasedSince;
  std::string textAcc;
  std::unordered_map<std::string, float> deviceAxes;
  Vector3 acceleration{0, 0, 0};
  bool touchSupported = true;
  bool anyInput = false;  // a device has been pressed since the start (or the last Reset)
  InputKind lastKind = InputKind::Touch;

  // This frame's view.
  std::vector<Touch> touches;
  std::array<bool, 3> mouseDown{}, mouseUp{};
  Vector2 mouseDelta{0, 0};
  Vector2 scroll{0, 0};
  std::bitset<kKeys> keysDown, keysUp;
  std::string text;
  bool anyDown = false;

  bool pointerLocked = false;  // Input::SetPointerLocked

  // Listeners (see Input::SetTap and SetDiversion); null when none.
  Input::Listener* tap = nullptr;
  Input::Listener* diversion = nullptr;

  // The screen.
  int width = 1080, height = 1920;
  float dpi = 160.0f;
  bool resolutionAsked = false;
  Screen::ResolutionRequest resolution;
};

State& S() { return Engine::current().System<State>(); }

// Codes outside the range fold onto the last slot, so the result can index the bitsets without a
// further check.
size_t K(KeyCode k) { return std::min(static_cast<size_t>(k), kKeys - 1); }

// Skips a finger that has ended or been cancelled but still waits for BeginFrame. Its id can
// therefore be pressed again at once and gets an entry of its own.
RawTouch* FindRaw(int id) {
  for (auto& t : S().raw)
    if (t.id == id && (t.down || t.began) && !t.ended && !t.cancelled) return &t;
  return nullptr;
}

// Called for presses and strong axis values only; moving the mouse, scrolling or typing text does
// not change the last kind.
void Used(InputKind kind) {
  S().anyInput = true;
  S().lastKind = kind;
}

// Relies on the enumerators of each range standing next to each other in KeyCode.
bool IsGamepadKey(KeyCode k) {
  return (k >= KeyCode::JoystickButton0 && k <= KeyCode::JoystickButton7) ||
         (k >= KeyCode::JoystickDpadUp && k <= KeyCode::JoystickDpadRight);
}

// Two keys for the same side count once and opposite sides cancel: A with LeftArrow gives -1, A
// with D gives 0.
float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
  const auto& h = S().keysHeld;
  float v = 0;
  if (h[K(neg1)] || h[K(neg2)]) v -= 1;
  if (h[K(pos1)] || h[K(pos2)]) v += 1;
  return v;
}

}  // namespace

// ---- read side ----

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// A bad index answers an empty touch instead of failing. A valid one refers into the frame's list,
// which the next BeginFrame rewrites, so copy the touch to keep it longer.
const Touch& Input::GetTouch(int index) {
  static const Touch none{};
  if (index < 0 || index >= touchCount()) return none;
  return S().touches[static_cast<size_t>(index)];
}
bool Input::touchSupported() { return S().touchSupported; }

Vector2 Input::mousePosition() { return S().mouse; }
// Including mouseDown makes a click that began and ended between two frames read as held for one
// frame. GetKey does the same for keys.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && (S().mouseHeld[b] || S().mouseDown[b]); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

bool Input::GetKey(KeyCode k) { return S().keysHeld[K(k)] || S().keysDown[K(k)]; }
bool Input::GetKeyDown(KeyCode k) { return S().keysDown[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp[K(k)]; }
bool Input::anyKey() {
  return S().keysHeld.any() || S().keysDown.any() || S().mouseHeld[0] || S().mouseHeld[1] || S().mouseHeld[2];
}
bool Input::anyKeyDown() { return S().anyDown; }
const std::string& Input::inputString() { return S().text; }

float Input::GetAxis(std::string_view name) {
  State& s = S();
  // The mouse axes return before the clamp: a move of 50 gives 5, not 1.
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  float device = 0;
  if (auto it = s.deviceAxes.find(std::string(name)); it != s.deviceAxes.end()) device = it->second;
  float keys = 0;
  if (name == "Horizontal")
    keys = KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  else if (name == "Vertical")
    keys = KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  // The stronger source wins and the two are not added: a device at 0.4 with D held gives 1. On a
  // tie the keys are taken.
  float v = std::fabs(device) > std::fabs(keys) ? device : keys;
  return std::clamp(v, -1.0f, 1.0f);
}

Vector3 Input::acceleration() { return S().acceleration; }

// Until something has been pressed, the answer is a guess from whether touch is supported.
InputKind Input::lastInputKind() {
  const State& s = S();
  if (s.anyInput) return s.lastKind;
  return s.touchSupported ? InputKind::Touch : InputKind::Keyboard;
}

// ---- feed side ----
//
// Every feed call is an event: routed to the diversion when there is one, else applied.
// Applying tells the tap first, then changes the raw state (ApplyTo below).

namespace {

// A repeated press or one finger too many returns before Used, so it does not count as input. All
// three positions start at the press point.
void TouchDown(int id, Vector2 p, InputKind source) {
  State& s = S();
  if (FindRaw(id)) return;  // already down
  if (s.raw.size() >= kMaxTouches) return;
  Used(source);
  s.raw.push_back(RawTouch{id, p, p, p, true, true, false, false});
}

// Edges are recorded only when the held state really changes, so a repeated "down" makes no second
// press. Down, up, down between two frames leaves both edges set and the button held.
void MouseButton(int b, bool down) {
  if (b < 0 || b >= 3) return;
  State& s = S();
  if (down && !s.mouseHeld[b]) {
    s.mousePressedSince[b] = true;
    Used(InputKind::Mouse);
  }
  if (!down && s.mouseHeld[b]) s.mouseReleasedSince[b] = true;
  s.mouseHeld[b] = down;
}

// Ends whatever is held as if released: keys and buttons get their "up" edge in the next frame,
// while fingers end as Canceled. Axes go to 0 but keep their entries.
void ReleaseAll() {
  State& s = S();
  // A finger that is no longer down is already on its way out and keeps the phase it was going to
  // show.
  for (auto& t : s.raw)
    if (t.down) {
      t.down = false;
      t.cancelled = true;
    }
  for (int b = 0; b < 3; ++b) MouseButton(b, false);
  for (size_t i = 0; i < kKeys; ++i)
    if (s.keysHeld[i]) {
      s.keysHeld[i] = false;
      s.keysReleasedSince[i] = true;
    }
  for (auto& [name, v] : s.deviceAxes) v = 0;
}

void ApplyTo(const InputEvent& e) {
  State& s = S();
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::TouchDown: TouchDown(e.code, e.position(), e.source); break;
    case Kind::TouchMove:
      // Moves, releases and cancels for an id that is not down are dropped.
      if (RawTouch* t = FindRaw(e.code)) t->position = e.position();
      break;
    case Kind::TouchUp:
      if (RawTouch* t = FindRaw(e.code)) {
        t->position = e.position();
        // The entry stays in the list; BeginFrame removes it once the end has been shown.
        t->down = false;
        t->ended = true;
      }
      break;
    case Kind::TouchCancel:
      if (RawTouch* t = FindRaw(e.code)) {
        t->down = false;
        t->cancelled = true;
      }
      break;
    case Kind::MousePosition:
      // The first position the platform reports is where the mouse already was, not a move
      // from the corner: it moves the "Mouse X" / "Mouse Y" axes by nothing.
      if (!s.mouseKnown) s.lastMouse = e.position();
      s.mouseKnown = true;
      s.mouse = e.position();
      break;
    case Kind::MouseButton: MouseButton(e.code, e.down); break;
    // Several scroll events between two frames add up.
    case Kind::Scroll: s.scrollAcc += e.position(); break;
    case Kind::Key: {
      // Negative codes become 0 and too large ones the last slot, so a strange event cannot index
      // outside the bitsets.
      const size_t i = K(static_cast<KeyCode>(e.code < 0 ? 0 : e.code));
      const auto k = static_cast<KeyCode>(i);
      // Key repeats arrive as further "down" events; while the key is held they make no new press.
      if (e.down && !s.keysHeld[i]) {
        s.keysPressedSince[i] = true;
        Used(IsGamepadKey(k) ? InputKind::Gamepad : InputKind::Keyboard);
      }
      if (!e.down && s.keysHeld[i]) s.keysReleasedSince[i] = true;
      s.keysHeld[i] = e.down;
      break;
    }
    case Kind::Text: s.textAcc.append(e.text); break;
    case Kind::Axis: {
      const float value = e.value.x;
      // Only a value beyond 0.5 either way counts as using the gamepad, so a stick resting
      // slightly off centre does not change the last kind. The value is stored in either case.
      if (std::fabs(value) > 0.5f) Used(InputKind::Gamepad);
      auto& axes = s.deviceAxes;
      auto it = axes.find(std::string(e.text));
      if (it == axes.end())
        axes.emplace(std::string(e.text), value);
      else
        it->second = value;
      break;
    }
    case Kind::Acceleration: s.acceleration = e.value; break;
    case Kind::ReleaseAll: ReleaseAll(); break;
    case Kind::ApplicationFocus:
      // Focus and pause are not kept as state: they go to the engine at once, without waiting for
      // BeginFrame, and are dropped when there is no engine.
      if (Engine* engine = Engine::currentOrNull()) engine->BroadcastApplicationFocus(e.down);
      break;
    case Kind::ApplicationPause:
      if (Engine* engine = Engine::currentOrNull()) engine->BroadcastApplicationPause(e.down);
      break;
  }
}

}  // namespace

void Input::FeedTouchDown(int id, Vector2 p, InputKind source) { Route(InputEvent::TouchDown(id, p, source)); }
void Input::FeedTouchMove(int id, Vector2 p) { Route(InputEvent::TouchMove(id, p)); }
void Input::FeedTouchUp(int id, Vector2 p) { Route(InputEvent::TouchUp(id, p)); }
void Input::FeedTouchCancel(int id) { Route(InputEvent::TouchCancel(id)); }
void Input::FeedMousePosition(Vector2 p) { Route(InputEvent::MousePosition(p)); }
void Input::FeedMouseButton(int b, bool down) { Route(InputEvent::MouseButton(b, down)); }
void Input::FeedScroll(Vector2 d) { Route(InputEvent::Scroll(d)); }
void Input::FeedKey(KeyCode k, bool down) { Route(InputEvent::Key(k, down)); }
void Input::FeedText(std::string_view utf8) { Route(InputEvent::Text(utf8)); }
void Input::FeedAxis(std::string_view name, float value) { Route(InputEvent::Axis(name, value)); }
void Input::FeedAcceleration(Vector3 a) { Route(InputEvent::Acceleration(a)); }
void Input::FeedReleaseAll() { Route(InputEvent::ReleaseAll()); }

void Input::Route(const InputEvent& e) {
  if (Listener* diversion = S().diversion)
    diversion->OnInputEvent(e);
  else
    Apply(e);
}

void Input::Apply(const InputEvent& e) {
  if (Listener* tap = S().tap) tap->OnInputEvent(e);
  ApplyTo(e);
}

void Input::SetTap(Listener* tap) { S().tap = tap; }
Input::Listener* Input::tap() { return S().tap; }
void Input::SetDiversion(Listener* diversion) { S().diversion = diversion; }
Input::Listener* Input::diversion() { return S().diversion; }

// Copies the raw half, including edges not yet shown by BeginFrame. The frame's own view is left
// out, since it is derived.
void Input::TakeSnapshot(InputSnapshot& out) {
  const State& s = S();
  out.fingers.clear();
  for (const RawTouch& r : s.raw)
    out.fingers.push_back({r.id, r.position, r.lastFramePosition, r.start, r.down, r.began, r.ended, r.cancelled});
  out.mouse = s.mouse;
  out.lastMouse = s.lastMouse;
  out.mouseKnown = s.mouseKnown;
  out.mouseHeld = s.mouseHeld;
  out.mousePressedSince = s.mousePressedSince;
  out.mouseReleasedSince = s.mouseReleasedSince;
  out.scroll = s.scrollAcc;
  // Stores the indices of the set bits in rising order.
  auto keys = [](const std::bitset<kKeys>& bits, std::vector<uint16_t>& list) {
    list.clear();
    for (size_t i = 0; i < kKeys; ++i)
      if (bits[i]) list.push_back(static_cast<uint16_t>(i));
  };
  keys(s.keysHeld, out.keysHeld);
  keys(s.keysPressedSince, out.keysPressedSince);
  keys(s.keysReleasedSince, out.keysReleasedSince);
  out.text = s.textAcc;
  out.axes.assign(s.deviceAxes.begin(), s.deviceAxes.end());
  // The map has no fixed order; sorting makes equal axes give equal lists.
  std::sort(out.axes.begin(), out.axes.end());
  out.acceleration = s.acceleration;
  out.touchSupported = s.touchSupported;
  out.anyInput = s.anyInput;
  out.lastKind = s.lastKind;
}

// Replaces the raw half only. The read methods that use the frame's view go on showing the old
// frame until the next BeginFrame.
void Input::RestoreSnapshot(const InputSnapshot& in) {
  State& s = S();
  s.raw.clear();
  for (const InputSnapshot::Finger& f : in.fingers) {
    if (s.raw.size() >= kMaxTouches) break;
    s.raw.push_back(RawTouch{f.id, f.position, f.lastFramePosition, f.start, f.down, f.began, f.ended, f.cancelled});
  }
  s.mouse = in.mouse;
  s.lastMouse = in.lastMouse;
  s.mouseKnown = in.mouseKnown;
  s.mouseHeld = in.mouseHeld;
  s.mousePressedSince = in.mousePressedSince;
  s.mouseReleasedSince = in.mouseReleasedSince;
  s.scrollAcc = in.scroll;
  auto keys = [](const std::vector<uint16_t>& list, std::bitset<kKeys>& bits) {
    bits.reset();
    // Indices past the table are dropped, because the bitset's operator[] does not check them.
    for (uint16_t k : list)
      if (k < kKeys) bits[k] = true;
  };
  keys(in.keysHeld, s.keysHeld);
  keys(in.keysPressedSince, s.keysPressedSince);
  keys(in.keysReleasedSince, s.keysReleasedSince);
  s.textAcc = in.text;
  // An axis the snapshot does not name ends at 0, which GetAxis treats like a missing one.
  for (auto& [name, v] : s.deviceAxes) v = 0;
  for (const auto& [name, v] : in.axes) s.deviceAxes[name] = v;
  s.acceleration = in.acceleration;
  s.touchSupported = in.touchSupported;
  s.anyInput = in.anyInput;
  s.lastKind = in.lastKind;
}

void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

// ---- frame ----

void Input::BeginFrame() {
  State& s = S();
  // Touches: phases from what happened since the last frame. A touch that both began and
  // ended between two frames shows as Began this frame and Ended the next.
  s.touches.clear();
  // Compacts the list in place: w never passes i, so a kept finger is written only to a slot that
  // has already been read.
  size_t w = 0;
  for (size_t i = 0; i < s.raw.size(); ++i) {
    RawTouch& r = s.raw[i];
    Touch t;
    t.fingerId = r.id;
    t.position = r.position;
    t.rawPosition = r.start;
    t.deltaPosition = r.position - r.lastFramePosition;
    bool keep = true;
    // Tested first, so a quick tap shows Began now and stays in the list with ended set. The next
    // frame then shows Ended and drops it.
    if (r.began) {
      t.phase = TouchPhase::Began;
      // Movement between the press and this frame is not reported as a delta; it shows only as
      // position differing from rawPosition.
      t.deltaPosition = Vector2(0);
      r.began = false;
      // Keep an early release for the next frame so Began and Ended both show.
    } else if (r.ended) {
      t.phase = TouchPhase::Ended;
      keep = false;
    } else if (r.cancelled) {
      t.phase = TouchPhase::Canceled;
      keep = false;
    } else {
      t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    r.lastFramePosition = r.position;
    s.touches.push_back(t);
    // Has to follow the updates of began and lastFramePosition, since the copy carries them into
    // the next frame.
    if (keep) s.raw[w++] = r;
  }
  s.raw.resize(w);

  for (int b = 0; b < 3; ++b) {
    s.mouseDown[b] = s.mousePressedSince[b];
    s.mouseUp[b] = s.mouseReleasedSince[b];
    // Clearing the edges here limits each one to a single frame.
    s.mousePressedSince[b] = s.mouseReleasedSince[b] = false;
  }
  // Moves between frames merge: from 100 to 110 and on to 130 gives 30.
  s.mouseDelta = s.mouse - s.lastMouse;
  s.lastMouse = s.mouse;
  s.scroll = s.scrollAcc;
  s.scrollAcc = Vector2(0);
  s.keysDown = s.keysPressedSince;
  s.keysUp = s.keysReleasedSince;
  s.keysPressedSince.reset();
  s.keysReleasedSince.reset();
  // Needs this frame's edges, so it comes after them. Touches do not count.
  s.anyDown = s.keysDown.any() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
  // Swapping hands over the gathered text without copying it. The buffer that comes back holds the
  // previous frame's text and must be cleared, or that text would appear again.
  s.text.swap(s.textAcc);
  s.textAcc.clear();
}

void Input::SetPointerLocked(bool locked) { S().pointerLocked = locked; }
bool Input::pointerLocked() { return S().pointerLocked; }

void Input::Reset() {
  State& s = S();
  s.pointerLocked = false;
  s.tap = nullptr;
  s.diversion = nullptr;
  s.raw.clear();
  s.touches.clear();
  s.mouse = s.lastMouse = s.mouseDelta = s.scroll = s.scrollAcc = Vector2(0);
  s.mouseKnown = false;
  s.mouseHeld = s.mousePressedSince = s.mouseReleasedSince = s.mouseDown = s.mouseUp = {};
  s.keysHeld.reset();
  s.keysPressedSince.reset();
  s.keysReleasedSince.reset();
  s.keysDown.reset();
  s.keysUp.reset();
  s.text.clear();
  s.textAcc.clear();
  s.deviceAxes.clear();
  s.acceleration = Vector3(0);
  s.anyDown = false;
  s.anyInput = false;
  s.lastKind = InputKind::Touch;
}

// ---- screen ----

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
void Screen::SetSize(int w, int h) {
  S().width = w;
  S().height = h;
}
void Screen::SetDpi(float d) { S().dpi = d; }

void Screen::SetResolution(int w, int h, bool fullscreen) {
  if (w < 1 || h < 1) {
    Debug::LogWarning("Screen::SetResolution: " + std::to_string(w) + "x" + std::to_string(h) +
                      " is no size; the screen stays as it is.");
    return;
  }
  S().resolution = ResolutionRequest{w, h, fullscreen};
  S().resolutionAsked = true;
}

bool Screen::TakeResolutionRequest(ResolutionRequest& out) {
  State& s = S();
  if (!s.resolutionAsked) return false;
  s.resolutionAsked = false;
  out = s.resolution;
  return true;
}

}  // namespace engine
