#include "progress/PlayerData.h"

#include <array>

// Sections: the singleton and start-up, saving and loading, power-ups and owned items,
// missions, high scores, the record encoding.

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "progress/SaveFile.h"
#include "progress/SaveReader.h"
#include "progress/SaveTrailer.h"

using engine::Debug;

namespace {
const char* const kDefaultCharacter = "Alley Tom";
const char* const kDefaultTheme = "Day";
}  // namespace

// ---- the singleton and start-up ----

// The singleton and the stand-in of one engine (an engine system: a new engine has no record
// until Create, and no stand-in).
struct PlayerData::Singleton final : engine::EngineSystem {
  std::unique_ptr<PlayerData> instance;
  bool standIn = false;
  bool standInMadeInstance = false;
  std::vector<uint8_t> standInRecord;  // the record as Begin found it (no trailer)
  int32_t standInAccessory = -1;       // usedAccessory, which the record does not hold
};

PlayerData::Singleton& PlayerData::Held() { return engine::Engine::current().System<Singleton>(); }

const PlayerData::Singleton* PlayerData::FindHeld() {
  const engine::Engine* e = engine::Engine::currentOrNull();
  return e ? e->FindSystem<Singleton>() : nullptr;
}

PlayerData* PlayerData::instance() {
  const Singleton* held = FindHeld();
  return held ? held->instance.get() : nullptr;
}

bool PlayerData::standIn() {
  const Singleton* held = FindHeld();
  return held && held->standIn;
}

PlayerData::PlayerData() = default;

void PlayerData::Create() {
  Singleton& held = Held();
  if (!held.instance) held.instance = std::make_unique<PlayerData>();
  PlayerData& self = *held.instance;
  self.saveFile = engine::Application::persistentDataPath() + "/save.bin";
  self.Read();  // a first start when nothing usable is found
  self.CheckMissionsCount();
}

void PlayerData::NewSave() {
  PlayerData* self = instance();
  if (!self) {
    Debug::LogError("PlayerData.NewSave: there is no player data yet (Create has not run).");
    return;
  }
  self->StartNewSave();
}

void PlayerData::DestroyInstance() {
  Singleton& held = Held();
  held.instance.reset();
  held.standIn = false;
}

void PlayerData::BeginStandIn() {
  Singleton& held = Held();
  if (held.standIn) return;
  held.standIn = true;
  held.standInMadeInstance = !held.instance;
  if (held.standInMadeInstance) {
    held.instance = std::make_unique<PlayerData>();
    held.instance->ResetProgress();
    return;
  }
  PlayerData& self = *held.instance;
  self.m_Writer.Clear();
  self.Serialize(self.m_Writer);
  held.standInRecord = self.m_Writer.bytes();
  held.standInAccessory = self.usedAccessory;
}

void PlayerData::EndStandIn() {
  Singleton& held = Held();
  if (!held.standIn) return;
  held.standIn = false;
  if (held.standInMadeInstance || !held.instance) {
    held.instance.reset();
    return;
  }
  PlayerData scratch;
  SaveReader reader(held.standInRecord);
  const SaveReadResult r = scratch.Deserialize(reader);
  if (!r.ok()) {
    // Written by this very program a moment ago: cannot happen short of memory damage.
    Debug::LogError("The player's record could not be put back after a run that was not theirs: " + r.error +
                    ". It is read from the save again.");
    held.instance->Read();
    return;
  }
  held.instance->TakeRecordFrom(scratch);
  held.instance->usedAccessory = held.standInAccessory;
}

// High scores, volumes, the last name and the licence and tutorial flags are left alone, so they
// outlast a new game. The missions are cleared first, so the final call draws a full new set.
void PlayerData::ResetProgress() {
  characters.clear();
  themes.clear();
  missions.clear();
  characterAccessories.clear();
  consumables.clear();
  usedCharacter = 0;
  usedTheme = 0;
  usedAccessory = -1;
  coins = 0;
  premium = 0;
  characters.push_back(kDefaultCharacter);
  themes.push_back(kDefaultTheme);
  ftueLevel = 0;
  rank = 0;
  CheckMissionsCount();
}

void PlayerData::StartNewSave() {
  ResetProgress();
  Save();
}

// ---- saving and loading ----

bool PlayerData::Save() {
  if (standIn()) return true;  // not the player's run: nothing is kept
  return SaveRecord(m_NextBackup);
}

// Records the failure for m_LastSave. The message is logged before it is moved from, and a later
// successful save clears the texts but leaves the failure count.
void PlayerData::SaveFailed(std::string message, std::string reason) {
  Debug::LogError("Could not save the progress: " + message + ". The previous save is kept.");
  m_LastSave.ok = false;
  m_LastSave.message = std::move(message);
  m_LastSave.reason = std::move(reason);
  ++m_LastSave.failures;
}

bool PlayerData::SaveRecord(SaveFile::Backup backup) {
  if (saveFile.empty()) {
    SaveFailed("no save file is set (Create has not run)", "no save file is set");
    return false;
  }
  std::string why;
  if (!SaveFile::Resolve(saveFile, m_SavePath, why)) {
    SaveFailed(why, "the save file is a link the game does not follow");
    return false;
  }
  m_Writer.Clear();
  Serialize(m_Writer);
  SaveTrailer::Append(m_Writer);
  SaveFile::Error error;
  if (!SaveFile::WriteAtomic(m_SavePath, m_Writer.bytes(), error, backup)) {
    SaveFailed(std::move(error.message), std::move(error.reason));
    return false;
  }
  m_NextBackup = SaveFile::Backup::Keep;
  m_LastSave.ok = true;
  m_LastSave.message.clear();
  m_LastSave.reason.clear();
  return true;
}

// Decodes one file into scratch and leaves this object's record alone. A file that cannot be read
// is reported as Damaged, like one that cannot be decoded.
SaveReadResult PlayerData::ReadFileInto(const std::string& path, PlayerData& scratch) const {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!SaveFile::ReadAll(path, bytes, error)) {
    SaveReadResult r;
    r.status = SaveReadResult::Status::Damaged;
    r.error = error;
    return r;
  }
  // Older files lack the later settings, and Deserialize leaves fields it does not read untouched.
  // A version 8 file, for example, sets the name and licence flag while the volumes keep this
  // object's current values.
  scratch.CopySettingsFrom(*this);
  return scratch.DeserializeFile(bytes);
}

void PlayerData::Read() {
  if (standIn()) return;  // the stand-in record stays as it is; no file is touched
  std::string why;
  if (!SaveFile::Resolve(saveFile, m_SavePath, why)) {
    // A link the game does not follow: the link itself goes aside, the backup beside it serves.
    SaveReadResult refused;
    refused.error = why;
    Recover(saveFile, Trouble::Link, refused, nullptr);
    return;
  }
  const std::string path = m_SavePath;  // a copy: the saves below reuse m_SavePath
  SaveReadResult found;
  switch (SaveFile::Look(path)) {
    case SaveFile::Entry::None: Recover(path, Trouble::Missing, found, nullptr); return;
    case SaveFile::Entry::Other:
      found.error = "it is not a regular file";
      Recover(path, Trouble::NotAFile, found, nullptr);
      return;
    case SaveFile::Entry::File: break;
  }
  PlayerData scratch;
  found = ReadFileInto(path, scratch);
  if (found.ok() && !found.verified && VerifiedRecordBeside(path)) {
    // A record without its trailer beside one with a trailer: the game has written this
    // file with a trailer before, so it was most likely cut exactly where the trailer began.
    found.status = SaveReadResult::Status::Damaged;
    found.error = "it has no integrity trailer, while a record beside it has one (its trailer may have been cut off)";
    Recover(path, Trouble::Unverified, found, &scratch);
    return;
  }
  if (!found.ok()) {
    const bool tooOld = found.status == SaveReadResult::Status::TooOld;
    Recover(path, tooOld ? Trouble::TooOld : Trouble::Damaged, found, found.recordRead ? &scratch : nullptr);
    return;
  }
  for (const std::string& w : found.warnings)
    Debug::LogWarning("The save " + path + " was repaired on loading: " + w + ".");
  TakeRecordFrom(scratch);
  m_NextBackup = SaveFile::Backup::Keep;
  TidyTemporaryFiles(path, "");
}

namespace {

// The files start-up falls back on, in the order it prefers them.
struct Candidate {
  std::string path;
  const char* what;
  bool onlyComplete;  // a temporary file counts only with an intact trailer
};

std::array<Candidate, 3> CandidatesBeside(const std::string& path) {
  return {{
      {SaveFile::TempPath(path), "the save that was being written", true},
      {SaveFile::BackupPath(path), "the backup", false},
      {SaveFile::BackupTempPath(path), "the backup that was being made", true},
  }};
}

}  // namespace

bool PlayerData::VerifiedRecordBeside(const std::string& path) const {
  for (const Candidate& c : CandidatesBeside(path)) {
    if (SaveFile::Look(c.path) != SaveFile::Entry::File) continue;
    PlayerData scratch;
    const SaveReadResult r = ReadFileInto(c.path, scratch);
    if (r.ok() && r.verified) return true;
  }
  return false;
}

// The save at `path` is missing, or unusable as `found` says. Every step leaves the newest
// good record in place until it is at `path`: the unusable file is only given a second
// name (it stays where it is until a good record replaces it), the record found is written
// from memory (or, for a complete temporary file, renamed) over `path`, and the file it came
// from is not touched until then.
void PlayerData::Recover(const std::string& path, Trouble trouble, const SaveReadResult& found,
                         PlayerData* readable) {
  const bool present = trouble != Trouble::Missing;
  if (present) {
    std::string kept, why;
    const char* tag = trouble == Trouble::TooOld       ? "old"
                      : trouble == Trouble::Link       ? "link"
                      : trouble == Trouble::Unverified ? "unverified"
                                                       : "damaged";
    // Something that is not a file must go before a file can take its place; a link is
    // renamed itself, its target never touched.
    const bool move = trouble == Trouble::NotAFile || trouble == Trouble::Link;
    const bool keptAside = move ? SaveFile::MoveAside(path, tag, kept, why) : SaveFile::KeepAside(path, tag, kept, why);
    const std::string where = keptAside ? "It is kept as " + kept + "."
                                        : "It could not be kept aside (" + why + ").";
    switch (trouble) {
      case Trouble::TooOld:
        Debug::LogWarning("The save " + path + " has version " + std::to_string(found.version) +
                          ", older than version " + std::to_string(k_OldestReadableVersion) +
                          ", the oldest this game reads. " + where);
        break;
      case Trouble::Link:
      case Trouble::Unverified:
        Debug::LogWarning("The save " + path + " is not used: " + found.error + ". " + where);
        break;
      default: Debug::LogWarning("The save " + path + " is damaged: " + found.error + ". " + where); break;
    }
    m_NextBackup = SaveFile::Backup::Skip;  // what is there now must never become the backup
  }

  // Beside a record that was suspect only for its missing trailer, nothing without one
  // replaces it.
  const bool onlyVerified = trouble == Trouble::Unverified;
  const std::array<Candidate, 3> candidates = CandidatesBeside(path);
  const Candidate* chosen = nullptr;
  std::unique_ptr<PlayerData> salvaged;  // a backup read whole but with its trailer cut
  std::string salvagedFrom = readable ? path : "";
  bool troubled = present;  // something was wrong, not merely a first start
  for (const Candidate& c : candidates) {
    if (SaveFile::Look(c.path) != SaveFile::Entry::File) continue;
    auto scratch = std::make_unique<PlayerData>();
    SaveReadResult r = ReadFileInto(c.path, *scratch);
    if (r.ok() && (r.verified || (!c.onlyComplete && !onlyVerified))) {
      for (const std::string& w : r.warnings)
        Debug::LogWarning("The file " + c.path + " was repaired on loading: " + w + ".");
      TakeRecordFrom(*scratch);
      chosen = &c;
      break;
    }
    // An unfinished temporary file is tidied below; a good backup without a trailer stays.
    if (c.onlyComplete || r.ok()) continue;
    // A backup whose record may still be taken stays where start-up finds it until that
    // record is in save.bin (it only gets a second name); any other goes aside.
    const bool mayTake = !readable && !salvaged && r.recordRead;
    if (mayTake) {
      salvaged = std::move(scratch);
      salvagedFrom = c.path;
    }
    std::string kept, why;
    const bool aside = mayTake ? SaveFile::KeepAside(c.path, "damaged", kept, why)
                               : SaveFile::MoveAside(c.path, "damaged", kept, why);
    troubled = true;
    Debug::LogWarning("The backup " + c.path + " cannot be used: " + r.error + ". " +
                      (aside ? "It is kept as " + kept + "." : "It could not be kept aside (" + why + ")."));
  }

  std::string spare;  // a temporary file that must survive the tidy
  if (!chosen) {
    if (PlayerData* last = readable ? readable : salvaged.get()) {
      Debug::LogWarning("No other record can be used: the record of " + salvagedFrom +
                        " is loaded as it stands, without its integrity trailer.");
      TakeRecordFrom(*last);
    } else {
      if (troubled) Debug::LogWarning("A new save is started.");
      ResetProgress();
    }
    SaveRecord(SaveFile::Backup::Skip);
  } else {
    Debug::LogWarning(std::string(present ? "" : "The save " + path + " is missing. ") +
                      "Loaded " + chosen->what + ", " + chosen->path + ".");
    if (chosen == &candidates[0]) {
      // Renamed, not rewritten: rewriting would first replace the only copy of this record.
      std::string why;
      if (SaveFile::Promote(chosen->path, path, why)) {
        m_NextBackup = SaveFile::Backup::Keep;
      } else {
        Debug::LogWarning("It could not be put in place (" + why + "); the next save will.");
        spare = chosen->path;
      }
    } else {
      // Written back at once: the next start must find a good save.bin, not begin a new
      // game that a later save would turn into the backup.
      SaveRecord(SaveFile::Backup::Skip);
    }
  }
  TidyTemporaryFiles(path, spare);
}

// Removes both kinds of leftover temporary file except the one named by spare. A failure is only
// logged, since the record in use does not depend on it.
void PlayerData::TidyTemporaryFiles(const std::string& path, const std::string& spare) {
  for (const std::string& t : {SaveFile::TempPath(path), SaveFile::BackupTempPath(path)}) {
    if (t == spare || SaveFile::Look(t) == SaveFile::Entry::None) continue;
    std::string why;
    if (!SaveFile::Tidy(t, why)) Debug::LogWarning("A leftover file stays: " + why + ".");
  }
}

// Covers the fields that Deserialize reads only from certain versions on. ReadFileInto relies on
// this to fill in what an old file lacks, so a new field with a version test belongs here too.
void PlayerData::CopySettingsFrom(const PlayerData& o) {
  previousName = o.previousName;
  licenceAccepted = o.licenceAccepted;
  masterVolume = o.masterVolume;
  musicVolume = o.musicVolume;
  masterSFXVolume = o.masterSFXVolume;
  ftueLevel = o.ftueLevel;
  rank = o.rank;
  tutorialDone = o.tutorialDone;
}

// Moves the lists out of o, which is spent afterwards, and destroys the missions held until now,
// so pointers to them go stale. The save path, backup choice, last save result and usedAccessory
// stay as they are here.
void PlayerData::TakeRecordFrom(PlayerData& o) {
  coins = o.coins;
  premium = o.premium;
  consumables = std::move(o.consumables);
  characters = std::move(o.characters);
  usedCharacter = o.usedCharacter;
  characterAccessories = std::move(o.characterAccessories);
  themes = std::move(o.themes);
  usedTheme = o.usedTheme;
  highscores = std::move(o.highscores);
  missions = std::move(o.missions);
  CopySettingsFrom(o);
}

// ---- power-ups and owned items ----

void PlayerData::Consume(ConsumableType type) {
  auto it = consumables.find(type);
  if (it == consumables.end()) return;
  // The last unit removes the entry instead of leaving a 0, in line with Deserialize, which drops
  // counts of 0 or less. With none owned, nothing changes and nothing is saved.
  if (--it->second <= 0) consumables.erase(it);
  Save();
}

void PlayerData::Add(ConsumableType type) {
  // A kind not owned yet starts from 0 in the map and so becomes 1.
  consumables[type] += 1;
  Save();
}

// These three change the record in memory only; it reaches the disk with the next Save. Duplicates
// are not checked.
void PlayerData::AddCharacter(const std::string& name) { characters.push_back(name); }
void PlayerData::AddTheme(const std::string& theme) { themes.push_back(theme); }
void PlayerData::AddAccessory(const std::string& name) { characterAccessories.push_back(name); }

// ---- missions ----

void PlayerData::CheckMissionsCount() {
  while (missions.size() < k_MinMissions) AddMission();
}

void PlayerData::AddMission() {
  // MAX itself is not drawn, so the kind is 0 to 4 and the factory result below is not null. The
  // same kind may be open more than once.
  const int32_t kind =
      engine::Random::Range(0, static_cast<int32_t>(MissionBase::MissionType::MAX));
  auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionBase::MissionType>(kind));
  // Without this the mission would keep a target and reward of 0.
  mission->Created();
  missions.push_back(std::move(mission));
}

void PlayerData::StartRunMissions(const RunView& run) {
  for (size_t i = 0; i < missions.size(); ++i) missions[i]->RunStart(run);
}

void PlayerData::UpdateMissions(const RunView& run) {
  for (size_t i = 0; i < missions.size(); ++i) missions[i]->Update(run);
}

bool PlayerData::AnyMissionComplete() const {
  for (const auto& m : missions)
    if (m->isComplete()) return true;
  return false;
}

// Finds the mission by address and never dereferences the argument itself. Completion is not
// tested here, so the caller must ask isComplete first.
void PlayerData::ClaimMission(MissionBase* mission) {
  for (auto it = missions.begin(); it != missions.end(); ++it) {
    if (it->get() != mission) continue;
    // Must come before the erase, which destroys the mission and its reward with it.
    premium += mission->reward;
    missions.erase(it);  // destroys the mission
    CheckMissionsCount();
    Save();
    return;
  }
  Debug::LogWarning("A mission that is not open was claimed; nothing is paid.");
}

// ---- high scores ----

int PlayerData::GetScorePlace(int score) const {
  // Binary search that needs the table in descending order. With 90, 70, 50 and a score of 60, the
  // middle 70 is higher, so lo becomes 2; then 50 is lower, so hi becomes 1 and the place is 2. On
  // equal scores it returns whichever match it meets first.
  const HighscoreEntry probe{"", score};
  int lo = 0, hi = static_cast<int>(highscores.size()) - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int cmp = highscores[static_cast<size_t>(mid)].CompareTo(probe);
    if (cmp == 0) return mid;
    if (cmp < 0)  // the entry's score is higher: the probe goes after it
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return lo;
}

void PlayerData::InsertScore(int score, std::string name) {
  // A score equal to an existing one goes in before the entry found. In a full table a score below
  // all others is placed last and trimmed off again. Nothing is saved here.
  const int place = GetScorePlace(score);
  highscores.insert(highscores.begin() + place, HighscoreEntry{std::move(name), score});
  while (highscores.size() > k_MaxHighscores) highscores.pop_back();
}

// ---- the record encoding ----

void PlayerData::Serialize(SaveWriter& w) const {
  // The order of these writes is the file format and must match the reads in Deserialize. Each
  // list is preceded by its count.
  w.WriteInt32(s_Version);
  w.WriteInt32(coins);
  w.WriteInt32(static_cast<int32_t>(consumables.size()));
  for (const auto& [type, count] : consumables) {
    w.WriteInt32(static_cast<int32_t>(type));
    w.WriteInt32(count);
  }
  w.WriteInt32(static_cast<int32_t>(characters.size()));
  for (const std::string& c : characters) w.WriteString(c);
  w.WriteInt32(usedCharacter);
  w.WriteInt32(static_cast<int32_t>(characterAccessories.size()));
  for (const std::string& a : characterAccessories) w.WriteString(a);
  w.WriteInt32(static_cast<int32_t>(themes.size()));
  for (const std::string& t : themes) w.WriteString(t);
  w.WriteInt32(usedTheme);
  w.WriteInt32(premium);
  w.WriteInt32(static_cast<int32_t>(highscores.size()));
  for (const HighscoreEntry& h : highscores) {
    w.WriteString(h.name);
    w.WriteInt32(h.score);
  }
  w.WriteInt32(static_cast<int32_t>(missions.size()));
  for (const auto& m : missions) {
    // The kind goes before the mission's record because the reader needs it to choose the class
    // that decodes the rest.
    w.WriteInt32(static_cast<int32_t>(m->GetMissionType()));
    m->Serialize(w);
  }
  w.WriteString(previousName);
  w.WriteBool(licenceAccepted);
  w.WriteFloat(masterVolume);
  w.WriteFloat(musicVolume);
  w.WriteFloat(masterSFXVolume);
  w.WriteInt32(ftueLevel);
  w.WriteInt32(rank);
  w.WriteBool(tutorialDone);
}

namespace {

// Takes the result so far by value, so the version and warnings already gathered stay in the
// failure report.
SaveReadResult Damaged(SaveReadResult r, const SaveReader& reader, const char* field) {
  r.status = SaveReadResult::Status::Damaged;
  r.error = std::string("reading ") + field + ": " + reader.error();
  return r;
}

// The character-name migration of files up to version 10.
std::string RenameRacoon(std::string name) {
  static const std::string from = "Racoon", to = "Raccoon";
  for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at)) {
    name.replace(at, from.size(), to);
    // Continues after the inserted text, so no part of it is searched again. A name already
    // spelled "Raccoon" does not contain "Racoon" and stays unchanged.
    at += to.size();
  }
  return name;
}

// A list of strings, each at least its one length byte long.
bool ReadStrings(SaveReader& r, std::vector<std::string>& out, const char* what) {
  int32_t n = 0;
  if (!r.ReadCount(n, 1, what)) return false;
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    std::string s;
    if (!r.ReadString(s)) return false;
    out.push_back(std::move(s));
  }
  return true;
}

}  // namespace

SaveReadResult PlayerData::DeserializeFile(std::span<const uint8_t> file) {
  std::span<const uint8_t> record;
  std::string why;
  if (SaveTrailer::Check(file, record, why) == SaveTrailer::Verdict::Damaged) {
    SaveReadResult r;
    r.status = SaveReadResult::Status::Damaged;
    r.error = why;
    return r;
  }
  SaveReader reader(record);
  SaveReadResult r = Deserialize(reader);
  r.verified = record.size() != file.size();
  if (r.ok() && !r.verified && reader.remaining() > 0) {
    // Without a trailer the record must end the file: bytes after it that are not one
    // whole, matching trailer are damage (most often a trailer cut short, which would
    // otherwise let a changed record load unchecked).
    r.status = SaveReadResult::Status::Damaged;
    r.recordRead = true;
    r.error = std::to_string(reader.remaining()) +
              " bytes after the record are not its integrity trailer (the trailer may have been cut short)";
  }
  return r;
}

// Reads straight into this object's fields, so a failure part way leaves them mixed; the callers
// therefore use a scratch object.
SaveReadResult PlayerData::Deserialize(SaveReader& r) {
  SaveReadResult res;
  if (!r.ReadInt32(res.version)) return Damaged(res, r, "the version");
  if (res.version <= 0 || res.version > k_NewestPlausibleVersion) {
    res.status = SaveReadResult::Status::Damaged;
    res.error = "its version " + std::to_string(res.version) +
                " was never written by any release of the game";
    return res;
  }
  if (res.version < k_OldestReadableVersion) {
    res.status = SaveReadResult::Status::TooOld;
    res.error = "version " + std::to_string(res.version) + " is older than version " +
                std::to_string(k_OldestReadableVersion);
    return res;
  }
  // A file from a somewhat newer version is read with the fields known here, and what follows them
  // is left unread. res.version keeps the number found in the file.
  const int32_t version = res.version > s_Version ? s_Version : res.version;

  if (!r.ReadInt32(coins)) return Damaged(res, r, "the fishbones");

  int32_t kinds = 0;
  // 8 is the size of one entry: a 4-byte kind and a 4-byte count.
  if (!r.ReadCount(kinds, 8, "power-up kinds")) return Damaged(res, r, "the power-ups");
  consumables.clear();
  for (int32_t i = 0; i < kinds; ++i) {
    int32_t type = 0, count = 0;
    if (!r.ReadInt32(type) || !r.ReadInt32(count)) return Damaged(res, r, "the power-ups");
    const auto key = static_cast<ConsumableType>(type);
    if (consumables.count(key))
      res.warnings.push_back("power-up kind " + std::to_string(type) +
                             " was listed twice; its last count is kept");
    if (count <= 0) {
      res.warnings.push_back("power-up kind " + std::to_string(type) + " had a count of " +
                             std::to_string(count) + " and was dropped");
      // Also removes an earlier entry of the same kind: a kind listed with 3 and then 0 ends up
      // absent, while 3 and then 5 gives 5.
      consumables.erase(key);
      continue;
    }
    consumables[key] = count;
  }

  if (!ReadStrings(r, characters, "characters")) return Damaged(res, r, "the characters");
  if (res.version <= 10)
    for (std::string& c : characters) c = RenameRacoon(std::move(c));
  if (!r.ReadInt32(usedCharacter)) return Damaged(res, r, "the selected character");
  if (!ReadStrings(r, characterAccessories, "accessories"))
    return Damaged(res, r, "the accessories");
  if (!ReadStrings(r, themes, "themes")) return Damaged(res, r, "the themes");
  if (!r.ReadInt32(usedTheme)) return Damaged(res, r, "the selected theme");
  if (!r.ReadInt32(premium)) return Damaged(res, r, "the premium currency");

  int32_t scores = 0;
  // An entry takes at least 5 bytes: one for the length of an empty name and four for the score.
  if (!r.ReadCount(scores, 5, "high scores")) return Damaged(res, r, "the high scores");
  highscores.clear();
  highscores.reserve(static_cast<size_t>(scores));
  for (int32_t i = 0; i < scores; ++i) {
    HighscoreEntry e;
    if (!r.ReadString(e.name) || !r.ReadInt32(e.score)) return Damaged(res, r, "the high scores");
    highscores.push_back(std::move(e));
  }

  int32_t count = 0;
  // Each mission takes 16 bytes, 4 for the kind and 12 for its record.
  if (!r.ReadCount(count, 4 + MissionBase::k_RecordSize, "missions"))
    return Damaged(res, r, "the missions");
  missions.clear();
  missions.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = 0;
    if (!r.ReadInt32(kind)) return Damaged(res, r, "the missions");
    auto m = MissionBase::GetNewMissionFromType(static_cast<MissionBase::MissionType>(kind));
    if (!m) {
      // Every kind's record has the same size, so the rest of the file still lines up.
      if (!r.Skip(MissionBase::k_RecordSize)) return Damaged(res, r, "the missions");
      res.warnings.push_back("a mission of unknown kind " + std::to_string(kind) +
                             " was skipped");
      continue;
    }
    if (!m->Deserialize(r)) return Damaged(res, r, "the missions");
    missions.push_back(std::move(m));
  }

  // From here on the version is tested before each read, so an older file ends early without
  // error. A version 9 file gives the name, licence flag and volumes, and the remaining fields
  // keep the values they had.
  if (version >= 7 && !r.ReadString(previousName)) return Damaged(res, r, "the last name");
  if (version >= 8 && !r.ReadBool(licenceAccepted)) return Damaged(res, r, "the licence flag");
  if (version >= 9 && (!r.ReadFloat(masterVolume) || !r.ReadFloat(musicVolume) ||
                       !r.ReadFloat(masterSFXVolume)))
    return Damaged(res, r, "the volumes");
  if (version >= 10 && (!r.ReadInt32(ftueLevel) || !r.ReadInt32(rank)))
    return Damaged(res, r, "the first-play level and rank");
  if (version >= 12 && !r.ReadBool(tutorialDone)) return Damaged(res, r, "the tutorial flag");

  // The menus and the run index these lists with the selected index: keep both usable.
  if (characters.empty()) {
    characters.push_back(kDefaultCharacter);
    res.warnings.push_back("no character was owned; \"Alley Tom\" is given back");
  }
  // Checked after the list is known not to be empty, so the fallback index 0 always names an
  // entry. With two characters, a stored index of 2 or -1 becomes 0.
  if (usedCharacter < 0 || static_cast<size_t>(usedCharacter) >= characters.size()) {
    res.warnings.push_back("the selected character " + std::to_string(usedCharacter) +
                           " is not owned; the first one is selected");
    usedCharacter = 0;
  }
  if (themes.empty()) {
    themes.push_back(kDefaultTheme);
    res.warnings.push_back("no theme was owned; \"Day\" is given back");
  }
  if (usedTheme < 0 || static_cast<size_t>(usedTheme) >= themes.size()) {
    res.warnings.push_back("the selected theme " + std::to_string(usedTheme) +
                           " is not owned; the first one is selected");
    usedTheme = 0;
  }

  // Set only here, once every field is read and both selections are in range.
  res.status = SaveReadResult::Status::Loaded;
  return res;
}
