// The engine's own state belongs to one engine: whatever a test or the game changes in one,
// the next engine starts from the defaults, with no listener of the last one left behind.

#include <gtest/gtest.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneManager.h"
#include "support/FreshEngineCase.h"

using namespace engine;
using testing_support::FreshEngineCase;

namespace {

struct Heard final : Input::Listener {
  int events = 0;
  void OnInputEvent(const InputEvent&) override { ++events; }
};

// The velocity of the first particle a new unseeded particle system emits.
Vector3 FirstParticle() {
  auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->Emit(1);
  return ps->particles().empty() ? Vector3(0) : ps->particles()[0].velocity;
}

}  // namespace

TEST(FreshEngine, NothingAnEngineChangedReachesTheNext) {
  Debug::SetEchoToStderr(false);
  static Heard tap, diversion;
  static int opened = 0;
  static Vector3 firstSparks(0);
  const FreshEngineCase cases[] = {
      {"a key held", [] { Input::FeedKey(KeyCode::A, true); }, [] { return !Input::GetKey(KeyCode::A); }},
      {"a touch screen missing", [] { Input::SetTouchSupported(false); }, [] { return Input::touchSupported(); }},
      {"the tap", [] { Input::SetTap(&tap); }, [] { return Input::tap() == nullptr; }},
      {"the diversion", [] { Input::SetDiversion(&diversion); }, [] { return Input::diversion() == nullptr; }},
      {"the screen", [] { Screen::SetSize(320, 240); Screen::SetDpi(300); },
       [] { return Screen::width() == 1080 && Screen::height() == 1920 && Screen::dpi() == 160.0f; }},
      {"a resolution asked for", [] { Screen::SetResolution(800, 600, false); },
       [] {
         Screen::ResolutionRequest r;
         return !Screen::TakeResolutionRequest(r);
       }},
      {"a quit asked for", [] { Application::Quit(); }, [] { return !Application::quitRequested(); }},
      {"the data folder", [] { Application::SetPersistentDataPath("/nowhere"); },
       [] { return Application::persistentDataPath() == "."; }},
      {"the address opener",
       [] {
         Application::SetURLOpener([](const std::string&) { return ++opened > 0; });
         Application::OpenURL("https://example.com/alley");
       },
       [] {
         const bool none = Application::lastOpenedURL().empty();
         const int before = opened;
         Application::OpenURL("https://example.com/alley");
         return none && opened == before;
       }},
      {"the frame rate and vertical sync", [] { Application::SetTargetFrameRate(30); Application::SetVSyncCount(0); },
       [] { return Application::targetFrameRate() == -1 && Application::vSyncCount() == 1; }},
      {"the focus", [] { Application::SetFocusState(false, true); },
       [] { return Application::isFocused() && !Application::isPaused(); }},
      {"the build list", [] { SceneManager::SetBuildList({{"Somewhere", [] {}}}); },
       [] { return SceneManager::sceneCountInBuildSettings() == 0; }},
      {"a template in the catalog", [] { Addressables::RegisterTemplate("Kept", GameObject::CreateTemplate("Kept")); },
       [] { return !Addressables::Contains("Kept"); }},
      {"a request on its way", [] { Addressables::LoadAssetAsync<Object>(AssetReference("Nowhere")); },
       [] { return Addressables::pendingCount() == 0; }},
      {"the particles' own seeds", [] { firstSparks = FirstParticle(); },
       [] { return FirstParticle() == firstSparks; }},
  };
  FreshEngineCase::Run(cases);
  Debug::SetEchoToStderr(true);
}
