#pragma once
// Application-wide settings and services: the persistent data folder, quitting, opening a
// web address, the target frame rate and vertical sync (stored here, honoured by the
// window backend). They belong to the current engine: a new engine starts from the defaults.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  // Folder where the game keeps files that must survive (the save). Always ends without a
  // slash. Set by the backend at start (the desktop's data folder, DesktopFolders; on a
  // phone SDL_GetPrefPath) or by a test or tool.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // Folder for the player's settings: the desktop's config folder where the backend set one,
  // else (an empty path set, as tests and tools leave it) the persistent data folder.
  static const std::string& configPath();
  static void SetConfigPath(std::string path);

  // Asks the backend to end the main loop after this frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();

  // Opens an http or https address in the system browser. Anything else (other schemes,
  // control characters, spaces) is refused with a log line and returns false. The address
  // goes to the platform's opener as one argument, never through a shell.
  static bool OpenURL(std::string_view url);
  // True when `url` is an address OpenURL would hand on.
  static bool IsOpenableURL(std::string_view url);
  // The backend's opener. Headless, addresses are only recorded (lastOpenedURL).
  static void SetURLOpener(std::function<bool(const std::string&)> opener);
  static const std::string& lastOpenedURL();

  // Frames per second the window backend caps at; -1 means no cap (vsync only).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // 0 = off, 1 = every vertical blank. On by default.
  static int vSyncCount();
  static void SetVSyncCount(int count);

  // Threads the game may start beside the frame thread for background work: the machine's
  // hardware threads less the frame thread's (at least one), or 0 where the platform runs no
  // threads at all (a web page), where such work is done on the frame thread.
  static int workerThreads();

  // Whether the application currently has focus and runs in the foreground.
  static bool isFocused();
  static bool isPaused();
  static void SetFocusState(bool focused, bool paused);  // backend only
};

}  // namespace engine
