// The replay file: what is written reads back the same, frame by frame and event by event;
// a file that is damaged, cut short, of another version, too large or no replay at all is
// refused whole with one line saying why; the frames stop growing at the size bound.

#include <gtest/gtest.h>


#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "progress/SaveTrailer.h"
#include "replay/Replay.h"
#include "support/OutsideTargets.h"
#include "support/ScratchFolder.h"

using engine::InputEvent;
using engine::InputKind;
using engine::KeyCode;
using engine::Vector2;

namespace {

// One frame as recorded.
struct Frame {
  // Seconds this frame lasted. Read-back compares it with exact equality, so the file has to keep
  // the float's full precision.
  float dt;
  int32_t w, h;
  std::vector<InputEvent> events;
};

// Five frames chosen so that consecutive ones differ in what has to be stored. The first repeats
// the time step and screen size in SomeReplay's start (1/30, 720x1280) and has no events, so it
// takes a single byte in the file. ABadFileIsRefusedWholeWithWhy counts on that when it pokes
// bytes at fixed offsets, so changing the first two frames here moves its targets.
std::vector<Frame> SomeFrames() {
  std::vector<Frame> f;
  f.push_back({1 / 30.0f, 720, 1280, {}});
  // Same time step and size as the frame before, so the first event's kind follows the head byte
  // directly. The touch comes from a mouse because TouchDown is the one kind whose source
  // SameEvent compares.
  f.push_back({1 / 30.0f, 720, 1280,
               {InputEvent::TouchDown(3, {10.5f, 20.25f}, InputKind::Mouse), InputEvent::MousePosition({11, 21}),
                InputEvent::MouseButton(0, true), InputEvent::Key(KeyCode::JoystickDpadLeft, true)}});
  // A new time step with the size kept, plus the awkward values: negative positions, a finger id
  // of -1, text with a character of more than one byte, and a negative axis.
  f.push_back({0.041f, 720, 1280,
               {InputEvent::TouchMove(3, {90, -4}), InputEvent::TouchUp(3, {91, -5}), InputEvent::TouchCancel(-1),
                InputEvent::Scroll({0, -2}), InputEvent::Text("é!"), InputEvent::Axis("Horizontal", -0.75f)}});
  // The screen turns here, from 720x1280 to 1280x720, so a size change in mid-run is covered as
  // well as a new time step.
  f.push_back({0.027f, 1280, 720,
               {InputEvent::Acceleration({0.1f, -9.8f, 0.3f}), InputEvent::ReleaseAll(),
                InputEvent::ApplicationFocus(false), InputEvent::ApplicationPause(true),
                InputEvent::Key(KeyCode::Escape, false), InputEvent::MouseButton(2, false)}});
  // Forty events in one frame, against six at most in the others, with the time step and size of
  // the frame before. Finger ids cycle through 0 to 4.
  Frame many{0.027f, 1280, 720, {}};
  for (int i = 0; i < 40; ++i) many.events.push_back(InputEvent::TouchMove(i % 5, {static_cast<float>(i), 1}));
  f.push_back(many);
  return f;
}

// Fills nearly every field with a value of its own, so that a field dropped or swapped in the file
// shows up when read back. It gives the same replay on each call, which lets offsets measured on
// one encoding be used on another.
Replay SomeReplay() {
  Replay r;
  r.start.seed = -123456;
  r.start.invincible = true;
  r.start.powerupTimer = 12.5f;
  r.start.premiumTimer = 80.25f;
  r.start.previousSegment = 2;
  r.start.loadout = {"Raccoon", 1, "Night", ConsumableType::INVINCIBILITY, Replay::ModifierKind::LimitedLength,
                     500.0f, false, 7};
  r.start.screenWidth = 720;
  r.start.screenHeight = 1280;
  r.start.clock = {12.5, 13.25, 12.48, 13.25, 0.0133, 1.0f, 1 / 30.0f};
  // A reference into r, so the lines below fill the replay's own snapshot in place.
  engine::InputSnapshot& s = r.start.input;
  s.fingers.push_back({7, {1, 2}, {3, 4}, {5, 6}, true, false, false, false});
  // No longer down, yet both begun and ended: a tap that came and went between two frames. The
  // down flag alone could not tell it from a finger that never touched, so all the flags must
  // survive.
  s.fingers.push_back({8, {9, 10}, {9, 10}, {9, 10}, false, true, true, false});
  s.mouse = {100, 200};
  s.lastMouse = {90, 190};
  s.mouseKnown = true;
  s.mouseHeld = {true, false, true};
  s.mouseReleasedSince = {false, true, false};
  s.scroll = {0, 3};
  // One key is both held and newly pressed, the other only held, so the two key lists differ and
  // cannot be mistaken for each other.
  s.keysHeld = {static_cast<uint16_t>(KeyCode::A), static_cast<uint16_t>(KeyCode::JoystickButton7)};
  s.keysPressedSince = {static_cast<uint16_t>(KeyCode::A)};
  s.text = "a";
  s.axes = {{"Horizontal", 0.5f}, {"Vertical", -1.0f}};
  s.acceleration = {0, -9.8f, 0};
  s.touchSupported = false;
  s.anyInput = true;
  s.lastKind = InputKind::Gamepad;
  // Frames go in after the start is filled, because the first one is stored relative to the
  // start's time step.
  for (const Frame& f : SomeFrames()) EXPECT_TRUE(r.AppendFrame(f.dt, f.w, f.h, f.events));
  r.outcome = {4321, 876.5f, 210, 3, 1};
  r.finished = true;
  return r;
}

// The source counts for TouchDown only; a difference in it on another kind is ignored. Numbers are
// compared exactly, with no tolerance.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.code == b.code && a.down == b.down && a.value == b.value && a.text == b.text &&
         (a.kind != InputEvent::Kind::TouchDown || a.source == b.source);
}

// Returns the path so that a case can write its file and name it in one expression. The stream
// closes on return, so the bytes are on file before the caller reads them.
std::string WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The body of a good file with its trailer made again, so a change inside passes the
// checksum and meets the checks behind it.
std::vector<uint8_t> Retrailed(std::vector<uint8_t> bytes) {
  // The old trailer must go first, or the new one would cover it as if it were part of the body.
  // The input has to be at least a trailer long, since the subtraction is unsigned.
  bytes.resize(bytes.size() - SaveTrailer::k_Size);
  const auto t = SaveTrailer::For(bytes);
  bytes.insert(bytes.end(), t.begin(), t.end());
  return bytes;
}

// Where the frames begin in SomeReplay's file: after the fixed start and the snapshot.
size_t FramesAt(const std::vector<uint8_t>& file, const Replay& r) {
  // Counted from the end, so it does not depend on how long the start and its strings are. It
  // needs r to be the very replay that file was encoded from.
  const size_t frameBytes = r.frameBytes();
  // The frames end where the outcome (5 x 4 bytes) and the trailer begin.
  return file.size() - SaveTrailer::k_Size - 20 - frameBytes;
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackFrameByFrame) {
  const Replay r = SomeReplay();
  Replay back;
  std::string why;
  ASSERT_TRUE(Replay::Decode(r.Encode(), back, why)) << why;
  EXPECT_EQ(back.start.seed, r.start.seed);
  EXPECT_TRUE(back.start.invincible);
  EXPECT_EQ(back.start.powerupTimer, 12.5f);
  EXPECT_EQ(back.start.premiumTimer, 80.25f);
  EXPECT_EQ(back.start.previousSegment, 2);
  EXPECT_EQ(back.start.loadout.character, "Raccoon");
  EXPECT_EQ(back.start.loadout.accessory, 1);
  EXPECT_EQ(back.start.loadout.theme, "Night");
  EXPECT_EQ(back.start.loadout.powerup, ConsumableType::INVINCIBILITY);
  EXPECT_EQ(back.start.loadout.modifier, Replay::ModifierKind::LimitedLength);
  EXPECT_EQ(back.start.loadout.modifierValue, 500.0f);
  EXPECT_EQ(back.start.loadout.premium, 7);
  EXPECT_EQ(back.start.clock.accumulator, 0.0133);
  EXPECT_EQ(back.start.clock.firstFrameDelta, 1 / 30.0f);
  const engine::InputSnapshot& s = back.start.input;
  ASSERT_EQ(s.fingers.size(), 2u);
  EXPECT_EQ(s.fingers[1].id, 8);
  EXPECT_TRUE(s.fingers[1].began && s.fingers[1].ended && !s.fingers[1].down);
  EXPECT_EQ(s.fingers[0].lastFramePosition, Vector2(3, 4));
  EXPECT_EQ(s.lastMouse, Vector2(90, 190));
  EXPECT_EQ(s.mouseHeld, r.start.input.mouseHeld);
  EXPECT_EQ(s.mouseReleasedSince, r.start.input.mouseReleasedSince);
  EXPECT_EQ(s.keysHeld, r.start.input.keysHeld);
  EXPECT_EQ(s.keysPressedSince, r.start.input.keysPressedSince);
  EXPECT_EQ(s.text, "a");
  EXPECT_EQ(s.axes, r.start.input.axes);
  EXPECT_FALSE(s.touchSupported);
  EXPECT_EQ(s.lastKind, InputKind::Gamepad);
  EXPECT_EQ(back.outcome.score, 4321);
  EXPECT_EQ(back.outcome.distance, 876.5f);
  EXPECT_TRUE(back.finished);
  EXPECT_DOUBLE_EQ(back.duration(), r.duration());

  const std::vector<Frame> frames = SomeFrames();
  ASSERT_EQ(back.frameCount(), frames.size());
  Replay::Cursor cursor(back);
  std::vector<InputEvent> events;
  float dt = 0;
  int32_t w = 0, h = 0;
  for (const Frame& f : frames) {
    ASSERT_TRUE(cursor.Next(dt, w, h, events));
    EXPECT_EQ(dt, f.dt);
    EXPECT_EQ(w, f.w);
    EXPECT_EQ(h, f.h);
    ASSERT_EQ(events.size(), f.events.size());
    for (size_t i = 0; i < events.size(); ++i) EXPECT_TRUE(SameEvent(events[i], f.events[i])) << "event " << i;
  }
  EXPECT_FALSE(cursor.Next(dt, w, h, events));
  EXPECT_EQ(back.version, Replay::k_Version);
  EXPECT_FALSE(back.fromEarlierGame());
}

TEST(ReplayFile, AnEarlierGamesFileReadsTheSameAndSaysWhereItIsFrom) {
  // Version 1 has the same bytes; only what a run may have begun with differs.
  std::vector<uint8_t> bytes = SomeReplay().Encode();
  ASSERT_EQ(bytes[8], Replay::k_Version);
  bytes[8] = 1;
  Replay back;
  std::string why;
  ASSERT_TRUE(Replay::Decode(Retrailed(bytes), back, why)) << why;
  EXPECT_EQ(back.version, 1);
  EXPECT_TRUE(back.fromEarlierGame());
  EXPECT_EQ(back.start.seed, -123456);
  EXPECT_EQ(back.frameCount(), SomeFrames().size());
  EXPECT_EQ(back.outcome.score, 4321);
  // Written again, it still says so.
  EXPECT_EQ(back.Encode(), Retrailed(bytes));
}

TEST(ReplayFile, ABadFileIsRefusedWholeWithWhy) {
  testing_support::ScratchFolder folder("alley-replay-file");
  ASSERT_FALSE(folder.path().empty());
  const Replay good = SomeReplay();
  const std::vector<uint8_t> file = good.Encode();
  const size_t frames = FramesAt(file, good);
  struct Case {
    const char* name;
    std::function<std::string(const std::string& dir)> make;  // the path to read
    const char* why;                                          // in the line
  };
  // A good file changed by `change`; with `retrail` its checksum is made to fit again.
  const auto bytes = [](std::function<void(std::vector<uint8_t>&)> change, bool retrail) {
    return [change, retrail](const std::string& dir) {
      std::vector<uint8_t> b = SomeReplay().Encode();
      change(b);
      if (retrail) b = Retrailed(b);
      return WriteBytes(dir + "/x.run", b);
    };
  };
  // The second frame's new time step: its head at frames + 1 (the first frame has no
  // events and keeps the start's), the float after it.
  const auto twoFrames = [](float secondDelta) {
    Replay r = SomeReplay();
    Replay small;
    small.start = r.start;
    small.AppendFrame(r.start.clock.firstFrameDelta, 720, 1280, {});
    small.AppendFrame(secondDelta, 720, 1280, {});
    return small;
  };
  const Replay small = twoFrames(0.05f);
  const size_t smallFrames = FramesAt(small.Encode(), small);
  const std::vector<Case> cases = {
      {"empty", bytes([](auto& b) { b.clear(); }, false), "it is not a replay file"},
      {"a save file", bytes([](auto& b) { std::memcpy(b.data(), "\x0c\0\0\0\x05\0\0\0", 8); }, false),
       "it is not a replay file"},
      {"a newer version", bytes([](auto& b) { b[8] = 3; }, true),
       "it is of version 3, and this game reads versions 1 and 2 only"},
      {"version 0", bytes([](auto& b) { b[8] = 0; }, true), "it is of version 0"},
      {"cut after its head", bytes([](auto& b) { b.resize(40); }, false), "cut short"},
      {"cut in its frames", bytes([frames](auto& b) { b.resize(frames + 10); }, false), "cut short"},
      {"one byte short", bytes([](auto& b) { b.pop_back(); }, false), "cut short"},
      {"a bit flipped in a frame", bytes([frames](auto& b) { b[frames + 3] ^= 0x10; }, false), "it is damaged"},
      {"a bit flipped in the score", bytes([](auto& b) { b[b.size() - 30] ^= 1; }, false), "it is damaged"},
      {"an event of no kind", bytes([frames](auto& b) { b[frames + 2] = 0x7f; }, true),
       "frame 1: an event of unknown kind 127"},
      {"a frame count that lies", bytes([frames](auto& b) { b[frames - 8] += 1; }, true),
       "the frames hold 5 frames, not the 6 counted"},
      {"a time step that is not a number",
       [small, smallFrames](const std::string& dir) {
         std::vector<uint8_t> b = small.Encode();
         EXPECT_EQ(b[smallFrames + 1], 0x20) << "the second frame's head says a time step follows";
         const float nan = std::nanf("");
         std::memcpy(&b[smallFrames + 2], &nan, 4);
         return WriteBytes(dir + "/x.run", Retrailed(b));
       },
       "a time step is not a finite number"},
      {"larger than a replay can be",
       bytes([](auto& b) { b.resize(Replay::k_MaxBytes + 1, 0); }, false), "more than the 4194304"},
      {"a folder",
       [](const std::string& dir) {
         std::filesystem::create_directories(dir + "/folder.run");
         return dir + "/folder.run";
       },
       "a folder, not a file"},
      {"missing", [](const std::string& dir) { return dir + "/nothing.run"; }, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make(folder.path());
    Replay out;
    out.outcome.score = 99;
    std::string line;
    EXPECT_FALSE(Replay::Read(path, out, line));
    EXPECT_EQ(line.rfind("The replay " + path + " cannot be used: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.why), std::string::npos) << line;
    EXPECT_EQ(out.outcome.score, 99) << "left as it was";
    std::filesystem::remove(folder.path() + "/x.run");
  }
}

TEST(ReplayFile, FramesStopGrowingAtTheSizeBoundAndTheFileStillReads) {
  Replay r;
  const std::string text(Replay::k_MaxTextBytes, 'x');
  // Text at the length limit, 200 times a frame, reaches the size bound in few frames. The 1000 in
  // the loop only keeps the test from running on if the bound fails.
  std::vector<InputEvent> events(200, InputEvent::Text(text));
  int appended = 0;
  while (r.AppendFrame(1 / 30.0f, 1080, 1920, events) && appended < 1000) ++appended;
  EXPECT_LT(appended, 1000) << "the bound stopped the frames";
  EXPECT_GT(appended, 0);
  // A refused frame is not counted and must leave no trace: the count equals the accepted calls,
  // and the decode below would fail on a half-written frame.
  EXPECT_EQ(r.frameCount(), static_cast<uint32_t>(appended));
  const std::vector<uint8_t> bytes = r.Encode();
  EXPECT_LE(bytes.size(), Replay::k_MaxBytes);
  Replay back;
  std::string why;
  EXPECT_TRUE(Replay::Decode(bytes, back, why)) << why;
  EXPECT_EQ(back.frameCount(), r.frameCount());
}

TEST(ReplayFile, WritingMakesTheFolderAndNeverReplacesWhatIsNotAFile) {
  testing_support::ScratchFolder folder("alley-replay-write");
  ASSERT_FALSE(folder.path().empty());
  const Replay r = SomeReplay();
  std::string why;
  // The replays folder does not exist yet, so this write has to create it.
  const std::string path = folder.path() + "/replays/last.run";
  ASSERT_TRUE(r.Write(path, why)) << why;
  Replay back;
  EXPECT_TRUE(Replay::Read(path, back, why)) << why;
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  const std::string taken = folder.path() + "/replays/best.run";
  // A folder now sits where the replay would go. The write must fail and leave it standing.
  std::filesystem::create_directories(taken);
  EXPECT_FALSE(r.Write(taken, why));
  EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
  EXPECT_TRUE(std::filesystem::is_directory(taken));
}

// A replay's place holding a link: followed to a file in the replays' folder (the link
// stays), refused for anything else, and nothing outside the folder is renamed, created or
// written (the link stays as it is).
TEST(ReplayFile, WritingFollowsALinkOnlyToAFileOfItsFolder) {
  testing_support::ScratchFolder folder("alley-replay-links");
  testing_support::OutsideTargets outside;
  ASSERT_FALSE(folder.path().empty());
  ASSERT_TRUE(outside.ok());
  const Replay r = SomeReplay();
  const std::string replays = folder.path() + "/replays";
  std::filesystem::create_directories(replays);
  const std::string path = replays + "/best.run";
  std::string why;

  std::filesystem::create_symlink("kept.run", path);
  ASSERT_TRUE(r.Write(path, why)) << why;
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  Replay back;
  EXPECT_TRUE(Replay::Read(replays + "/kept.run", back, why)) << why;

  for (const auto& t : outside.Targets("best.run")) {
    SCOPED_TRACE(t.what);
    std::filesystem::remove(path);
    std::filesystem::create_symlink(t.link, path);
    const std::string before = outside.Record();
    EXPECT_FALSE(r.Write(path, why));
    EXPECT_NE(why.find(path), std::string::npos) << why;
    EXPECT_EQ(std::filesystem::read_symlink(path), t.link);
    EXPECT_EQ(outside.Record(), before) << "something outside the replays' folder was touched";
  }
}
