#include "platform/web/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#endif

namespace engine {

namespace {
// What the page reaches through the exported functions: one page per process.
struct PageHooks {
  WebPage::ScriptHandler handler;
  std::vector<std::string> scenes;
};
PageHooks& Hooks() {
  static PageHooks hooks;
  return hooks;
}
}  // namespace

bool WebPage::inPage() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

void WebPage::SetScriptHandler(ScriptHandler handler) { Hooks().handler = std::move(handler); }

std::string WebPage::RunScript(const std::string& script) {
  if (!Hooks().handler)
    return R"({"ok":false,"line":0,"message":"the game takes no scripts yet","dumps":[],"notes":[]})";
  return Hooks().handler(script);
}

void WebPage::SetSceneNames(std::vector<std::string> names) { Hooks().scenes = std::move(names); }
const std::vector<std::string>& WebPage::sceneNames() { return Hooks().scenes; }

void WebPage::PersistData() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.alleyPersist) Module.alleyPersist();
  });
#endif
}

void WebPage::NotifyEnded() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.alleyEnded) Module.alleyEnded();
  });
#endif
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// The page's entry: the outcome stays valid until the next call (the page copies it at once).
extern "C" EMSCRIPTEN_KEEPALIVE const char* alley_run_script(const char* text) {
  static std::string outcome;
  outcome = engine::WebPage::RunScript(text ? text : "");
  return outcome.c_str();
}

// The build list's names as a JSON array.
extern "C" EMSCRIPTEN_KEEPALIVE const char* alley_scene_names() {
  static std::string list;
  list = nlohmann::json(engine::WebPage::sceneNames()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return list.c_str();
}
#endif
