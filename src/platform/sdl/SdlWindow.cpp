#include "platform/sdl/SdlWindow.h"

#include <algorithm>

#include <SDL.h>
#include <GLES3/gl3.h>

#include "platform/app/Debug.h"
#include "platform/input/Input.h"

namespace engine {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const SdlWindowOptions& o) {
  Close();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // UI clipping uses the scissor box, not stencil
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  m_Window = SDL_CreateWindow(o.title.c_str(), o.placed ? o.x : SDL_WINDOWPOS_CENTERED,
                              o.placed ? o.y : SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!m_Window) {
    m_Error = std::string("could not open the window: ") + SDL_GetError();
    return false;
  }
  m_Context = SDL_GL_CreateContext(m_Window);
  if (!m_Context) {
    m_Error = std::string("could not create an OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(m_Window, m_Context);
  RefreshDrawableSize();
  // The plain window as asked for: a window opened full screen or maximized returns to it.
  m_Plain = WindowPlacement();
  m_Plain.width = o.width;
  m_Plain.height = o.height;
  m_Plain.hasPosition = o.placed;
  m_Plain.x = o.x;
  m_Plain.y = o.y;
  NotePlacement();
  return true;
}

void SdlWindow::SetIcon(int size, const std::vector<uint8_t>& rgba) {
  if (!m_Window || size <= 0 || rgba.size() != static_cast<size_t>(size) * size * 4) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size, size, 32, size * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) {
    Debug::LogWarning(std::string("The window's icon could not be made: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(m_Window, icon);  // SDL keeps a copy
  SDL_FreeSurface(icon);
}

void SdlWindow::NotePlacement() {
  if (!m_Window) return;
  if (SDL_GetWindowFlags(m_Window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(m_Window, &m_Plain.width, &m_Plain.height);
  // Wayland never tells a window where it is (the position reads 0, 0).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "wayland") {
    m_Plain.hasPosition = false;
    return;
  }
  SDL_GetWindowPosition(m_Window, &m_Plain.x, &m_Plain.y);
  m_Plain.hasPosition = true;
}

WindowPlacement SdlWindow::placement() const {
  WindowPlacement p = m_Plain;
  if (m_Window) {
    const Uint32 flags = SDL_GetWindowFlags(m_Window);
    p.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    p.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  }
  return p;
}

// The context goes before the window it draws to. Nulling both makes a repeated call harmless, and
// resetting m_AppliedVSync lets the next context receive its swap interval even if the count is
// unchanged.
void SdlWindow::Close() {
  if (m_Context) SDL_GL_DeleteContext(m_Context);
  m_Context = nullptr;
  if (m_Window) SDL_DestroyWindow(m_Window);
  m_Window = nullptr;
  m_AppliedVSync = -100;
}

void SdlWindow::RefreshDrawableSize() {
  if (!m_Window) return;
  SDL_GL_GetDrawableSize(m_Window, &m_DrawableW, &m_DrawableH);
  SDL_GetWindowSize(m_Window, &m_WindowW, &m_WindowH);
  // At least 1, so code that divides by the drawable size, such as SdlBackend::SyncTextInput,
  // never divides by zero.
  if (m_DrawableW < 1) m_DrawableW = 1;
  if (m_DrawableH < 1) m_DrawableH = 1;
  Screen::SetSize(m_DrawableW, m_DrawableH);
  // Screen DPI: SDL reports the display's; scale it by the drawable/window ratio so it
  // describes drawable pixels.
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(m_Window);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    // A 540-point window with 1080 drawable pixels has ratio 2, so a 160 dpi display is reported
    // as 320.
    const float ratio = m_WindowW > 0 ? static_cast<float>(m_DrawableW) / m_WindowW : 1.0f;
    Screen::SetDpi(ddpi * ratio);
  }
}

bool SdlWindow::isFullscreen() const {
  // The desktop flag has several bits and shares one with exclusive fullscreen, so the whole mask
  // is compared.
  return m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::ToggleFullscreen() {
  if (!m_Window) return;
  const bool to = !isFullscreen();
  if (SDL_SetWindowFullscreen(m_Window, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Debug::LogWarning(std::string("Could not change fullscreen: ") + SDL_GetError());
  RefreshDrawableSize();
}

// Width and height are drawable pixels and count only when windowed; desktop fullscreen takes the
// display's size.
void SdlWindow::SetResolution(int width, int height, bool fullscreen) {
  if (!m_Window) return;
  if (SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Debug::LogWarning(std::string("Could not change fullscreen: ") + SDL_GetError());
  if (!fullscreen) {
    // Window points carry drawable pixels at the display's scale.
    const float sx = m_DrawableW > 0 ? static_cast<float>(m_WindowW) / m_DrawableW : 1.0f;
    const float sy = m_DrawableH > 0 ? static_cast<float>(m_WindowH) / m_DrawableH : 1.0f;
    // At 540 points for 1080 pixels the scale is 0.5, so a request for 721 pixels gives 360.5
    // points, rounded to 361.
    SDL_SetWindowSize(m_Window, std::max(1, static_cast<int>(width * sx + 0.5f)),
                      std::max(1, static_cast<int>(height * sy + 0.5f)));
  }
  RefreshDrawableSize();
}

// m_AppliedVSync holds the count asked for and m_SwapInterval the interval chosen for it. They can
// differ: a count of 1 gives -1 where adaptive sync is accepted. Comparing the counts keeps the
// per-frame call from setting the interval again.
int SdlWindow::ApplyVSync(int vSyncCount) {
  if (!m_Context || vSyncCount == m_AppliedVSync) return m_SwapInterval;
  m_AppliedVSync = vSyncCount;
  if (vSyncCount <= 0) {
    SDL_GL_SetSwapInterval(0);
    m_SwapInterval = 0;
  } else if (vSyncCount == 1) {
    // Adaptive: late frames tear instead of waiting a whole blank.
    if (SDL_GL_SetSwapInterval(-1) == 0) {
      m_SwapInterval = -1;
    } else {
      SDL_GL_SetSwapInterval(1);
      m_SwapInterval = 1;
    }
  } else {
    SDL_GL_SetSwapInterval(vSyncCount);
    m_SwapInterval = vSyncCount;
  }
  return m_SwapInterval;
}

void SdlWindow::Swap() {
  if (m_Window) SDL_GL_SwapWindow(m_Window);
}

std::string SdlWindow::Describe() const {
  if (!m_Context) return "no context";
  auto str = [](GLenum e) {
    // glGetString may return null, from which a std::string must not be built.
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + ", " + str(GL_RENDERER) + ", drawable " + std::to_string(m_DrawableW) +
         "x" + std::to_string(m_DrawableH);
}

}  // namespace engine
