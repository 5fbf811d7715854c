#pragma once
// Where a desktop program keeps the player's files, by the XDG base directory rules:
//   data    $XDG_DATA_HOME/<name>, else ~/.local/share/<name>     the progress
//   config  $XDG_CONFIG_HOME/<name>, else ~/.config/<name>        the settings
//   state   $XDG_STATE_HOME/<name>, else ~/.local/state/<name>    the window's size and place
// A variable that is unset, empty or a relative path is passed over, as the rules ask; with
// no HOME either the folder is "" (unknown). The folders are only named here; Make creates
// one. Phones have no such folders: there the window backend takes SDL_GetPrefPath.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct DesktopFolders {
  std::string data;
  std::string config;
  std::string state;

  // Reads a variable of the environment; null when it is unset. Tests give their own.
  using Environment = std::function<const char*(const char*)>;
  static Environment ProcessEnvironment();

  static DesktopFolders For(std::string_view name, const Environment& env = ProcessEnvironment());

  // The folder SDL_GetPrefPath(org, app) gives on Linux, without making it:
  // $XDG_DATA_HOME/org/app (taken as it stands), else ~/.local/share/org/app; "" with neither.
  // Earlier versions of a program kept their files there.
  static std::string PrefPath(std::string_view org, std::string_view app,
                              const Environment& env = ProcessEnvironment());

  // Creates `folder` and its missing parents, the new ones readable by the owner only (0700),
  // as the rules ask. True when it is a folder now; false with the reason in `why`.
  static bool Make(const std::string& folder, std::string& why);
};

}  // namespace engine
