#pragma once
// Writing a file so that it is always whole: the bytes go to a temporary file beside it,
// every write checked, then fsync and close (both checked), then a rename over the file and
// a sync of the folder so the rename itself is on disk. Whatever moment the process dies,
// the battery fails or the disk fills, the file holds its old bytes or its new ones. The
// save (SaveFile, which adds a backup of the previous save and points where tests fail a
// step) and the replays write through it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class AtomicFile {
 public:
  // The steps a test can fail (a check called before each; false fails it as an I/O
  // error would, with errno as the check left it, EIO when it left none).
  enum class Step { Write, Sync };
  using StepCheck = std::function<bool(Step)>;

  // Why a write failed: the whole story for the log, and the system's own reason (strerror
  // text, such as "No space left on device").
  struct Error {
    std::string message;
    std::string reason;
  };

  // Writes `size` bytes to a new file `tmp` and makes them durable. Whatever was at `tmp`
  // (a leftover of an interrupted write) is removed first, and the file is created
  // exclusively without following links, so the bytes can only land in a fresh regular
  // file. On failure the temporary file is removed. `check` may be empty.
  static bool WriteDurable(const std::string& tmp, const uint8_t* data, size_t size, Error& error,
                           const StepCheck& check = {});
  // Makes a rename in the folder last (engine::FileSystem::SyncFolder: an fsync of the
  // folder, or in a web page the write-back of the data folder to the browser's storage).
  static bool SyncFolder(const std::string& folder, std::string& error);
  // The folder `path` is in ("." for a bare name).
  static std::string FolderOf(const std::string& path);

  // The whole replacement: "<path>.tmp", written durably, renamed over `path`, the folder
  // synced (a failed sync only costs durability: a warning). Something at `path` that is not
  // a regular file (a folder, a device, a pipe) is never replaced.
  static bool Replace(const std::string& path, std::span<const uint8_t> bytes, Error& error);
};
