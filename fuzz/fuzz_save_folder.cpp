// Fuzz target for the whole start-up decision over a save folder: the input lays out
// save.bin, save.bin.bak, save.bin.tmp and save.bin.bak.tmp (each optional, each at most
// 4 KiB, each optionally followed by a correct integrity trailer so that checked files are
// reachable), then a start-up reads and recovers the folder as the game does. After each
// input:
//   - a good backup was not lost: save.bin.bak still holds the very same bytes;
//   - the record loaded is the newest good one: save.bin's when it was good (without a
//     trailer only while no file beside it holds a checked record; else the first of those),
//     else a complete temporary save's, else the backup's, else a complete backup copy's,
//     else the record of save.bin or of the backup read whole before a cut trailer, else a
//     new game;
//   - save.bin now holds what was loaded, no temporary file is left, and every file whose
//     record was not loaded is still there (under a kept name when it could not be used);
//   - a second start loads the same record again.
// Any breach traps, as do crashes, leaks and runaway allocations.
//
// Input: byte 0, bit i: file i is present, the files in the order start-up prefers them
// (save.bin, save.bin.tmp, save.bin.bak, save.bin.bak.tmp); byte 1, bit i: file i gets a
// trailer; then, for each present file, a 2-byte little-endian length and that many bytes
// (cut at the end of the input).

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "progress/SaveTrailer.h"
#include "progress/SaveWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kMaxFile = 4096;

// A scratch folder for the whole run, in memory when the machine has /dev/shm (the saves
// fsync every file), removed at exit.
struct Scratch {
  std::string path;
  Scratch() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    path = (base / "alley-fuzz-folder-XXXXXX").string();
    if (!::mkdtemp(path.data())) __builtin_trap();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& Folder() {
  static const Scratch scratch;
  return scratch.path;
}

void Empty() {
  for (const auto& e : std::filesystem::directory_iterator(Folder())) std::filesystem::remove_all(e.path());
}

Bytes Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes Record(const PlayerData& p) {
  SaveWriter w;
  p.Serialize(w);
  return w.bytes();
}

// The record a file holds when start-up may use it (temporary files only when checked).
std::optional<Bytes> Good(const Bytes& file, bool mustBeChecked) {
  PlayerData p;
  const SaveReadResult r = p.DeserializeFile(file);
  if (!r.ok() || (mustBeChecked && !r.verified)) return std::nullopt;
  return Record(p);
}

// The record of a file read whole in front of a cut (or otherwise wrong) trailer.
std::optional<Bytes> ReadWhole(const Bytes& file) {
  PlayerData p;
  if (!p.DeserializeFile(file).recordRead) return std::nullopt;
  return Record(p);
}

bool SomeFileHolds(const Bytes& b) {
  for (const auto& e : std::filesystem::directory_iterator(Folder()))
    if (e.is_regular_file() && Read(e.path().string()) == b) return true;
  return false;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Debug::SetEchoToStderr(false), true);
  (void)quiet;
  if (size < 2) return 0;
  const std::string save = Folder() + "/save.bin";
  // In the order start-up prefers them.
  const std::string paths[4] = {save, SaveFile::TempPath(save), SaveFile::BackupPath(save),
                                SaveFile::BackupTempPath(save)};
  const bool checkedOnly[4] = {false, true, false, true};
  std::optional<Bytes> files[4];
  size_t at = 2;
  for (int i = 0; i < 4; ++i) {
    if (!(data[0] >> i & 1)) continue;
    size_t n = 0;
    if (at + 2 <= size) n = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
    at = at + 2 <= size ? at + 2 : size;
    if (n > kMaxFile) n = kMaxFile;
    if (n > size - at) n = size - at;
    Bytes b(data + at, data + at + n);
    at += n;
    if (data[1] >> i & 1) {
      const auto t = SaveTrailer::For(b);
      b.insert(b.end(), t.begin(), t.end());
    }
    files[i] = std::move(b);
  }

  Empty();
  engine::Debug::ClearLines();  // the log keeps its lines for tests; do not let them pile up
  std::optional<Bytes> expected;  // the newest good record
  for (int i = 0; i < 4; ++i) {
    if (!files[i]) continue;
    Write(paths[i], *files[i]);
    if (!expected) expected = Good(*files[i], checkedOnly[i]);
  }
  // A save.bin without a trailer gives way to the first checked record beside it.
  if (files[0] && Good(*files[0], false) && !Good(*files[0], true))
    for (int i = 1; i < 4; ++i)
      if (files[i] && Good(*files[i], true)) {
        expected = Good(*files[i], true);
        break;
      }
  if (!expected && files[0]) expected = ReadWhole(*files[0]);
  if (!expected && files[2]) expected = ReadWhole(*files[2]);
  const std::optional<Bytes> goodBackup =
      files[2] && Good(*files[2], false) ? files[2] : std::nullopt;

  engine::Random::InitState(1);
  PlayerData p;
  p.saveFile = save;
  p.Read();
  const Bytes loaded = Record(p);

  if (expected)
    Check(loaded == *expected);
  else
    Check(p.coins == 0 && p.characters == std::vector<std::string>{"Alley Tom"});
  if (goodBackup) Check(Read(paths[2]) == *goodBackup);  // the backup was not lost
  const std::optional<Bytes> onDisk = Good(Read(save), false);
  Check(onDisk && *onDisk == loaded);
  Check(!SaveFile::Exists(paths[1]) && !SaveFile::Exists(paths[3]));
  for (int i : {0, 2})  // files whose record was not loaded are kept
    if (files[i] && Good(*files[i], false) != loaded) Check(SomeFileHolds(*files[i]));

  PlayerData again;
  again.saveFile = save;
  again.Read();
  Check(Record(again) == loaded);
  return 0;
}
