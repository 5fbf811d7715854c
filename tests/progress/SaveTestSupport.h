#pragma once
// Helpers for the save tests: whole-file access, a builder that lays out a record of any
// version field by field (so the tests state the file layout independently of the game's
// writer), and an engine fixture with a fresh player record in a scratch folder.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"
#include "support/ScratchFolder.h"

namespace save_test {

using Bytes = std::vector<uint8_t>;

using testing_support::ScratchFolder;

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

struct MissionRecord {
  int32_t kind;
  float progress, max;
  int32_t reward;
};

// The fields of a record with distinctive values; Build lays out those that `version`
// carries, in file order, then `tail` (bytes a reader must ignore).
struct RecordFields {
  int32_t version = 12;
  int32_t coins = 1234;
  std::vector<std::pair<int32_t, int32_t>> consumables = {{1, 2}, {4, 1}};
  std::vector<std::string> characters = {"Alley Tom", "Rascal Raccoon"};
  int32_t usedCharacter = 1;
  std::vector<std::string> accessories = {"Alley Tom:Party Hat"};
  std::vector<std::string> themes = {"Day", "Night"};
  int32_t usedTheme = 1;
  int32_t premium = 17;
  std::vector<std::pair<std::string, int32_t>> highscores = {{"Ann", 900}, {"Bob", 450}};
  std::vector<MissionRecord> missions = {{1, 250.0f, 2000.0f, 2}, {4, 3.0f, 5.0f, 2},
                                         {0, 0.0f, 1500.0f, 3}};
  std::string previousName = "Zed";
  bool licenceAccepted = true;
  float masterVolume = -6.5f, musicVolume = -12.25f, masterSFXVolume = 0.0f;
  int32_t ftueLevel = 2, rank = 3;
  bool tutorialDone = true;
  Bytes tail;

  Bytes Build() const {
    SaveWriter w;
    w.WriteInt32(version);
    w.WriteInt32(coins);
    w.WriteInt32(static_cast<int32_t>(consumables.size()));
    for (auto [k, c] : consumables) {
      w.WriteInt32(k);
      w.WriteInt32(c);
    }
    auto strings = [&](const std::vector<std::string>& list) {
      w.WriteInt32(static_cast<int32_t>(list.size()));
      for (const auto& s : list) w.WriteString(s);
    };
    strings(characters);
    w.WriteInt32(usedCharacter);
    strings(accessories);
    strings(themes);
    w.WriteInt32(usedTheme);
    w.WriteInt32(premium);
    w.WriteInt32(static_cast<int32_t>(highscores.size()));
    for (const auto& [n, s] : highscores) {
      w.WriteString(n);
      w.WriteInt32(s);
    }
    w.WriteInt32(static_cast<int32_t>(missions.size()));
    for (const auto& m : missions) {
      w.WriteInt32(m.kind);
      w.WriteFloat(m.progress);
      w.WriteFloat(m.max);
      w.WriteInt32(m.reward);
    }
    if (version >= 7) w.WriteString(previousName);
    if (version >= 8) w.WriteBool(licenceAccepted);
    if (version >= 9) {
      w.WriteFloat(masterVolume);
      w.WriteFloat(musicVolume);
      w.WriteFloat(masterSFXVolume);
    }
    if (version >= 10) {
      w.WriteInt32(ftueLevel);
      w.WriteInt32(rank);
    }
    if (version >= 12) w.WriteBool(tutorialDone);
    Bytes out = w.bytes();
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  }
};

// Reads `bytes` into a fresh record, as the tool and the fuzz target do.
inline SaveReadResult Parse(const Bytes& bytes, PlayerData& into) {
  SaveReader r(bytes);
  return into.Deserialize(r);
}

inline Bytes Encode(const PlayerData& p) {
  SaveWriter w;
  p.Serialize(w);
  return w.bytes();
}

// `record` as the game puts it in a file: followed by the 12-byte trailer (the mark
// C1 FE 41 52, the record's length, the CRC-32 of everything before the CRC).
inline Bytes WithTrailer(Bytes record) {
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) record.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto length = static_cast<uint32_t>(record.size());
  record.insert(record.end(), {0xC1, 0xFE, 0x41, 0x52});
  put(length);
  put(static_cast<uint32_t>(::crc32(0, record.data(), static_cast<uInt>(record.size()))));
  return record;
}

// The file the game writes for `p`.
inline Bytes SavedFile(const PlayerData& p) { return WithTrailer(Encode(p)); }

// Reads a whole file's bytes (trailer and all) into a fresh record, as start-up does.
inline SaveReadResult ParseFile(const Bytes& bytes, PlayerData& into) {
  return into.DeserializeFile(bytes);
}

// An engine, a scratch persistent data folder, no player record yet and an empty log.
class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetPersistentDataPath(folder.path());
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::ClearLines();
  }
  void TearDown() override { engine::Debug::SetEchoToStderr(true); }
  std::string savePath() const { return folder / "save.bin"; }
  PlayerData& Created() {
    PlayerData::Create();
    return *PlayerData::instance();
  }

  engine::Engine engine;
  ScratchFolder folder{"alley-save"};
};

}  // namespace save_test
