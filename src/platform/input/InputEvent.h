#pragma once
// One thing the input feed was told (a finger down, a key up, typed text, a lost focus), as
// Input hands it to its tap (a recorder) or to a diversion (a replay being watched), and as
// Input::Apply takes it back. Every Feed call of Input is one event; so are the
// application's focus and pause moments the backend sends through the engine.
//
// `text` is a view: valid during the call that hands the event over, never kept.

#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/InputKind.h"
#include "platform/input/KeyCode.h"

namespace engine {

struct InputEvent {
  enum class Kind : uint8_t {
    TouchDown,         // code: finger id; value: position; source: the device behind it
    TouchMove,         // code: finger id; value: position
    TouchUp,           // code: finger id; value: position
    TouchCancel,       // code: finger id
    MousePosition,     // value: position
    MouseButton,       // code: button (0 left, 1 right, 2 middle); down
    Scroll,            // value: the wheel's movement
    Key,               // code: the KeyCode; down
    Text,              // text: UTF-8 typed
    Axis,              // text: the axis name; value.x: its value
    Acceleration,      // value
    ReleaseAll,        // everything held is let go (a lost focus)
    ApplicationFocus,  // down: focused
    ApplicationPause,  // down: paused (sent to the background)
  };
  static constexpr int kKinds = static_cast<int>(Kind::ApplicationPause) + 1;

  Kind kind = Kind::ReleaseAll;
  int32_t code = 0;
  bool down = false;
  InputKind source = InputKind::Touch;
  Vector3 value{0.0f};
  std::string_view text;

  static InputEvent TouchDown(int fingerId, Vector2 p, InputKind source = InputKind::Touch) {
    InputEvent e = Make(Kind::TouchDown, fingerId, p);
    e.source = source;
    return e;
  }
  static InputEvent TouchMove(int fingerId, Vector2 p) { return Make(Kind::TouchMove, fingerId, p); }
  static InputEvent TouchUp(int fingerId, Vector2 p) { return Make(Kind::TouchUp, fingerId, p); }
  static InputEvent TouchCancel(int fingerId) { return Make(Kind::TouchCancel, fingerId, Vector2(0.0f)); }
  static InputEvent MousePosition(Vector2 p) { return Make(Kind::MousePosition, 0, p); }
  static InputEvent MouseButton(int button, bool down) {
    InputEvent e = Make(Kind::MouseButton, button, Vector2(0.0f));
    e.down = down;
    return e;
  }
  static InputEvent Scroll(Vector2 d) { return Make(Kind::Scroll, 0, d); }
  static InputEvent Key(KeyCode k, bool down) {
    InputEvent e = Make(Kind::Key, static_cast<int32_t>(k), Vector2(0.0f));
    e.down = down;
    return e;
  }
  static InputEvent Text(std::string_view utf8) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text = utf8;
    return e;
  }
  static InputEvent Axis(std::string_view name, float v) {
    InputEvent e;
    e.kind = Kind::Axis;
    e.text = name;
    e.value = Vector3(v, 0.0f, 0.0f);
    return e;
  }
  static InputEvent Acceleration(Vector3 a) {
    InputEvent e;
    e.kind = Kind::Acceleration;
    e.value = a;
    return e;
  }
  static InputEvent ReleaseAll() { return InputEvent{}; }
  static InputEvent ApplicationFocus(bool focused) {
    InputEvent e;
    e.kind = Kind::ApplicationFocus;
    e.down = focused;
    return e;
  }
  static InputEvent ApplicationPause(bool paused) {
    InputEvent e;
    e.kind = Kind::ApplicationPause;
    e.down = paused;
    return e;
  }

  Vector2 position() const { return Vector2(value.x, value.y); }
  // A finger or a button pressed, a key down, a stick pushed past half way: what a person
  // does to act, as opposed to a pointer moving or the application's moments.
  bool isPress() const;

 private:
  static InputEvent Make(Kind k, int32_t code, Vector2 p) {
    InputEvent e;
    e.kind = k;
    e.code = code;
    e.value = Vector3(p.x, p.y, 0.0f);
    return e;
  }
};

inline bool InputEvent::isPress() const {
  switch (kind) {
    case Kind::TouchDown: return true;
    case Kind::MouseButton:
    case Kind::Key: return down;
    case Kind::Axis: return value.x > 0.5f || value.x < -0.5f;
    default: return false;
  }
}

}  // namespace engine
