#include "platform/app/Application.h"

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

#include <thread>

namespace engine {
namespace {
// The settings of one engine (an engine system: a new engine starts from the defaults, with
// no opener and no quit asked for).
struct AppState final : EngineSystem {
  std::string dataPath = ".";
  std::string configPath;  // empty: the data folder
  bool quit = false;
  std::function<bool(const std::string&)> opener;
  std::string lastUrl;
  int targetFrameRate = -1;
  int vSync = 1;
  bool focused = true;
  bool paused = false;
};
AppState& S() { return Engine::current().System<AppState>(); }
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

const std::string& Application::persistentDataPath() { return S().dataPath; }
// Strips trailing slashes but keeps a lone "/": "/a//" becomes "/a".
void Application::SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  S().dataPath = std::move(path);
}

const std::string& Application::configPath() { return S().configPath.empty() ? S().dataPath : S().configPath; }
void Application::SetConfigPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  S().configPath = std::move(path);
}

void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::ClearQuitRequest() { S().quit = false; }

bool Application::IsOpenableURL(std::string_view url) {
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() <= rest) return false;  // a scheme with no host
  // Read as unsigned: with a signed char, bytes from 0x80 up would be negative and be refused as
  // control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;  // spaces and control characters
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    Debug::LogWarning("Refused to open the address \"" + std::string(url) +
                      "\": only http and https addresses are opened.");
    return false;
  }
  // Recorded before the opener runs, so an address the opener fails on is still reported; a
  // refused one leaves the earlier value.
  S().lastUrl = std::string(url);
  if (!S().opener) {
    Debug::Log("Would open " + S().lastUrl + " (no browser on this backend).");
    return true;
  }
  bool ok = S().opener(S().lastUrl);
  if (!ok) Debug::LogWarning("Could not open " + S().lastUrl);
  return ok;
}

void Application::SetURLOpener(std::function<bool(const std::string&)> opener) {
  S().opener = std::move(opener);
}
const std::string& Application::lastOpenedURL() { return S().lastUrl; }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
int Application::vSyncCount() { return S().vSync; }
void Application::SetVSyncCount(int count) { S().vSync = count; }

int Application::workerThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 0;  // a page without threads: std::thread would only abort
#else
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 1 ? static_cast<int>(hardware) - 1 : 1;
#endif
}

bool Application::isFocused() { return S().focused; }
bool Application::isPaused() { return S().paused; }
void Application::SetFocusState(bool focused, bool paused) {
  S().focused = focused;
  S().paused = paused;
}

}  // namespace engine
