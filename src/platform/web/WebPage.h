#pragma once
// The game's side of the web page it runs in (the WebAssembly build): what the page asks of
// the game, and what the game tells the page. In a build for anything but a web page every
// call here does nothing, so the game and its programs call them unconditionally.
//
// The page (apps/alley-runner/web) reaches the game through exported C functions:
//   alley_run_script(text)  runs a UI script through the handler the program set and
//                           returns its outcome (window.alley.script, window.alley.dump)
//   alley_scene_names()     the names of the build list's scenes, a JSON array
//                           (window.alley.scenes; the page starts on one with ?scene=NAME)
// and the game reaches the page through functions the page's bridge defines on Module:
//   Module.alleyPersist()   write the data folder back to IndexedDB (after a save)
//   Module.alleyEnded()     the game has quit: the page offers to start it again

#include <functional>
#include <string>
#include <vector>

namespace engine {

class WebPage {
 public:
  // True in a build for a web page.
  static bool inPage();

  // Runs a UI script for the page: takes the script's text, returns its outcome as one JSON
  // object. Called between two of the page's frames, never inside one. Empty: the page's
  // scripts are answered with an error object.
  using ScriptHandler = std::function<std::string(const std::string& script)>;
  static void SetScriptHandler(ScriptHandler handler);
  // What the page's script call returns (the handler's answer, or the error object).
  static std::string RunScript(const std::string& script);

  // The scene names the page may start on (alley_scene_names), in build-list order.
  static void SetSceneNames(std::vector<std::string> names);
  static const std::vector<std::string>& sceneNames();

  // Asks the page to write the persistent data folder back to the browser's storage. The
  // write starts once the game's current work is done (so a save that renames several files
  // goes out whole, in one IndexedDB transaction); asked again while one is under way, one
  // more follows it.
  static void PersistData();
  // Tells the page that the game quit (its main loop has ended).
  static void NotifyEnded();
};

}  // namespace engine
