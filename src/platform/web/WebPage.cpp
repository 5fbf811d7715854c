#include "platform/web/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
WebPage::ScriptHandler& Handler() {
  static WebPage::ScriptHandler handler;
  return handler;
}
}  // namespace

bool WebPage::inPage() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

void WebPage::SetScriptHandler(ScriptHandler handler) { Handler() = std::move(handler); }

std::string WebPage::RunScript(const std::string& script) {
  if (!Handler()) return R"({"ok":false,"line":0,"message":"the game takes no scripts yet","dumps":[],"notes":[]})";
  return Handler()(script);
}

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
#endif
