#pragma once
// The file side of the save: whole-file reads, crash-safe replacement with a backup of the
// previous save, and keeping an unusable file aside under a new name.
//
// Replacement (WriteAtomic) never leaves a half-written or mixed file at `path`, whatever
// moment the process dies, the battery fails or the disk fills:
//   1. the bytes go to "<path>.tmp" (created or truncated), every write checked, then
//      fsync and close, both checked;
//   2. the current file, if any, becomes the backup "<path>.bak" (a hard link under a
//      temporary name renamed over the old backup; a copy where links are refused);
//   3. "<path>.tmp" is renamed over `path`, and the folder is fsynced so the rename itself
//      is on disk.
// A failure in 1 or 3 removes the temporary file and leaves `path` as it was. A failure of
// the backup (2) or of the folder sync only costs durability: it is logged as a warning and
// the save goes on.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SaveFile {
 public:
  // Points where a test can stop or fail a replacement (SetStageHook).
  enum class Stage { WriteTemp, SyncTemp, MakeBackup, Rename, SyncFolder };

  static bool Exists(const std::string& path);
  // False with a reason when the file cannot be opened or read to its end.
  static bool ReadAll(const std::string& path, std::vector<uint8_t>& out, std::string& error);
  static bool WriteAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                          std::string& error);
  // Renames `path` to "<path>.<tag>-N" with the first N from 1 whose name is free (an old
  // kept file is never overwritten). False with a reason when it cannot.
  static bool KeepAside(const std::string& path, const std::string& tag, std::string& keptPath,
                        std::string& error);

  static std::string BackupPath(const std::string& path) { return path + ".bak"; }
  static std::string TempPath(const std::string& path) { return path + ".tmp"; }

  // Tests only: called before each stage of WriteAtomic; returning false makes that stage
  // fail as an I/O error would. An empty function removes the hook.
  static void SetStageHook(std::function<bool(Stage)> hook);
};
