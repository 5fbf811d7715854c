#pragma once
// A recorded run: everything that makes it play again the same (the track seed, the
// loadout and the save's values the run reads, the screen, the engine's clock and input as
// the run began, then each frame's time step and the input events fed before it) and what
// it came to (score, distance, pickups). Kept beside the save as "replays/last.run" (the
// last run) and "replays/best.run" (the best-scoring run that reached the result screen).
//
// Sections: constants; the parts of a replay; recording frames; reading frames back; the
// file.
//
// The file (little-endian):
//   magic     8 bytes "ALLEYRUN"
//   version   uint16, 2 (1 is read too: the same bytes, from an earlier game, whose run could
//             begin with a slide the run before it left under way; a replay, which begins
//             as a new scene does, may then go its own way, and says where the file is from)
//   the start: flags (uint8), seed, what the last run left the track, loadout, premium
//              owned, screen size, the engine clock
//              (game, unscaled, fixed and real time, the fixed-step remainder, the time
//              scale, the first frame's time step) and the input state (InputSnapshot)
//   frames:   their count (uint32), the length of their bytes (uint32), the bytes
//   outcome:  score, distance, fishbones, premium, lives left, frames run
//   trailer:  12 bytes, as the save's (SaveTrailer): a mark, the length, a CRC-32
// One frame: a head byte (bits 0-4 the number of events, 31 meaning a count follows as a
// LEB128 number; bit 5 a new time step follows as a float; bit 6 a new screen size follows
// as two int32; bit 7 clear), then the events, each a kind byte and its values.
//
// Reading checks everything before anything is used: the magic, the version (an unknown
// one is refused: it may mean anything), the trailer, the size (at most k_MaxBytes), every
// count, length, kind, key and finite number, and that the frames hold exactly what their
// count says. A replay that fails is refused whole with one line saying why.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "progress/ConsumableType.h"

class Replay {
 public:
  // ---- constants ----
  static constexpr uint16_t k_Version = 2;         // written
  static constexpr uint16_t k_OldestVersion = 1;   // read from this one on
  static constexpr size_t k_MaxBytes = 4u << 20;  // hours of play; more is refused
  static constexpr size_t k_MaxNameBytes = 128;   // a character, theme or axis name
  static constexpr size_t k_MaxTextBytes = 256;   // text typed in one frame
  static constexpr size_t k_MaxEventsPerFrame = 4096;
  static constexpr const char* k_Folder = "replays";
  static constexpr const char* k_LastName = "last.run";
  static constexpr const char* k_BestName = "best.run";

  // ---- the parts of a replay ----
  // The run modifier the run was made with.
  enum class ModifierKind : uint8_t { Plain, LimitedLength, Seeded, SingleLife };
  static constexpr uint8_t k_ModifierKinds = 4;

  struct Loadout {
    std::string character;  // the character's name
    int32_t accessory = -1;  // index into the character's accessories; -1 none
    std::string theme;       // the theme's name (ignored by a tutorial run)
    ConsumableType powerup = ConsumableType::NONE;  // carried into the run
    ModifierKind modifier = ModifierKind::Plain;
    float modifierValue = 0;  // metres of a limited-length run, the week of a seeded one
    bool tutorial = false;    // a tutorial run (the tutorial not yet done)
    int32_t premium = 0;      // premium owned as the run began (a second chance costs 3)
  };

  // The engine as the run's first frame (the frame after the one it was begun in) starts:
  // the clock before it moves, and that frame's time step.
  struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0, accumulator = 0;
    float timeScale = 1;
    float firstFrameDelta = 0;
  };

  struct Start {
    int32_t seed = 0;
    bool invincible = false;  // the track's debug switch (obstacles are run through)
    // What the last run left the track: seconds since a power-up and since a premium item
    // were placed, and the index of the last segment template chosen.
    float powerupTimer = 0, premiumTimer = 0;
    int32_t previousSegment = -1;
    Loadout loadout;
    int32_t screenWidth = 1080, screenHeight = 1920;
    Clock clock;
    engine::InputSnapshot input;  // the input before the first frame
  };

  struct Outcome {
    int32_t score = 0;
    float distance = 0;  // world units
    int32_t coins = 0;   // fishbones picked up
    int32_t premium = 0;
    int32_t lives = 0;   // left at the end
  };

  Start start;
  Outcome outcome;
  // The version of the file this was read from (k_Version for a run recorded now), and the
  // one Encode writes.
  uint16_t version = k_Version;
  // Made by an earlier game (version 1), whose runs could begin with what the run before
  // them left: such a replay may go its own way without anything being wrong now.
  bool fromEarlierGame() const { return version < 2; }
  // The run reached the result screen (the lives ran out and no second chance was taken),
  // rather than being quit, cut short by a challenge's own end or left running.
  bool finished = false;

  // ---- recording frames ----
  // Appends a frame: its time step, the screen it was played on and the events fed before
  // it. False (nothing appended) once the frames would pass the size bound.
  bool AppendFrame(float deltaTime, int32_t screenWidth, int32_t screenHeight,
                   std::span<const engine::InputEvent> events);
  // Keeps room for `bytes` of frames, so that recording allocates nothing for that long.
  void Reserve(size_t bytes) { m_Frames.reserve(bytes); }
  uint32_t frameCount() const { return m_FrameCount; }
  size_t frameBytes() const { return m_Frames.size(); }
  // Seconds of game frames, the first one included.
  double duration() const { return m_Duration; }

  // ---- reading frames back ----
  // Walks the frames in order. The events' texts point into the replay: valid while it lives
  // and is not appended to.
  class Cursor {
   public:
    explicit Cursor(const Replay& replay);
    // The next frame into the out-values (`events` cleared first and reused); false after
    // the last one.
    bool Next(float& deltaTime, int32_t& screenWidth, int32_t& screenHeight, std::vector<engine::InputEvent>& events);
    uint32_t index() const { return m_Index; }  // frames read so far

   private:
    const Replay& m_Replay;
    size_t m_Pos = 0;
    uint32_t m_Index = 0;
    float m_Delta;
    int32_t m_Width, m_Height;
  };

  // ---- the file ----
  std::vector<uint8_t> Encode() const;
  // Reads a whole file's bytes into `out` (replaced); false with `error` saying why.
  static bool Decode(std::span<const uint8_t> bytes, Replay& out, std::string& error);
  // Reads the file at `path`; false with a line for the log ("The replay PATH cannot be
  // used: ...") in `error`, and `out` left as it was.
  static bool Read(const std::string& path, Replay& out, std::string& error);
  // Writes crash-safely (AtomicFile, as the save writes, without a backup), making the
  // folder when needed; false with `error` saying why, and any file at `path` left as it was.
  bool Write(const std::string& path, std::string& error) const;
  // "<data folder>/replays/<name>".
  static std::string PathOf(const char* name);

 private:
  friend class Cursor;
  std::vector<uint8_t> m_Frames;
  uint32_t m_FrameCount = 0;
  double m_Duration = 0;
  // The last time step and screen written, so a frame carries only what changed.
  float m_LastDelta = 0;
  int32_t m_LastWidth = 0, m_LastHeight = 0;
  bool m_Begun = false;
};
