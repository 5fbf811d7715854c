#pragma once
// Reading files: the one way the game and its tools read a file, whatever it holds (the save,
// the font, a tool's input), and where the game's own read-only files are.
//
// ReadAll looks in the file system first. A relative name the file system does not hold goes
// on to the backend's package reader, when there is one: the window backend hands it to
// SDL_RWFromFile, which on Android reads the name from the APK's assets. Absolute paths are
// never looked up in the package. Writing stays with the callers (the save writes through
// POSIX calls of its own for its crash-safe replacement).
//
// A file system read never waits and never reads without bound: the file is opened without
// blocking (a FIFO put where a file belongs has no writer to wait for), what was opened must
// be a regular file, and a file over the caller's limit is refused unread (and one that grows
// past it while it is read is refused too).
//
// The data folder holds the game's shipped files ("fonts/DejaVuSans.ttf"): beside the
// installed program (PREFIX/share/games/<name> for PREFIX/games/<program> or
// PREFIX/bin/<program>) or staged in the build folder (build/share/games/<name>). Empty means the names are read as they are: from the package
// on Android.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem {
 public:
  enum class ReadStatus {
    Ok,
    CannotOpen,  // missing, or not allowed; `detail` is the system's reason
    NotAFile,    // a folder, FIFO, device or socket; `detail` names which ("a FIFO")
    TooLarge,    // over the limit; `size` is the size seen
    CannotRead,  // opened but not read to its end; `detail` is the system's reason
  };
  struct ReadError {
    ReadStatus status = ReadStatus::Ok;
    std::string detail;
    uint64_t size = 0;
    // One line for the log: "cannot open PATH: No such file or directory" and the like.
    std::string Describe(const std::string& path) const;
  };

  static constexpr size_t k_DefaultMaxBytes = 64u << 20;

  // What a file system entry of this kind (stat's st_mode) is, for a reason: "a folder",
  // "a FIFO", "a device", "a socket", else "not a plain file".
  static const char* KindOf(unsigned mode);

  // The whole file at `path` into `out` (cleared first); false with `error` filled. At most
  // `maxBytes` are ever read.
  static bool ReadAll(const std::string& path, std::vector<uint8_t>& out, ReadError& error,
                      size_t maxBytes = k_DefaultMaxBytes);

  // The backend's reader of names the file system lacks: fills `out` and returns true, or
  // returns false with `error` filled (CannotOpen when the package does not hold the name).
  // It must keep to `maxBytes`. An empty function removes it.
  using PackageReader = std::function<bool(const std::string& name, std::vector<uint8_t>& out,
                                           ReadError& error, size_t maxBytes)>;
  static void SetPackageReader(PackageReader reader);
  static bool hasPackageReader();

  // The folder of the game's own read-only files, without a trailing slash; empty when they
  // are read by name (from the package).
  static const std::string& dataFolder();
  static void SetDataFolder(std::string folder);
  // `name` (relative, "fonts/DejaVuSans.ttf") inside the data folder.
  static std::string DataFile(std::string_view name);
  // The data folder of a program that lives in `programFolder`:
  // "<programFolder>/../share/games/<name>" when it is a folder (an installed program), else
  // "<programFolder>/share/games/<name>" when that is (the build folder); empty when neither is.
  static std::string FindDataFolder(const std::string& programFolder, std::string_view name);

  // Makes what was renamed or removed in `folder` last, as the last step of a crash-safe
  // replacement: an fsync of the folder (a file system that cannot sync folders counts as
  // done). In a web page the folder lives in memory and the browser's storage keeps it: the
  // page is asked to write the data folder back (WebPage::PersistData), which it does once
  // the current work is done, in one transaction. False with `error` set on failure.
  static bool SyncFolder(const std::string& folder, std::string& error);
};

}  // namespace engine
