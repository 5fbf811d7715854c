#include "platform/sdl/SdlBackend.h"

// Sections: start-up and shutdown, the loop, events, lifecycle, pixels and screenshots.

#include <SDL.h>
#include <GLES3/gl3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/app/DesktopFolders.h"
#include "platform/audio/detail/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/detail/GlesRenderer.h"
#include "platform/sdl/ScreenshotWriter.h"
#include "platform/sdl/SdlPackageReader.h"
#include "platform/sdl/detail/SdlAudioDevice.h"
#include "platform/sdl/detail/SdlGameControllers.h"
#include "platform/sdl/detail/SdlInputRouter.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/WebPage.h"

namespace engine {

namespace {
void MixCallback(void* user, float* out, int frames, int channels) {
  (void)channels;  // the device was opened stereo and SDL converts to what the hardware has
  static_cast<AudioMixerEngine*>(user)->Mix(out, frames);
}
}  // namespace

// ---- start-up and shutdown ----

namespace {

// The folder `path` is in.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Without an X display SDL goes on to Wayland, whose client library prints an error of its
// own when there is no XDG_RUNTIME_DIR to find a compositor in. With neither that nor a
// WAYLAND_DISPLAY or WAYLAND_SOCKET there is no compositor to reach: the other drivers are
// tried in SDL's order, and the game reports the missing display itself. SDL_VIDEODRIVER
// in the environment is left to decide.
void SkipUnreachableWayland() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("XDG_RUNTIME_DIR") || SDL_getenv("WAYLAND_DISPLAY") ||
      SDL_getenv("WAYLAND_SOCKET"))
    return;
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string d = SDL_GetVideoDriver(i);
    // The silent drivers are only ever used when named on their own.
    if (d == "wayland" || d == "dummy" || d == "evdev") continue;
    if (!list.empty()) list += ',';
    list += d;
  }
  if (!list.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
#endif
}

}  // namespace

namespace {
// SDL learns of a page's touch screen only at its first touch; the browser knows before.
bool PageHasTouch() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 || 'ontouchstart' in window ? 1 : 0; }) != 0;
#else
  return false;
#endif
}
}  // namespace

void SdlBackend::LocateDataFolder() {
  if (!FileSystem::dataFolder().empty()) return;
  // Null where SDL cannot tell (Android): the names are then read from the package.
  char* base = SDL_GetBasePath();
  if (!base) return;
  const std::string folder = FileSystem::FindDataFolder(base, kDataName);
  SDL_free(base);
  FileSystem::SetDataFolder(folder);
}

bool SdlBackend::SetDesktopFolders(std::string& why) {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  char* pref = SDL_GetPrefPath("AlleyRunner", "AlleyRunner");
  if (!pref) {
    why = std::string("SDL gives no folder for the game's files: ") + SDL_GetError();
    return false;
  }
  std::string path = pref;
  SDL_free(pref);
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  Application::SetPersistentDataPath(path);
  Application::SetConfigPath(path);
  return true;
#else
  const DesktopFolders folders = DesktopFolders::For(kDataName);
  if (!DesktopFolders::Make(folders.data, why)) return false;
  Application::SetPersistentDataPath(folders.data);
  std::string settingsWhy;
  if (DesktopFolders::Make(folders.config, settingsWhy))
    Application::SetConfigPath(folders.config);
  else
    Debug::LogWarning("No settings folder (" + settingsWhy + "): the settings are kept beside the progress.");
  return true;
#endif
}

// The window's last placement, fitted to the displays there are now, into the options the
// window opens with.
void SdlBackend::RecallPlacement() {
  const std::string state = DesktopFolders::For(kDataName).state;
  if (state.empty()) return;
  m_PlacementFile = state + "/" + kWindowFile;
  WindowPlacement p;
  std::string why;
  if (!WindowPlacement::Load(m_PlacementFile, p, why)) {
    if (!why.empty()) Debug::LogWarning("The window's size and place are not read: " + why + ".");
    return;
  }
  std::vector<WindowPlacement::Area> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
  }
  p = p.FittedTo(displays);
  SdlWindowOptions& w = m_Options.window;
  if (p.width > 0) {
    w.width = p.width;
    w.height = p.height;
  }
  w.placed = p.hasPosition;
  w.x = p.x;
  w.y = p.y;
  w.maximized = p.maximized;
  w.fullscreen = p.fullscreen;
}

void SdlBackend::KeepPlacement() {
  if (m_PlacementFile.empty() || !m_Window.isOpen()) return;
  std::string why;
  if (!DesktopFolders::Make(FolderOf(m_PlacementFile), why) || !m_Window.placement().Save(m_PlacementFile, why))
    Debug::LogWarning("The window's size and place are not kept: " + why + ".");
}

SdlBackend::SdlBackend(Engine& engine, SdlBackendOptions options)
    : m_Engine(engine),
      m_Options(std::move(options)),
      m_Renderer(std::make_unique<GlesRenderer>()),
      m_Input(std::make_unique<SdlInputRouter>()),
      m_Controllers(std::make_unique<SdlGameControllers>()),
      m_Audio(std::make_unique<SdlAudioDevice>()),
      m_Pacer(m_Options.clock) {
  // The desktop takes the phone's path: GL ES through EGL. (A hint set here gives way to the
  // environment: SDL_VIDEO_X11_FORCE_EGL=0 lets SDL use GLX on X11, which presents a software
  // frame through shared memory instead of the X socket, about 3.5 ms cheaper under Xvfb.)
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // The mouse acts as a touch by itself (SdlInputRouter); SDL must not add touches of its own.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The player's folders before anything else: without a data folder nothing opens.
  if (m_Options.setDataPath && !SetDesktopFolders(m_Error)) {
    m_Error = "no data folder: " + m_Error;
    m_NoDataFolder = true;
    return;
  }
  SkipUnreachableWayland();
  // Read when the video driver starts; the player's environment still decides.
  ::setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, m_Options.window.title.c_str());
  LocateDataFolder();
  FileSystem::SetPackageReader(&SdlPackageReader::Read);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    m_Error = std::string("no display: ") + SDL_GetError();
    m_NoDisplay = true;
    return;
  }
  m_SdlInit = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Debug::LogWarning(std::string("No game controller support: ") + SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
    Debug::Log(std::string("No sensors: ") + SDL_GetError());

  // A page's canvas takes the page's size: there is no window to place.
  if (m_Options.rememberWindow && !WebPage::inPage()) RecallPlacement();
  if (!m_Window.Open(m_Options.window)) {
    m_Error = m_Window.error();
    return;
  }
  if (!m_Renderer->Init()) {
    m_Error = m_Renderer->error();
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (m_Options.verbose)
    Debug::Log(std::string("Window (") + (driver ? driver : "?") + "): " + m_Window.Describe());
  // Without a display SDL may fall back to its off-screen driver: the game then runs unseen.
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"))
    Debug::LogWarning(std::string("No display: SDL's ") + driver + " video driver draws off screen.");
  SDL_StopTextInput();  // desktop SDL starts with text input on; only a focused field wants it
  // Screens name the controls by the device last used; before any input, by whether there is
  // a touch screen at all.
  Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0 || PageHasTouch());
  RefreshSize();
  m_Window.ApplyVSync(Application::vSyncCount());
  m_Controllers->Open();

  // SDL_OpenURL hands the address to the platform's opener as an argument, never to a shell.
  Application::SetURLOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

  if (m_Options.audio) {
    AudioSystem& as = AudioSystem::Get();
    if (m_Audio->Open(&MixCallback, &as.mixerEngine())) {
      as.AttachDevice(m_Audio->sampleRate());
      m_AudioAttached = true;
      m_Audio->SetPaused(false);
    }
  }
  m_Input->SetSizes(m_Window.drawableWidth(), m_Window.drawableHeight(), m_Window.windowWidth(),
                    m_Window.windowHeight());
  Application::SetFocusState(true, false);
  m_Ok = true;
}

SdlBackend::~SdlBackend() {
  // The device thread stops calling the mixer before the engine's audio side takes time
  // keeping back.
  m_Audio->Close();
  if (m_AudioAttached)
    if (Engine* e = Engine::currentOrNull())
      if (auto* as = e->FindSystem<AudioSystem>()) as->DetachDevice();
  if (m_TextInput) SDL_StopTextInput();
  KeepPlacement();
  Application::SetURLOpener(nullptr);
  FileSystem::SetPackageReader(nullptr);
  m_Controllers->Close();
  m_Renderer.reset();  // GL objects go while the context lives
  m_Window.Close();
  if (m_SdlInit) SDL_Quit();
}

std::string SdlBackend::fontPath() const {
  const FontAtlas& font = m_Renderer->font();
  return font.loaded() ? font.path() : std::string();
}

// ---- the loop ----

int SdlBackend::Run() {
  if (!m_Ok) {
    Debug::LogError("The window backend did not start: " + m_Error);
    return 1;
  }
  m_Pacer.Reset();
#ifdef __EMSCRIPTEN__
  // A page cannot loop: the browser calls PageFrame at each of its animation frames. The
  // call never returns (the loop is simulated), so the caller's stack, with the engine and
  // this backend on it, stays as it is while the page lives.
  emscripten_set_main_loop_arg(&SdlBackend::PageFrame, this, 0, 1);
#else
  while (Step()) {
  }
#endif
  SendQuitOnce();
  return 0;
}

void SdlBackend::SendQuitOnce() {
  if (m_QuitSent) return;
  m_QuitSent = true;
  m_Engine.SendApplicationQuit();
}

void SdlBackend::PageFrame(void* self) {
  auto* backend = static_cast<SdlBackend*>(self);
  if (backend->Step()) return;
#ifdef __EMSCRIPTEN__
  emscripten_cancel_main_loop();
#endif
  backend->SendQuitOnce();
  WebPage::NotifyEnded();
}

void SdlBackend::RestartFrameClock() { m_Pacer.Reset(); }

bool SdlBackend::Step() {
  if (!m_Ok) return false;
  if (!PumpEvents()) return false;
  if (m_Background) {
    // Nothing is drawn or simulated in the background (a phone may have taken the surface
    // away); wait for the event that brings the game back. (SDL_WaitEventTimeout with a null
    // event left later events unseen by SDL_PollEvent here, so take the event.) A page
    // cannot wait: its next animation frame looks again (a hidden tab gets none).
    if (!WebPage::inPage()) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    }
    return !m_Quit;
  }
  if (Screen::ResolutionRequest r; Screen::TakeResolutionRequest(r)) {
    m_Window.SetResolution(r.width, r.height, r.fullscreen);
    RefreshSize();
  }
  const int fps = Application::targetFrameRate();
  // A page's frames come from the browser, which cannot be waited for: a frame before its
  // time under the cap is left out.
  const float dt = WebPage::inPage() ? m_Pacer.NextFrameIfDue(fps) : m_Pacer.NextFrame(fps);
  if (dt < 0) return !m_Quit;
  RunFrame(dt);
  Present();
  if (Application::quitRequested()) m_Quit = true;
  return !m_Quit;
}

bool SdlBackend::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !m_Quit;
}

void SdlBackend::RunFrame(float dt) {
  if (!m_Ok) return;
  const uint64_t t0 = SDL_GetPerformanceCounter();
  m_Engine.Frame(dt);
  SyncTextInput();
  SyncPointerLock();
  const uint64_t t1 = SDL_GetPerformanceCounter();
  m_Renderer->Draw(RenderSystem::Get(), m_Engine.FindSystem<UiSystem>(), m_Window.drawableWidth(),
                   m_Window.drawableHeight());
  const double f = static_cast<double>(SDL_GetPerformanceFrequency());
  const uint64_t t2 = SDL_GetPerformanceCounter();
  m_LastFrameSeconds = static_cast<double>(t2 - t0) / f;
  m_LastDrawSeconds = static_cast<double>(t2 - t1) / f;
}

void SdlBackend::Present() {
  if (!m_Ok) return;
  if (m_ScreenshotRequested) {
    m_ScreenshotRequested = false;
    SaveScreenshot();
  }
  m_Window.Swap();
  m_Window.ApplyVSync(Application::vSyncCount());
}

// ---- events ----

void SdlBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      m_Quit = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      SetBackground(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(false);
      return;
    case SDL_APP_LOWMEMORY:
      Debug::LogWarning("The system is low on memory.");
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          RefreshSize();
          m_Window.NotePlacement();
          break;
        case SDL_WINDOWEVENT_MOVED:
          m_Window.NotePlacement();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetBackground(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetBackground(false);
          RefreshSize();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          m_Quit = true;
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      if (!e.key.repeat) {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
          m_Window.ToggleFullscreen();
          RefreshSize();
          if (alt) return;  // Alt+Enter is the window's, not a Return for the game
        }
        if (k == SDLK_F12) m_ScreenshotRequested = true;
      }
      break;
    default:
      break;
  }
  if (m_Input->Handle(e)) return;
  m_Controllers->Handle(e);
}

// ---- lifecycle ----

void SdlBackend::RefreshSize() {
  m_Window.RefreshDrawableSize();
  m_Input->SetSizes(m_Window.drawableWidth(), m_Window.drawableHeight(), m_Window.windowWidth(),
                    m_Window.windowHeight());
}

void SdlBackend::SetFocus(bool focused) {
  if (m_Focused == focused) return;
  m_Focused = focused;
  if (!focused) {
    // Keys and touches released while another window had focus never reach us.
    Input::FeedReleaseAll();
    m_Input->ReleaseAll();
  }
  Application::SetFocusState(m_Focused, m_Background);
  m_Engine.SendApplicationFocus(focused);
}

void SdlBackend::SetBackground(bool background) {
  if (m_Background == background) return;
  m_Background = background;
  Application::SetFocusState(m_Focused, m_Background);
  m_Engine.SendApplicationPause(background);
  m_Audio->SetPaused(background);
  if (!background) m_Pacer.Reset();  // the time away is not one long frame
}

void SdlBackend::SyncPointerLock() {
  const bool want = Input::pointerLocked();
  if (want == m_PointerLocked || (want && m_PointerLockRefused)) return;
  if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) != 0) {
    if (want) {
      m_PointerLockRefused = true;
      Debug::LogWarning(std::string("The mouse cannot be held here; the cursor stays free: ") + SDL_GetError());
    }
    return;
  }
  m_PointerLocked = want;
  m_Input->SetRelative(want);
}

void SdlBackend::SyncTextInput() {
  const UiSystem* ui = m_Engine.FindSystem<UiSystem>();
  const bool want = ui && ui->textInputActive();
  if (want == m_TextInput) return;
  m_TextInput = want;
  if (want) {
    // The candidate window goes under the field: window points, origin top-left.
    const Rect r = ui->textInputRect();
    const float sx = static_cast<float>(m_Window.windowWidth()) / static_cast<float>(m_Window.drawableWidth());
    const float sy = static_cast<float>(m_Window.windowHeight()) / static_cast<float>(m_Window.drawableHeight());
    SDL_Rect sr{static_cast<int>(r.x * sx),
                static_cast<int>((static_cast<float>(m_Window.drawableHeight()) - r.y - r.height) * sy),
                static_cast<int>(r.width * sx), static_cast<int>(r.height * sy)};
    SDL_SetTextInputRect(&sr);
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// ---- pixels and screenshots ----

bool SdlBackend::ReadPixel(int x, int y, unsigned char rgba[4]) const {
  if (!m_Ok || x < 0 || y < 0 || x >= m_Window.drawableWidth() || y >= m_Window.drawableHeight()) return false;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}

std::string SdlBackend::SaveScreenshot() {
  if (!m_Ok) return "";
  m_LastScreenshot = ScreenshotWriter::Capture(Application::persistentDataPath(), m_Window.drawableWidth(),
                                               m_Window.drawableHeight());
  return m_LastScreenshot;
}

}  // namespace engine
