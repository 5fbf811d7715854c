#pragma once
// The player's progress in the runner, and its file "save.bin" in the persistent data
// folder.
//
// Sections: constants and the singleton; the record's fields; saving and loading; the
// power-up stock and owned items; missions; high scores; the record encoding.
//
// The file is the record of Serialize followed by an integrity trailer (SaveTrailer):
// version 12 is written; versions 6 to 12 are read (newer ones up to 255 as 12), each field
// only from the version that introduced it, and fields a file does not carry keep their
// in-memory values. A file whose trailer does not match is damaged, and so is one with
// bytes after its record that are not one whole, matching trailer (a trailer cut short).
// A file that ends with its record (no trailer) reads as an older game's file did, with one
// rule: when a record with a trailer lies beside it (the backup, or a complete temporary
// file), it is suspect and that record is used instead. A file cut exactly where its
// trailer began looks like an older game's file, and only this rule catches it; an older
// game's file restored by hand beside the game's own backup is taken for one (it is kept
// as "save.bin.unverified-N", and alley-save resave gives it a trailer).
//
// A save replaces the file atomically and keeps the previous one as "save.bin.bak"
// (SaveFile); a link at "save.bin" to a file in the data folder is followed and its target
// replaced. Any other link (a loop, a link to a folder, a FIFO or a device, a link out of
// the folder) is never followed: start-up renames the link itself to "save.bin.link-N" and
// goes on as for a missing save. A file that cannot be used is never lost: it is kept
// aside as "save.bin.damaged-N" (or "save.bin.old-N" when older than version 6).
//
// Start-up (Read) looks for the newest good record: "save.bin"; when that is missing or
// unusable, a complete "save.bin.tmp" left by a save that was cut short (only with an
// intact trailer), then "save.bin.bak", then a complete "save.bin.bak.tmp". The record
// found is written back to "save.bin" without touching the file it came from, so at every
// moment of a recovery "save.bin" or the file it came from holds that record, whenever the
// process dies. When none of them is usable, a record that reads whole but whose trailer
// is missing or cut (of "save.bin", else of the backup) is taken as it stands rather than
// nothing; only when there is none either does a new save start. Leftover temporary files
// are removed once the record has been chosen.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "progress/ConsumableType.h"
#include "progress/HighscoreEntry.h"
#include "progress/MissionBase.h"
#include "progress/SaveFile.h"
#include "progress/SaveReadResult.h"
#include "progress/SaveWriter.h"

class SaveReader;
class RunView;

class PlayerData {
 public:
  static constexpr int32_t s_Version = 12;              // written at the head of every save
  static constexpr int32_t k_OldestReadableVersion = 6;
  // Versions from 1 to 5 are old files; a version of 0 or less, or above this, was never
  // written by any release (it would take 243 more format changes): damage, not age.
  static constexpr int32_t k_NewestPlausibleVersion = 255;
  static constexpr size_t k_MaxHighscores = 10;
  static constexpr size_t k_MinMissions = 2;
  static constexpr float k_UnsetVolume = std::numeric_limits<float>::lowest();

  // The singleton of the current engine; null before the first Create (and without an
  // engine: tools and tests may read and save a record of their own without one).
  static PlayerData* instance();
  // Creates the singleton on the first call, then reads "save.bin" or writes a new one, and
  // tops the missions up to two. Later calls re-read the file into the same object. (The
  // runner brings the record up through RegistryLoader, which also loads the registries.)
  static void Create();
  // Resets the progress of the singleton to a new game and saves it. High scores, the last
  // typed name, the flags and the volumes are kept.
  static void NewSave();
  // Tests and tools: forgets the singleton so the next Create builds a new one.
  static void DestroyInstance();

  // ---- a stand-in record, for runs that are not the player's (a replay being watched, the
  // title's demo run) ----
  // While it is up the record may change freely and nothing reaches a file: Save writes
  // nothing and reports success, and Create, Read and NewSave keep to memory. Begin keeps a
  // copy of the record (making a new player's record, without reading any file, when there
  // is none yet); End puts that copy back, or forgets the singleton it made, so that the
  // next Create reads the save as usual. Begin while one is up, or End without one, does
  // nothing.
  static void BeginStandIn();
  static void EndStandIn();
  static bool standIn();

  // A record with the defaults of a new player (not the singleton: tools and tests make
  // their own).
  PlayerData();
  PlayerData(const PlayerData&) = delete;
  PlayerData& operator=(const PlayerData&) = delete;

  // ---- the record ----
  std::string saveFile;  // full path of the save file; set by Create
  int32_t coins = 0;     // fishbones
  int32_t premium = 0;
  // Owned power-ups by kind; a kind whose count falls to 0 is removed. Saved in key order.
  std::map<ConsumableType, int32_t> consumables;
  std::vector<std::string> characters;  // owned character names
  int32_t usedCharacter = 0;            // index into characters
  int32_t usedAccessory = -1;           // of the used character; -1 none; never saved
  std::vector<std::string> characterAccessories;  // "character:accessory" keys
  std::vector<std::string> themes;                // owned theme names
  int32_t usedTheme = 0;                          // index into themes
  std::vector<HighscoreEntry> highscores;         // best first, at most 10 after InsertScore
  std::vector<std::unique_ptr<MissionBase>> missions;  // never null entries
  std::string previousName = "Alley Tom";
  bool licenceAccepted = false;
  bool tutorialDone = false;
  // Mixer levels in decibels; k_UnsetVolume until the music player first captures them.
  float masterVolume = k_UnsetVolume;
  float musicVolume = k_UnsetVolume;
  float masterSFXVolume = k_UnsetVolume;
  int32_t ftueLevel = 0;  // 0 never started, 1 title start pressed, 2 a real run began
  int32_t rank = 0;

  // ---- saving and loading ----
  // Writes the whole record to saveFile. A failure is an error line, the previous file stays
  // as it was, false comes back, and lastSave() says why.
  bool Save();
  // Loads the newest good record from saveFile or the files beside it, or starts a new save
  // (see the file's head).
  void Read();

  // What became of the last Save. `failures` counts the failed saves of this record so far,
  // so that a notice can tell a new failure from one it has already shown.
  struct SaveOutcome {
    bool ok = true;       // true until a save fails, and again after one succeeds
    std::string message;  // the whole story, for the log and the tools
    std::string reason;   // the system's reason alone ("No space left on device")
    uint32_t failures = 0;
  };
  const SaveOutcome& lastSave() const { return m_LastSave; }

  // ---- power-ups and owned items ----
  void Consume(ConsumableType type);  // takes one if held, then saves; else nothing
  void Add(ConsumableType type);      // adds one and saves
  // Append without a duplicate check and without saving: the caller saves.
  void AddCharacter(const std::string& name);
  void AddTheme(const std::string& theme);
  void AddAccessory(const std::string& name);

  // ---- missions ----
  void CheckMissionsCount();  // adds missions while fewer than two
  void AddMission();          // a random kind with a random target
  void StartRunMissions(const RunView& run);  // RunStart on every mission, in list order
  void UpdateMissions(const RunView& run);    // Update on every mission, in list order
  bool AnyMissionComplete() const;
  // Pays the mission's reward, removes (and destroys) it, tops the list up and saves. A
  // mission that is not in the list is refused with a warning and pays nothing.
  void ClaimMission(MissionBase* mission);

  // ---- high scores ----
  // Where `score` would enter the table (binary search over the descending order; an equal
  // score lands ahead of the equal entry it meets).
  int GetScorePlace(int score) const;
  // Inserts at GetScorePlace and keeps at most 10 entries.
  void InsertScore(int score, std::string name);

  // ---- the record encoding (no file involved) ----
  void Serialize(SaveWriter& writer) const;
  // Reads a record into this object under the version rules. On anything but Loaded the
  // object is left part-filled and must be thrown away: Read reads into a scratch record.
  // Repairs made on loading are listed in the result's warnings: a power-up kind listed
  // twice keeps its last count, a count of zero or less drops the kind, a mission of an
  // unknown kind is skipped, an empty character or theme list gets the default entry, and
  // a selected index outside its list becomes 0.
  SaveReadResult Deserialize(SaveReader& reader);
  // Deserialize for a whole file's bytes: checks the integrity trailer (a mismatch is
  // damage), then reads the record in front of it. Without a trailer, bytes after the
  // record are damage (recordRead then tells that the record itself read whole).
  SaveReadResult DeserializeFile(std::span<const uint8_t> file);

 private:
  void ResetProgress();  // the reset of NewSave, without saving
  void StartNewSave();   // ResetProgress, then Save
  bool SaveRecord(SaveFile::Backup backup);
  void SaveFailed(std::string message, std::string reason);
  // What start-up found at the place of "save.bin" when it cannot simply be loaded.
  enum class Trouble {
    Missing,
    NotAFile,    // a folder, a FIFO, a device at the save's place
    Link,        // a link Resolve refuses (`path` is the link itself)
    TooOld,      // a version from 1 to 5
    Damaged,
    Unverified,  // a record without a trailer beside a record with one
  };
  // Read when "save.bin" cannot be loaded (`found` says why). `readable`, when not null,
  // holds the record of "save.bin" read whole (only its trailer was missing or cut), taken
  // when nothing else can be used.
  void Recover(const std::string& path, Trouble trouble, const SaveReadResult& found, PlayerData* readable);
  // Whether one of the files start-up falls back on holds a record with an intact trailer.
  bool VerifiedRecordBeside(const std::string& path) const;
  void TidyTemporaryFiles(const std::string& path, const std::string& spare);
  void CopySettingsFrom(const PlayerData& other);  // the fields older files do not carry
  void TakeRecordFrom(PlayerData& other);          // every saved field
  // Reads the file at `path` into a scratch record; the result says what happened.
  SaveReadResult ReadFileInto(const std::string& path, PlayerData& scratch) const;

  // The singleton and the stand-in's keeping, owned by the engine.
  struct Singleton;
  static Singleton& Held();
  static const Singleton* FindHeld();  // null without an engine or before the first use
  SaveWriter m_Writer;    // reused by every Save
  std::string m_SavePath;  // saveFile with its links followed; reused by every Save
  // Skip while the file at saveFile is not a good save (damaged, or too old), so that it
  // never replaces a good backup; back to Keep after the next successful save.
  SaveFile::Backup m_NextBackup = SaveFile::Backup::Keep;
  SaveOutcome m_LastSave;
};
