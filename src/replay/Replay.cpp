#include "replay/Replay.h"

// Sections: the byte codec; frames; the start and the outcome; encoding; decoding; files.

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/app/Application.h"
#include "platform/io/FileSystem.h"
#include "progress/AtomicFile.h"
#include "progress/SaveFile.h"
#include "progress/SaveTrailer.h"

using engine::InputEvent;

namespace {

// Eight characters with no closing zero, so sizeof kMagic is 8 and the version follows at bytes 8
// and 9, where Decode looks for it.
constexpr char kMagic[8] = {'A', 'L', 'L', 'E', 'Y', 'R', 'U', 'N'};
constexpr uint8_t kCountMask = 0x1f;
// The largest value the five count bits can hold doubles as the mark for a longer count. 0 to 30
// events fit in the head byte; a frame of exactly 31 has 31 in the head and 31 again behind it.
constexpr uint8_t kCountFollows = 0x1f;
// The two marks sit just above the count bits: 3 events with a new time step give the head 0x23,
// and with a new screen size as well 0x63.
constexpr uint8_t kDeltaFollows = 0x20;
constexpr uint8_t kScreenFollows = 0x40;
constexpr uint8_t kFlagFinished = 0x01;
constexpr uint8_t kFlagInvincible = 0x02;
// The largest width or height accepted on reading, both for the starting screen and for a change
// within the frames.
constexpr int32_t kMaxScreen = 16384;
constexpr size_t kMaxFingers = 16;

// ---- the byte codec ----

void PutU8(std::vector<uint8_t>& b, uint8_t v) { b.push_back(v); }
// The low byte goes first whatever the machine's own byte order: 0x8005 becomes the bytes 05 80.
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutI32(std::vector<uint8_t>& b, int32_t v) { PutU32(b, static_cast<uint32_t>(v)); }
void PutF32(std::vector<uint8_t>& b, float v) {
  uint32_t u;
  // Copies the bits instead of converting the number, so the reader gets back the very same float.
  // A run that must play again the same cannot afford rounding here.
  std::memcpy(&u, &v, 4);
  PutU32(b, u);
}
void PutF64(std::vector<uint8_t>& b, double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
// Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes AC 02: its
// low seven bits are 0x2C, marked to 0xAC, and 300 >> 7 leaves 2. Small numbers take one byte, the
// largest uint32 five.
void PutVar(std::vector<uint8_t>& b, uint32_t v) {
  while (v >= 0x80) {
    b.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  b.push_back(static_cast<uint8_t>(v));
}
// Folds the sign into bit 0 so that small negative numbers stay short too: 0, -1, 1, -2 become 0,
// 1, 2, 3. The shift by 31 gives all ones for a negative number, which flips the doubled value.
void PutSigned(std::vector<uint8_t>& b, int32_t v) {
  PutVar(b, (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31));
}
// The length counts bytes, not characters, and there is no closing zero. In::String holds it
// against a limit, so callers with text of unknown length cut it first.
void PutString(std::vector<uint8_t>& b, std::string_view s) {
  PutVar(b, static_cast<uint32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}
void PutVec2(std::vector<uint8_t>& b, engine::Vector2 v) {
  PutF32(b, v.x);
  PutF32(b, v.y);
}

// Reads with every step checked against the bytes left; the first failure sticks and says
// where and what.
class In {
 public:
  // Keeps the pointer and copies nothing, so the bytes must outlive the reader and the views that
  // String returns.
  In(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

  bool failed() const { return !m_Error.empty(); }
  const std::string& error() const { return m_Error; }
  size_t position() const { return m_Pos; }
  size_t remaining() const { return m_Size - m_Pos; }
  // Keeps the first reason, since later ones are mostly its consequences. Returns false so that a
  // caller can fail and leave in one statement. The position counts from the start of this
  // reader's own bytes, which for a frame is not the start of the file.
  bool Fail(const std::string& why) {
    if (m_Error.empty()) m_Error = why + " (at byte " + std::to_string(m_Pos) + ")";
    return false;
  }

  // Like the other readers, gives 0 and does not move once something has failed. Callers can
  // therefore read a row of fields and ask failed() once at the end, as long as no loop trusts a
  // count without asking.
  uint8_t U8(const char* what) {
    if (!Need(1, what)) return 0;
    return m_Data[m_Pos++];
  }
  uint16_t U16(const char* what) {
    if (!Need(2, what)) return 0;
    const uint16_t v = static_cast<uint16_t>(m_Data[m_Pos] | m_Data[m_Pos + 1] << 8);
    m_Pos += 2;
    return v;
  }
  uint32_t U32(const char* what) {
    if (!Need(4, what)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_Data[m_Pos + static_cast<size_t>(i)]) << (8 * i);
    m_Pos += 4;
    return v;
  }
  int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
  // A finite float (NaNs and infinities are damage: no recorder writes one).
  float F32(const char* what) {
    const uint32_t u = U32(what);
    float v;
    std::memcpy(&v, &u, 4);
    if (!failed() && !std::isfinite(v)) {
      Fail(std::string(what) + " is not a finite number");
      return 0;
    }
    return v;
  }
  double F64(const char* what) {
    if (!Need(8, what)) return 0;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(m_Data[m_Pos + static_cast<size_t>(i)]) << (8 * i);
    m_Pos += 8;
    double v;
    std::memcpy(&v, &u, 8);
    if (!std::isfinite(v)) {
      Fail(std::string(what) + " is not a finite number");
      return 0;
    }
    return v;
  }
  // The inverse of PutVar, taking at most five bytes: AC 02 gives 0x2C + (2 << 7) = 300. A failure
  // gives 0.
  uint32_t Var(const char* what) {
    uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint8_t b = U8(what);
      if (failed()) return 0;
      // The fifth byte starts at bit 28, so just four of its bits fit into 32. One of the next
      // three being set would be lost in the shift, and the number is refused instead.
      if (shift == 28 && (b & 0x70)) {
        Fail(std::string(what) + " is too large");
        return 0;
      }
      v |= static_cast<uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    // Reached when the fifth byte still says that more follow.
    Fail(std::string(what) + " is too long");
    return 0;
  }
  int32_t Signed(const char* what) {
    const uint32_t z = Var(what);
    // Undoes PutSigned: the low bit becomes a mask of all zeros or all ones. For z = 3, 1 ^
    // 0xffffffff is 0xfffffffe, which is -2.
    return static_cast<int32_t>((z >> 1) ^ (~(z & 1) + 1));
  }
  // A view into the bytes of at most `max` bytes.
  std::string_view String(size_t max, const char* what) {
    const uint32_t n = Var(what);
    if (failed()) return {};
    // Comes before the test for bytes left, so an absurd length is reported as too long rather
    // than as a file cut short.
    if (n > max) {
      Fail(std::string(what) + " is " + std::to_string(n) + " bytes long, more than " + std::to_string(max));
      return {};
    }
    if (!Need(n, what)) return {};
    std::string_view s(reinterpret_cast<const char*>(m_Data + m_Pos), n);
    m_Pos += n;
    return s;
  }
  engine::Vector2 Vec2(const char* what) {
    const float x = F32(what);
    const float y = F32(what);
    return {x, y};
  }
  bool Bool(const char* what) {
    const uint8_t b = U8(what);
    // After an earlier failure b is 0, so this passes quietly and the result is false.
    if (b > 1) Fail(std::string(what) + " is neither 0 nor 1");
    return b == 1;
  }

 private:
  bool Need(size_t n, const char* what) {
    if (failed()) return false;
    // Subtracts rather than adding n to the position, which could wrap round for a huge n. The
    // subtraction cannot go below zero, because m_Pos moves on only past bytes tested here.
    if (m_Size - m_Pos < n) return Fail(std::string("the file ends inside ") + what);
    return true;
  }
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_Pos = 0;
  std::string m_Error;
};

// ---- frames ----

void PutEvent(std::vector<uint8_t>& b, const InputEvent& e) {
  using K = InputEvent::Kind;
  // The kind comes first because it alone tells ReadEvent which values follow. No length is stored
  // for an event, so a change to a case here needs the same change there, or everything behind it
  // is misread.
  PutU8(b, static_cast<uint8_t>(e.kind));
  switch (e.kind) {
    case K::TouchDown:
      PutSigned(b, e.code);
      PutVec2(b, e.position());
      PutU8(b, static_cast<uint8_t>(e.source));
      break;
    case K::TouchMove:
    case K::TouchUp:
      PutSigned(b, e.code);
      PutVec2(b, e.position());
      break;
    case K::TouchCancel: PutSigned(b, e.code); break;
    case K::MousePosition:
    case K::Scroll: PutVec2(b, e.position()); break;
    // The button takes the low seven bits and the top bit says pressed: button 2 going down is
    // 0x82, going up 0x02.
    case K::MouseButton: PutU8(b, static_cast<uint8_t>((e.code & 0x7f) | (e.down ? 0x80 : 0))); break;
    // The same packing in two bytes, with bit 15 for pressed: key 5 going down is 0x8005.
    case K::Key: PutU16(b, static_cast<uint16_t>((e.code & 0x7fff) | (e.down ? 0x8000 : 0))); break;
    // Cut to the limit that ReadEvent enforces; a longer text would make the whole replay
    // unreadable.
    case K::Text: PutString(b, e.text.substr(0, Replay::k_MaxTextBytes)); break;
    case K::Axis:
      PutString(b, e.text.substr(0, Replay::k_MaxNameBytes));
      PutF32(b, e.value.x);
      break;
    case K::Acceleration:
      PutF32(b, e.value.x);
      PutF32(b, e.value.y);
      PutF32(b, e.value.z);
      break;
    case K::ReleaseAll: break;
    case K::ApplicationFocus:
    case K::ApplicationPause: PutU8(b, e.down ? 1 : 0); break;
  }
}

// One event; false (with `in` failed) on anything no recorder writes.
bool ReadEvent(In& in, InputEvent& e) {
  using K = InputEvent::Kind;
  const uint8_t kind = in.U8("an event");
  if (in.failed()) return false;
  // Tested before the cast, so the switch below works on a known kind.
  if (kind >= InputEvent::kKinds) return in.Fail("an event of unknown kind " + std::to_string(kind));
  // The caller reuses one event for the whole frame, so fields that this kind does not set must
  // not keep the values of the event before.
  e = InputEvent{};
  e.kind = static_cast<K>(kind);
  auto fingerId = [&] {
    e.code = in.Signed("a finger");
  };
  switch (e.kind) {
    case K::TouchDown: {
      fingerId();
      const engine::Vector2 p = in.Vec2("a touch position");
      e.value = engine::Vector3(p.x, p.y, 0);
      const uint8_t source = in.U8("a touch's device");
      if (source > static_cast<uint8_t>(engine::InputKind::Gamepad)) return in.Fail("a touch from an unknown device");
      e.source = static_cast<engine::InputKind>(source);
      break;
    }
    case K::TouchMove:
    case K::TouchUp: {
      fingerId();
      const engine::Vector2 p = in.Vec2("a touch position");
      e.value = engine::Vector3(p.x, p.y, 0);
      break;
    }
    case K::TouchCancel: fingerId(); break;
    case K::MousePosition:
    case K::Scroll: {
      const engine::Vector2 p = in.Vec2("a pointer position");
      e.value = engine::Vector3(p.x, p.y, 0);
      break;
    }
    case K::MouseButton: {
      const uint8_t v = in.U8("a mouse button");
      e.code = v & 0x7f;
      e.down = (v & 0x80) != 0;
      if (e.code > 2) return in.Fail("mouse button " + std::to_string(e.code) + " does not exist");
      break;
    }
    case K::Key: {
      const uint16_t v = in.U16("a key");
      e.code = v & 0x7fff;
      e.down = (v & 0x8000) != 0;
      // A failed read leaves the code at 0, which passes this test; the return at the end reports
      // the failure.
      if (e.code >= static_cast<int32_t>(engine::KeyCode::Count)) return in.Fail("key " + std::to_string(e.code) + " does not exist");
      break;
    }
    // The text stays a view into the reader's bytes, here and for an axis name, so the event is
    // good for as long as those bytes stay in place.
    case K::Text: e.text = in.String(Replay::k_MaxTextBytes, "typed text"); break;
    case K::Axis:
      e.text = in.String(Replay::k_MaxNameBytes, "an axis name");
      e.value.x = in.F32("an axis value");
      break;
    case K::Acceleration:
      e.value.x = in.F32("an acceleration");
      e.value.y = in.F32("an acceleration");
      e.value.z = in.F32("an acceleration");
      break;
    case K::ReleaseAll: break;
    case K::ApplicationFocus:
    case K::ApplicationPause: e.down = in.Bool("an application moment"); break;
  }
  return !in.failed();
}

// One frame's head and events. `delta`, `w`, `h` carry the values from frame to frame.
bool ReadFrame(In& in, float& delta, int32_t& w, int32_t& h, std::vector<InputEvent>* events) {
  // Values the head does not announce keep what the caller passed in, so frames make sense only
  // when read in order from the first. Decode passes no event list and uses this as a pure check;
  // Cursor::Next passes one to be filled.
  const uint8_t head = in.U8("a frame");
  if (in.failed()) return false;
  if (head & 0x80) return in.Fail("a frame with an unknown mark");
  uint32_t count = head & kCountMask;
  if (count == kCountFollows) count = in.Var("a frame's event count");
  // Bounds the loop below before any event is read, whatever count the bytes claim.
  if (count > Replay::k_MaxEventsPerFrame)
    return in.Fail("a frame of " + std::to_string(count) + " events, more than " +
                   std::to_string(Replay::k_MaxEventsPerFrame));
  if (head & kDeltaFollows) {
    delta = in.F32("a time step");
    // A step of exactly 0 is allowed, as is one of a full 60 seconds.
    if (!in.failed() && (delta < 0 || delta > 60)) return in.Fail("a time step of " + std::to_string(delta) + " s");
  }
  if (head & kScreenFollows) {
    w = in.I32("a screen width");
    h = in.I32("a screen height");
    if (!in.failed() && (w < 1 || h < 1 || w > kMaxScreen || h > kMaxScreen)) return in.Fail("a screen of no size");
  }
  InputEvent e;
  for (uint32_t i = 0; i < count && !in.failed(); ++i) {
    if (!ReadEvent(in, e)) return false;
    if (events) events->push_back(e);
  }
  return !in.failed();
}

// ---- the start and the outcome ----

void PutSnapshot(std::vector<uint8_t>& b, const engine::InputSnapshot& s) {
  // The order of the fields is the format, and ReadSnapshot has to follow it step by step.
  PutU8(b, static_cast<uint8_t>(s.fingers.size()));
  for (const auto& f : s.fingers) {
    PutSigned(b, f.id);
    PutVec2(b, f.position);
    PutVec2(b, f.lastFramePosition);
    PutVec2(b, f.start);
    // Four flags in one byte: a finger that is down and has just begun gives 3.
    PutU8(b, static_cast<uint8_t>((f.down ? 1 : 0) | (f.began ? 2 : 0) | (f.ended ? 4 : 0) | (f.cancelled ? 8 : 0)));
  }
  PutVec2(b, s.mouse);
  PutVec2(b, s.lastMouse);
  // Bit 0 says the mouse is known; then come three bits each for held (1-3), pressed (4-6) and
  // released (7-9), one per button; 10 is touch support and 11 any input. A known mouse with
  // button 1 held gives 1 + 4 = 5.
  uint16_t bits = s.mouseKnown ? 1 : 0;
  for (int i = 0; i < 3; ++i) {
    if (s.mouseHeld[static_cast<size_t>(i)]) bits |= static_cast<uint16_t>(1 << (1 + i));
    if (s.mousePressedSince[static_cast<size_t>(i)]) bits |= static_cast<uint16_t>(1 << (4 + i));
    if (s.mouseReleasedSince[static_cast<size_t>(i)]) bits |= static_cast<uint16_t>(1 << (7 + i));
  }
  if (s.touchSupported) bits |= 1 << 10;
  if (s.anyInput) bits |= 1 << 11;
  PutU16(b, bits);
  PutU8(b, static_cast<uint8_t>(s.lastKind));
  PutVec2(b, s.scroll);
  // Three lists, each with its own count in front; ReadSnapshot walks them in the same order.
  for (const auto* keys : {&s.keysHeld, &s.keysPressedSince, &s.keysReleasedSince}) {
    PutVar(b, static_cast<uint32_t>(keys->size()));
    for (uint16_t k : *keys) PutU16(b, k);
  }
  PutString(b, s.text);
  PutVar(b, static_cast<uint32_t>(s.axes.size()));
  for (const auto& [name, v] : s.axes) {
    PutString(b, name);
    PutF32(b, v);
  }
  PutF32(b, s.acceleration.x);
  PutF32(b, s.acceleration.y);
  PutF32(b, s.acceleration.z);
}

// Fills the snapshot as it goes, so after a false return it is partly overwritten and must be
// thrown away. Decode does that by reading into a local replay.
bool ReadSnapshot(In& in, engine::InputSnapshot& s) {
  const uint8_t fingers = in.U8("the fingers held");
  if (fingers > kMaxFingers) return in.Fail(std::to_string(fingers) + " fingers held");
  s.fingers.clear();
  for (uint8_t i = 0; i < fingers && !in.failed(); ++i) {
    engine::InputSnapshot::Finger f;
    f.id = in.Signed("a finger");
    f.position = in.Vec2("a finger");
    f.lastFramePosition = in.Vec2("a finger");
    f.start = in.Vec2("a finger");
    const uint8_t flags = in.U8("a finger");
    if (flags > 15) return in.Fail("a finger with unknown flags");
    f.down = flags & 1;
    f.began = flags & 2;
    f.ended = flags & 4;
    f.cancelled = flags & 8;
    s.fingers.push_back(f);
  }
  s.mouse = in.Vec2("the mouse");
  s.lastMouse = in.Vec2("the mouse");
  const uint16_t bits = in.U16("the mouse buttons");
  // The writer uses bits 0 to 11, so anything above is refused.
  if (bits >> 12) return in.Fail("input flags that do not exist");
  s.mouseKnown = bits & 1;
  for (int i = 0; i < 3; ++i) {
    s.mouseHeld[static_cast<size_t>(i)] = bits & (1 << (1 + i));
    s.mousePressedSince[static_cast<size_t>(i)] = bits & (1 << (4 + i));
    s.mouseReleasedSince[static_cast<size_t>(i)] = bits & (1 << (7 + i));
  }
  s.touchSupported = bits & (1 << 10);
  s.anyInput = bits & (1 << 11);
  const uint8_t kind = in.U8("the last device");
  if (kind > static_cast<uint8_t>(engine::InputKind::Gamepad)) return in.Fail("an unknown last device");
  s.lastKind = static_cast<engine::InputKind>(kind);
  s.scroll = in.Vec2("the scroll");
  for (auto* keys : {&s.keysHeld, &s.keysPressedSince, &s.keysReleasedSince}) {
    const uint32_t n = in.Var("the keys held");
    // Limits each list to as many entries as there are key codes; the entries themselves are
    // checked one by one below.
    if (n > static_cast<uint32_t>(engine::KeyCode::Count)) return in.Fail("more keys held than there are");
    keys->clear();
    // Asks failed() on each round, since a failed reader returns zeros and the loop would
    // otherwise go on adding key 0 up to the count.
    for (uint32_t i = 0; i < n && !in.failed(); ++i) {
      const uint16_t k = in.U16("a key");
      if (k >= static_cast<uint16_t>(engine::KeyCode::Count)) return in.Fail("key " + std::to_string(k) + " does not exist");
      keys->push_back(k);
    }
  }
  s.text = std::string(in.String(Replay::k_MaxTextBytes, "the typed text"));
  const uint32_t axes = in.Var("the axes");
  // A limit on reading that keeps a damaged count from growing the list without end.
  if (axes > 64) return in.Fail(std::to_string(axes) + " axes");
  s.axes.clear();
  for (uint32_t i = 0; i < axes && !in.failed(); ++i) {
    std::string name(in.String(Replay::k_MaxNameBytes, "an axis name"));
    const float v = in.F32("an axis value");
    s.axes.emplace_back(std::move(name), v);
  }
  s.acceleration.x = in.F32("the acceleration");
  s.acceleration.y = in.F32("the acceleration");
  s.acceleration.z = in.F32("the acceleration");
  return !in.failed();
}

}  // namespace

// ---- recording frames ----

bool Replay::AppendFrame(float deltaTime, int32_t screenWidth, int32_t screenHeight,
                         std::span<const InputEvent> events) {
  // The first frame is measured against start, because Decode and Cursor begin with the same
  // values. Changing the first time step or the screen size in start after this point would change
  // what the frames mean.
  if (!m_Begun) {
    m_LastDelta = start.clock.firstFrameDelta;
    m_LastWidth = start.screenWidth;
    m_LastHeight = start.screenHeight;
    m_Begun = true;
  }
  // Room for the head, the outcome and the trailer stays free under the bound.
  constexpr size_t kReserveForTheRest = 64u << 10;
  // Remembered so that a frame that turns out too big can be taken back whole.
  const size_t before = m_Frames.size();
  // Compared exactly, not within a tolerance, since playback has to give the step that was
  // recorded.
  const bool newDelta = deltaTime != m_LastDelta;
  const bool newScreen = screenWidth != m_LastWidth || screenHeight != m_LastHeight;
  // Events past the limit are left out, as ReadFrame refuses a frame with more.
  const size_t count = std::min(events.size(), k_MaxEventsPerFrame);
  uint8_t head = count < kCountFollows ? static_cast<uint8_t>(count) : kCountFollows;
  if (newDelta) head |= kDeltaFollows;
  if (newScreen) head |= kScreenFollows;
  PutU8(m_Frames, head);
  if (count >= kCountFollows) PutVar(m_Frames, static_cast<uint32_t>(count));
  if (newDelta) PutF32(m_Frames, deltaTime);
  if (newScreen) {
    PutI32(m_Frames, screenWidth);
    PutI32(m_Frames, screenHeight);
  }
  for (size_t i = 0; i < count; ++i) PutEvent(m_Frames, events[i]);
  // The size is known once the frame is written, so it is tested afterwards and undone if need be.
  // With 4 MiB allowed and 64 KiB kept free, the frames can fill up to 4,128,768 bytes.
  if (m_Frames.size() + kReserveForTheRest > k_MaxBytes) {
    m_Frames.resize(before);
    return false;
  }
  // Updated after the size test, so a frame that was taken back leaves no trace: the next one is
  // still compared with the last frame really in m_Frames.
  m_LastDelta = deltaTime;
  m_LastWidth = screenWidth;
  m_LastHeight = screenHeight;
  ++m_FrameCount;
  m_Duration += deltaTime;
  return true;
}

// ---- reading frames back ----

Replay::Cursor::Cursor(const Replay& replay)
    : m_Replay(replay),
      m_Delta(replay.start.clock.firstFrameDelta),
      m_Width(replay.start.screenWidth),
      m_Height(replay.start.screenHeight) {}

// On false, the time step and screen arguments keep their old values, but events has been emptied.
bool Replay::Cursor::Next(float& deltaTime, int32_t& screenWidth, int32_t& screenHeight,
                          std::vector<InputEvent>& events) {
  events.clear();
  if (m_Index >= m_Replay.m_FrameCount || m_Pos >= m_Replay.m_Frames.size()) return false;
  In in(m_Replay.m_Frames.data() + m_Pos, m_Replay.m_Frames.size() - m_Pos);
  // The frames were checked when the replay was read (or written by this program).
  if (!ReadFrame(in, m_Delta, m_Width, m_Height, &events)) return false;
  // The reader was made for the bytes from m_Pos on, so its position is the length of this one
  // frame.
  m_Pos += in.position();
  ++m_Index;
  deltaTime = m_Delta;
  screenWidth = m_Width;
  screenHeight = m_Height;
  return true;
}

// ---- encoding ----

std::vector<uint8_t> Replay::Encode() const {
  std::vector<uint8_t> b;
  b.reserve(m_Frames.size() + 1024);
  for (char m : kMagic) PutU8(b, static_cast<uint8_t>(m));
  PutU16(b, version);  // a replay read from an earlier game's file keeps saying so
  PutU8(b, static_cast<uint8_t>((finished ? kFlagFinished : 0) | (start.invincible ? kFlagInvincible : 0)));
  PutI32(b, start.seed);
  PutF32(b, start.powerupTimer);
  PutF32(b, start.premiumTimer);
  PutI32(b, start.previousSegment);
  const Loadout& l = start.loadout;
  PutString(b, l.character.substr(0, k_MaxNameBytes));
  PutI32(b, l.accessory);
  PutString(b, l.theme.substr(0, k_MaxNameBytes));
  PutU8(b, static_cast<uint8_t>(l.powerup));
  PutU8(b, static_cast<uint8_t>(l.modifier));
  PutF32(b, l.modifierValue);
  PutU8(b, l.tutorial ? 1 : 0);
  PutI32(b, l.premium);
  PutI32(b, start.screenWidth);
  PutI32(b, start.screenHeight);
  const Clock& c = start.clock;
  PutF64(b, c.time);
  PutF64(b, c.unscaledTime);
  PutF64(b, c.fixedTime);
  PutF64(b, c.realtime);
  PutF64(b, c.accumulator);
  PutF32(b, c.timeScale);
  PutF32(b, c.firstFrameDelta);
  PutSnapshot(b, start.input);
  PutU32(b, m_FrameCount);
  PutU32(b, static_cast<uint32_t>(m_Frames.size()));
  b.insert(b.end(), m_Frames.begin(), m_Frames.end());
  PutI32(b, outcome.score);
  PutF32(b, outcome.distance);
  PutI32(b, outcome.coins);
  PutI32(b, outcome.premium);
  PutI32(b, outcome.lives);
  const auto trailer = SaveTrailer::For(b);
  b.insert(b.end(), trailer.begin(), trailer.end());
  return b;
}

// ---- decoding ----

bool Replay::Decode(std::span<const uint8_t> bytes, Replay& out, std::string& error) {
  if (bytes.size() > k_MaxBytes) {
    error = "it is " + std::to_string(bytes.size()) + " bytes long, more than the " + std::to_string(k_MaxBytes) +
            " a replay can be";
    return false;
  }
  if (bytes.size() < sizeof kMagic + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "it is not a replay file";
    return false;
  }
  const uint16_t version = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
  if (version < k_OldestVersion || version > k_Version) {
    error = "it is of version " + std::to_string(version) + ", and this game reads versions " +
            std::to_string(k_OldestVersion) + (k_Version == k_OldestVersion + 1 ? " and " : " to ") +
            std::to_string(k_Version) + " only";
    return false;
  }
  std::span<const uint8_t> body;
  std::string why;
  if (SaveTrailer::Check(bytes, body, why) != SaveTrailer::Verdict::Intact) {
    error = why.empty() ? "it is cut short (its checksum is missing)" : "it is damaged (" + why + ")";
    return false;
  }

  Replay r;
  r.version = version;
  In in(body.data(), body.size());
  in.U8("the magic");  // checked above
  for (size_t i = 1; i < sizeof kMagic; ++i) in.U8("the magic");
  in.U16("the version");
  const uint8_t flags = in.U8("the flags");
  if (flags & ~(kFlagFinished | kFlagInvincible)) in.Fail("flags that do not exist");
  r.finished = flags & kFlagFinished;
  r.start.invincible = flags & kFlagInvincible;
  r.start.seed = in.I32("the seed");
  r.start.powerupTimer = in.F32("the power-up timer");
  r.start.premiumTimer = in.F32("the premium timer");
  r.start.previousSegment = in.I32("the last segment chosen");
  Loadout& l = r.start.loadout;
  l.character = std::string(in.String(k_MaxNameBytes, "the character's name"));
  l.accessory = in.I32("the accessory");
  l.theme = std::string(in.String(k_MaxNameBytes, "the theme's name"));
  const uint8_t powerup = in.U8("the power-up");
  if (powerup >= static_cast<uint8_t>(ConsumableType::MAX_COUNT)) in.Fail("power-up kind " + std::to_string(powerup) + " does not exist");
  l.powerup = static_cast<ConsumableType>(powerup);
  const uint8_t modifier = in.U8("the challenge");
  if (modifier >= k_ModifierKinds) in.Fail("challenge " + std::to_string(modifier) + " does not exist");
  l.modifier = static_cast<ModifierKind>(modifier);
  l.modifierValue = in.F32("the challenge's value");
  l.tutorial = in.Bool("the tutorial flag");
  l.premium = in.I32("the premium owned");
  r.start.screenWidth = in.I32("the screen width");
  r.start.screenHeight = in.I32("the screen height");
  if (!in.failed() && (r.start.screenWidth < 1 || r.start.screenHeight < 1 || r.start.screenWidth > kMaxScreen ||
                       r.start.screenHeight > kMaxScreen))
    in.Fail("a screen of no size");
  Clock& c = r.start.clock;
  c.time = in.F64("the clock");
  c.unscaledTime = in.F64("the clock");
  c.fixedTime = in.F64("the clock");
  c.realtime = in.F64("the clock");
  c.accumulator = in.F64("the clock");
  c.timeScale = in.F32("the time scale");
  c.firstFrameDelta = in.F32("the first time step");
  if (!in.failed() && (c.firstFrameDelta < 0 || c.firstFrameDelta > 60 || c.timeScale < 0 || c.timeScale > 100))
    in.Fail("a clock that does not run");
  if (!in.failed()) ReadSnapshot(in, r.start.input);

  const uint32_t frames = in.U32("the frame count");
  const uint32_t frameBytes = in.U32("the frames' length");
  if (!in.failed() && frameBytes > in.remaining()) in.Fail("the file ends inside the frames");
  if (!in.failed()) {
    // Every frame is read once now, so that playing it back meets nothing unchecked.
    In f(body.data() + in.position(), frameBytes);
    float delta = c.firstFrameDelta;
    int32_t w = r.start.screenWidth, h = r.start.screenHeight;
    double duration = 0;
    uint32_t n = 0;
    while (f.remaining() > 0 && !f.failed()) {
      if (!ReadFrame(f, delta, w, h, nullptr)) break;
      duration += delta;
      ++n;
    }
    if (f.failed())
      in.Fail("frame " + std::to_string(n) + ": " + f.error());
    else if (n != frames)
      in.Fail("the frames hold " + std::to_string(n) + " frames, not the " + std::to_string(frames) + " counted");
    r.m_Frames.assign(body.data() + in.position(), body.data() + in.position() + frameBytes);
    r.m_FrameCount = n;
    r.m_Duration = duration;
    for (uint32_t skip = 0; skip < frameBytes; ++skip) in.U8("the frames");
  }
  r.outcome.score = in.I32("the score");
  r.outcome.distance = in.F32("the distance");
  r.outcome.coins = in.I32("the fishbones");
  r.outcome.premium = in.I32("the premium");
  r.outcome.lives = in.I32("the lives");
  if (!in.failed() && in.remaining() != 0) in.Fail(std::to_string(in.remaining()) + " bytes after the outcome");
  if (in.failed()) {
    error = "it is damaged: " + in.error();
    return false;
  }
  out = std::move(r);
  return true;
}

// ---- files ----

bool Replay::Read(const std::string& path, Replay& out, std::string& error) {
  using Status = engine::FileSystem::ReadStatus;
  std::vector<uint8_t> bytes;
  engine::FileSystem::ReadError e;
  std::string why;
  // The size limit is passed along, and the answer TooLarge gets the same wording as in Decode.
  if (!engine::FileSystem::ReadAll(path, bytes, e, k_MaxBytes)) {
    switch (e.status) {
      case Status::NotAFile: why = "it is " + e.detail + ", not a file"; break;
      case Status::TooLarge:
        why = "it is " + std::to_string(e.size) + " bytes long, more than the " + std::to_string(k_MaxBytes) +
              " a replay can be";
        break;
      default: why = e.Describe(path); break;
    }
  } else if (!Decode(bytes, out, why)) {
    // why is filled
  } else {
    return true;
  }
  error = "The replay " + path + " cannot be used: " + why + ".";
  return false;
}

// The folder is made first, then the target is settled, and the bytes are encoded and measured
// before anything at the target is replaced.
bool Replay::Write(const std::string& path, std::string& error) const {
  const size_t slash = path.find_last_of('/');
  // A bare name has no folder to make, and for a path like "/x" the folder is the root.
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = path.substr(0, slash);
    // Makes one level, so the folder above must exist already. A folder left from an earlier run
    // gives EEXIST and is no error.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
      error = "cannot make the folder " + folder + ": " + std::strerror(errno);
      return false;
    }
  }
  std::string target;
  if (!SaveFile::Resolve(path, target, error)) return false;
  const std::vector<uint8_t> bytes = Encode();
  // Decode would refuse a file this long, so it is not written and the earlier one stays.
  if (bytes.size() > k_MaxBytes) {
    error = "the replay for " + path + " would be " + std::to_string(bytes.size()) + " bytes long, more than the " +
            std::to_string(k_MaxBytes) + " a replay can be";
    return false;
  }
  AtomicFile::Error e;
  // Writes to the target that Resolve gave, which may differ from the path asked for.
  if (!AtomicFile::Replace(target, bytes, e)) {
    error = e.message;
    return false;
  }
  return true;
}

// Builds the path and touches no file; Write makes the folder.
std::string Replay::PathOf(const char* name) {
  return engine::Application::persistentDataPath() + "/" + k_Folder + "/" + name;
}
