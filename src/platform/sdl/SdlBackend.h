#pragma once
// The window backend: SDL2 window, OpenGL ES 3.0 renderer, SDL audio and input, driving an
// engine::Engine frame by frame. The game cannot tell it from the headless backend: both
// only call Engine::Frame and feed engine::Input.
//
// Feature checklist:
//   [x] resizable, high-DPI window, portrait 540x960 points by default; the drawable size
//       goes to engine::Screen after every resize; F11 and Alt+Enter toggle desktop-size
//       fullscreen
//   [x] GL ES 3.0 through EGL on the desktop too (SDL_VIDEO_X11_FORCE_EGL)
//   [x] vsync from Application::vSyncCount (adaptive where offered), targetFrameRate as a
//       cap, frame time measured with the performance counter
//   [x] touches, mouse (also a single touch, fingerId -1), keys, text input only while a UI
//       text field is focused, game controllers with hot-plug, accelerometer
//   [x] the pointer lock (Input::SetPointerLocked) as SDL's relative mouse mode; where the
//       platform cannot hold the mouse, one warning and the cursor stays free
//   [x] lifecycle: focus lost/gained -> OnApplicationFocus; minimised or sent to the
//       background -> OnApplicationPause (frames stop, audio pauses); quit ->
//       OnApplicationQuit and Run() returns
//   [x] the persistent data and settings folders: the desktop's (DesktopFolders: XDG data
//       and config homes, "alley-runner" in each, made when missing), on a phone
//       SDL_GetPrefPath; web addresses opened with SDL_OpenURL (no shell)
//   [x] the game's own files: FileSystem's data folder found from the program's location
//       (SDL_GetBasePath), names the file system lacks read through SDL_RWFromFile (the
//       APK's assets on Android)
//   [x] F12: a PNG screenshot into the data folder, its path logged
//   [x] the window's class / app id from kDesktopId; its icon (SdlWindow::SetIcon); its size,
//       place, maximized and full screen state remembered (rememberWindow)
//   [x] the shared mixer on SDL's audio callback; no device = silence and a log line
//   [x] in a web page (emscripten): the browser's animation frames drive Step, a frame due
//       early under the target frame rate is skipped, a hidden tab is the background
//       (SDL's visibility events), the page hears of a quit; the data and settings folder
//       is SDL_GetPrefPath's (in IndexedDB, the page's bridge), no window placement
//
// One loop iteration (Step): events, Engine::Frame(dt), draw (after the frame, so the UI's
// layout and OnGUI are complete), a pending screenshot, swap. Tests drive the parts
// separately: PumpEvents, RunFrame, read pixels, Present.

#include <memory>
#include <string>

#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlWindow.h"

union SDL_Event;

namespace engine {

class Engine;
class GlesRenderer;
class SdlAudioDevice;
class SdlGameControllers;
class SdlInputRouter;

struct SdlBackendOptions {
  SdlWindowOptions window;
  bool audio = true;
  // Sets Application's persistent data and settings folders from the desktop's (tests and
  // tools keep theirs).
  bool setDataPath = true;
  // The window opens at the size, place and state it had when the game last closed (unless
  // that no longer fits the displays), and leaves them at the end in the desktop's state
  // folder ($XDG_STATE_HOME/alley-runner/window.json, WindowPlacement). Off for tests and
  // tools, and for a game given its window's size.
  bool rememberWindow = false;
  // Logs the GL and audio set-up lines.
  bool verbose = true;
  // The clock frames are measured and capped on; null: SDL's (FramePacer::SdlClock). Tests
  // give their own so that no test waits on real time. Must outlive the backend.
  FramePacer::Clock* clock = nullptr;
};

class SdlBackend {
 public:
  explicit SdlBackend(Engine& engine, SdlBackendOptions options = {});
  ~SdlBackend();

  // Sets FileSystem's data folder from where this program is (SDL_GetBasePath), unless one
  // is set already: share/games/alley-runner beside an installed program's games or bin
  // folder, or in the build folder. The constructor calls it; a program without a window may
  // call it first.
  static void LocateDataFolder();
  // Sets Application's persistent data and settings folders to the desktop's (made when
  // missing; a phone's SDL_GetPrefPath), without a window. False with the reason, and no
  // folder set or made, when there is no data folder (no HOME and no XDG_DATA_HOME, or no
  // pref path): the game must then not start, or it would save wherever it was started.
  // A settings folder that cannot be had leaves the settings beside the save. The
  // constructor calls it first thing (setDataPath) and fails without it.
  static bool SetDesktopFolders(std::string& why);
  static constexpr const char* kDataName = "alley-runner";
  // The name the desktop knows the game by (its desktop entry, com.example.alley_runner.desktop):
  // the window's class on X11 and its app id on Wayland, so the desktop shows the entry's
  // icon and name for the window. SDL_VIDEO_X11_WMCLASS in the environment still decides.
  static constexpr const char* kDesktopId = "com.example.alley_runner";
  static constexpr const char* kWindowFile = "window.json";
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The window, context and renderer are up.
  bool ok() const { return m_Ok; }
  // True when no display could be opened at all (no X server): tests skip then.
  bool displayUnavailable() const { return m_NoDisplay; }
  // True when setDataPath found no data folder (SetDesktopFolders); nothing was opened.
  bool dataFolderUnavailable() const { return m_NoDataFolder; }
  const std::string& error() const { return m_Error; }

  // Runs until the window is closed or Application::Quit is called: sends the quit moment,
  // then returns 0 (1 when the backend never came up). In a web page it never returns: the
  // browser runs the frames, and the page hears when the game quit (WebPage::NotifyEnded).
  int Run();
  // One measured iteration; false once quitting.
  bool Step();

  // The next frame's time is measured from now (after frames run outside the loop, such as
  // a page's script).
  void RestartFrameClock();

  // ---- the parts of a step ----
  // Handles pending events; false once a quit arrived.
  bool PumpEvents();
  // Engine::Frame(dt) and the draw into the back buffer.
  void RunFrame(float dt);
  // Saves a requested screenshot, swaps, applies a changed vsync setting.
  void Present();
  // Reads one pixel of the frame just drawn (before Present), origin bottom-left; RGBA.
  bool ReadPixel(int x, int y, unsigned char rgba[4]) const;
  // Writes a screenshot of the frame just drawn now; returns its path ("" on failure).
  std::string SaveScreenshot();
  void RequestScreenshot() { m_ScreenshotRequested = true; }

  // Handles one event as the loop would (tests push events through SDL_PushEvent, or
  // call this).
  void HandleEvent(const SDL_Event& e);

  bool quitting() const { return m_Quit; }
  bool inBackground() const { return m_Background; }
  SdlWindow& window() { return m_Window; }
  GlesRenderer& renderer() { return *m_Renderer; }
  SdlInputRouter& input() { return *m_Input; }
  SdlAudioDevice& audio() { return *m_Audio; }
  SdlGameControllers& controllers() { return *m_Controllers; }
  const std::string& lastScreenshot() const { return m_LastScreenshot; }
  // The font file text is drawn with, or "" when none could be loaded (no text is drawn).
  std::string fontPath() const;
  // Seconds the last RunFrame took (engine frame + draw), for the benchmark.
  double lastFrameSeconds() const { return m_LastFrameSeconds; }
  // Of those, the draw: the renderer's CPU work and the GL calls it makes, without waiting
  // for the rasteriser.
  double lastDrawSeconds() const { return m_LastDrawSeconds; }

 private:
  static void PageFrame(void* self);
  void SendQuitOnce();
  void RecallPlacement();
  void KeepPlacement();
  void SetFocus(bool focused);
  void SetBackground(bool background);
  void SyncTextInput();
  void SyncPointerLock();
  void RefreshSize();

  Engine& m_Engine;
  SdlBackendOptions m_Options;
  SdlWindow m_Window;
  std::unique_ptr<GlesRenderer> m_Renderer;
  std::unique_ptr<SdlInputRouter> m_Input;
  std::unique_ptr<SdlGameControllers> m_Controllers;
  std::unique_ptr<SdlAudioDevice> m_Audio;
  FramePacer m_Pacer;
  bool m_SdlInit = false;
  bool m_Ok = false;
  bool m_NoDisplay = false;
  bool m_NoDataFolder = false;
  bool m_Quit = false;
  bool m_QuitSent = false;
  bool m_Focused = true;
  bool m_Background = false;
  bool m_TextInput = false;
  bool m_PointerLocked = false;  // as SDL holds the mouse now
  bool m_PointerLockRefused = false;
  bool m_AudioAttached = false;
  bool m_ScreenshotRequested = false;
  std::string m_Error;
  std::string m_LastScreenshot;
  std::string m_PlacementFile;  // "" unless the window's placement is remembered
  double m_LastFrameSeconds = 0;
  double m_LastDrawSeconds = 0;
};

}  // namespace engine
