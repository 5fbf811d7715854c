// Saving and loading a full record: 10 high scores, 3 missions, several characters,
// accessories, themes and power-ups. Save includes the integrity trailer and the whole
// crash-safe replacement (link check, temp file, fsync, backup link, rename, folder fsync);
// Read is a start-up's read of a good save (the checks of the file, its trailer and the
// leftover temporary files included); ReadRecovering is a start-up that finds save.bin
// damaged and puts the backup's record back in place. The in-memory encode and decode are
// measured apart, to show what the disk costs. Times are in microseconds per operation.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "progress/PlayerData.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"

namespace {

struct Folder {
  std::string path;
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "alley-bench-save-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void Fill(PlayerData& p) {
  p.coins = 123456;
  p.premium = 321;
  p.consumables = {{ConsumableType::COIN_MAG, 4},
                   {ConsumableType::SCORE_MULTIPLAYER, 2},
                   {ConsumableType::INVINCIBILITY, 1},
                   {ConsumableType::EXTRALIFE, 3}};
  p.characters = {"Alley Tom", "Rascal Raccoon", "Test Runner", "Second Runner", "Third Runner"};
  p.usedCharacter = 2;
  p.characterAccessories = {"Alley Tom:Party Hat", "Alley Tom:Red Scarf",
                            "Rascal Raccoon:Baseball Cap", "Rascal Raccoon:Backpack"};
  p.themes = {"Day", "Night", "Test Theme", "Second Theme"};
  p.usedTheme = 1;
  p.highscores.clear();
  for (int i = 0; i < 10; ++i) p.InsertScore(10000 - i * 731, "Player " + std::to_string(i));
  engine::Random::InitState(7);
  p.missions.clear();
  for (int i = 0; i < 3; ++i) p.AddMission();
  p.previousName = "Player 0";
  p.licenceAccepted = true;
  p.tutorialDone = true;
  p.masterVolume = -3.5f;
  p.musicVolume = -8.0f;
  p.masterSFXVolume = -1.25f;
  p.ftueLevel = 2;
  p.rank = 7;
}

void BM_Save(benchmark::State& state) {
  engine::Debug::SetEchoToStderr(false);
  Folder folder;
  PlayerData p;
  Fill(p);
  p.saveFile = folder.path + "/save.bin";
  for (auto _ : state) {
    if (!p.Save()) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(p.saveFile));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
  engine::Debug::SetEchoToStderr(false);
  Folder folder;
  PlayerData p;
  Fill(p);
  p.saveFile = folder.path + "/save.bin";
  if (!p.Save()) state.SkipWithError("save failed");
  for (auto _ : state) {
    p.Read();
    benchmark::DoNotOptimize(p.highscores.data());
  }
  if (p.highscores.size() != 10 || p.missions.size() != 3) state.SkipWithError("bad read");
}
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);

void BM_ReadRecovering(benchmark::State& state) {
  engine::Debug::SetEchoToStderr(false);
  Folder folder;
  PlayerData p;
  Fill(p);
  p.saveFile = folder.path + "/save.bin";
  if (!p.Save() || !p.Save()) state.SkipWithError("save failed");  // the backup exists now
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(p.saveFile);
    for (const auto& e : std::filesystem::directory_iterator(folder.path))
      if (e.path().string().find(".damaged-") != std::string::npos) std::filesystem::remove(e.path());
    std::ofstream(p.saveFile, std::ios::binary) << "damaged";
    engine::Debug::ClearLines();
    state.ResumeTiming();
    p.Read();
    benchmark::DoNotOptimize(p.highscores.data());
  }
  if (p.highscores.size() != 10 || p.missions.size() != 3) state.SkipWithError("bad recovery");
}
BENCHMARK(BM_ReadRecovering)->Unit(benchmark::kMicrosecond);

void BM_EncodeInMemory(benchmark::State& state) {
  PlayerData p;
  Fill(p);
  SaveWriter w;
  for (auto _ : state) {
    w.Clear();
    p.Serialize(w);
    benchmark::DoNotOptimize(w.bytes().data());
  }
}
BENCHMARK(BM_EncodeInMemory)->Unit(benchmark::kMicrosecond);

void BM_DecodeInMemory(benchmark::State& state) {
  PlayerData p;
  Fill(p);
  SaveWriter w;
  p.Serialize(w);
  for (auto _ : state) {
    PlayerData q;
    SaveReader r(w.bytes());
    const SaveReadResult res = q.Deserialize(r);
    benchmark::DoNotOptimize(res.status);
  }
}
BENCHMARK(BM_DecodeInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
