#include "platform/app/DesktopFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// An absolute path from the variable, or "" when it is unset, empty or relative.
std::string Absolute(const DesktopFolders::Environment& env, const char* variable) {
  const char* v = env ? env(variable) : nullptr;
  if (!v || v[0] != '/') return {};
  std::string path = v;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// "<$variable>/<name>", else "<$HOME>/<fallback>/<name>", else "".
std::string Folder(const DesktopFolders::Environment& env, const char* variable, const char* fallback,
                   std::string_view name) {
  std::string base = Absolute(env, variable);
  if (base.empty()) {
    base = Absolute(env, "HOME");
    if (base.empty()) return {};
    if (base != "/") base += '/';
    base += fallback;
  }
  if (base != "/") base += '/';
  return base + std::string(name);
}

}  // namespace

DesktopFolders::Environment DesktopFolders::ProcessEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

DesktopFolders DesktopFolders::For(std::string_view name, const Environment& env) {
  DesktopFolders f;
  f.data = Folder(env, "XDG_DATA_HOME", ".local/share", name);
  f.config = Folder(env, "XDG_CONFIG_HOME", ".config", name);
  f.state = Folder(env, "XDG_STATE_HOME", ".local/state", name);
  return f;
}

std::string DesktopFolders::PrefPath(std::string_view org, std::string_view app, const Environment& env) {
  // SDL's own rule (SDL 2): XDG_DATA_HOME whenever it is set, else HOME/.local/share.
  const char* data = env ? env("XDG_DATA_HOME") : nullptr;
  std::string base;
  if (data) {
    base = data;
  } else {
    const char* home = env ? env("HOME") : nullptr;
    if (!home) return {};
    base = std::string(home) + "/.local/share";
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + std::string(org) + "/" + std::string(app);
}

bool DesktopFolders::Make(const std::string& folder, std::string& why) {
  if (folder.empty()) {
    why = "no folder is known (neither the XDG variable nor HOME is set)";
    return false;
  }
  // Each missing folder from the top down.
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    struct stat st;
    if (::stat(part.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      why = part + " is not a folder";
      return false;
    }
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot make the folder " + part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace engine
