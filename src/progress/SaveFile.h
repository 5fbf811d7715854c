#pragma once
// The file side of the save: bounded whole-file reads, crash-safe replacement with a backup
// of the previous save, keeping an unusable file aside under a new name, and the small
// steps of a recovery (promoting a complete temporary file, tidying temporary files).
//
// A save path that is a symbolic link is followed to its final target only while that is a
// regular file (or a name not taken yet) in the save's own folder or below it; everything
// then happens beside the target (its ".tmp", ".bak" and kept files), and the link stays a
// link. Resolve gives that path; the operations below take it. Resolve refuses any other
// link (a loop, a link to a folder, a FIFO, a device or a socket, a link out of the folder),
// so that nothing outside the folder is ever renamed, created or written; the caller then
// sets the link itself aside (KeepAside and MoveAside rename a link, never its target).
//
// Replacement (WriteAtomic, on AtomicFile's durable write) never leaves a half-written or
// mixed file at `path`, whatever
// moment the process dies, the battery fails or the disk fills:
//   1. the bytes go to "<path>.tmp" (created or truncated), every write checked, then
//      fsync and close, both checked;
//   2. the current file, if any and unless the caller says it is not a save worth keeping,
//      becomes the backup "<path>.bak" (a hard link under the temporary name
//      "<path>.bak.tmp" renamed over the old backup; a copy where links are refused);
//   3. "<path>.tmp" is renamed over `path`, and the folder is fsynced so the rename itself
//      is on disk.
// A failure in 1 or 3 removes the temporary file and leaves `path` as it was. A failure of
// the backup (2) or of the folder sync only costs durability: it is logged as a warning and
// the save goes on. Something at `path` that is not a regular file (a folder, a device, a
// pipe) is never replaced: the save is refused.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class SaveFile {
 public:
  // Points where a test can stop or fail a replacement or a recovery step (SetStageHook).
  enum class Stage {
    WriteTemp, SyncTemp, MakeBackup, Rename, SyncFolder,  // WriteAtomic, in this order
    KeepAside,  // before a file is linked or moved to its kept name
    Promote,    // before a complete "<path>.tmp" is renamed over `path`
    Tidy,       // before a leftover temporary file is removed
  };
  // Whether WriteAtomic turns the file it replaces into the backup.
  enum class Backup { Keep, Skip };

  // Why a replacement failed: the whole story for the log, and the system's own reason
  // (strerror text, such as "No space left on device") for a player-facing notice.
  struct Error {
    std::string message;
    std::string reason;
  };

  // No real save comes near this (the largest records are a few kilobytes); anything larger
  // is refused unread, as damage, and never written.
  static constexpr size_t k_MaxBytes = 4u << 20;

  // `path` itself when it is not a symbolic link; else its final target, when that is a
  // regular file or does not exist yet and lies in `path`'s folder or below it. False with a
  // reason for every other link: a loop, a link to something that is not a regular file, a
  // link out of the folder, one that cannot be read.
  static bool Resolve(const std::string& path, std::string& target, std::string& error);

  static bool Exists(const std::string& path);
  // What `path` names, not following a final link: nothing, a regular file, or something
  // else (a folder, a device, a pipe, a socket, a link).
  enum class Entry { None, File, Other };
  static Entry Look(const std::string& path);
  static bool IsSpecial(const std::string& path) { return Look(path) == Entry::Other; }
  // False with a reason when the file cannot be opened, is not a regular file, is larger
  // than k_MaxBytes, or cannot be read to its end.
  static bool ReadAll(const std::string& path, std::vector<uint8_t>& out, std::string& error);
  // `path` is a resolved path (Resolve).
  static bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, Error& error,
                          Backup backup = Backup::Keep);
  // Gives `path` the extra name "<path>.<tag>-N", the first N from 1 that is free, and
  // leaves `path` where it is. A name that already holds this very file is reused, so a
  // recovery that is interrupted and run again keeps no second copy. Where hard links are
  // refused (and for anything that is not a regular file) the file is moved instead.
  static bool KeepAside(const std::string& path, const std::string& tag, std::string& keptPath,
                        std::string& error);
  // KeepAside, then `path` itself is removed: the file lives on only under the kept name.
  static bool MoveAside(const std::string& path, const std::string& tag, std::string& keptPath,
                        std::string& error);
  // Renames the complete temporary file `from` over `path` and syncs the folder.
  static bool Promote(const std::string& from, const std::string& path, std::string& error);
  // Removes a leftover temporary file; a missing one is fine.
  static bool Tidy(const std::string& path, std::string& error);

  static std::string BackupPath(const std::string& path) { return path + ".bak"; }
  static std::string TempPath(const std::string& path) { return path + ".tmp"; }
  static std::string BackupTempPath(const std::string& path) { return path + ".bak.tmp"; }

  // Tests and debugging switches: called before each stage; returning false makes that
  // stage fail as an I/O error would (the hook may set errno to the error it plays, EIO
  // otherwise). An empty function removes the hook. The hook belongs to the current engine
  // (a new engine has none; saves made without an engine meet none).
  static void SetStageHook(std::function<bool(Stage)> hook);
};
