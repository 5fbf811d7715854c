// alley-runner: the game. Opens the window (SDL2 + OpenGL ES 3) with the demo scene until
// the runner takes its place; `--headless` runs the small headless demo for a few seconds
// of frames instead and reports what happened.
//
//   alley-runner [--headless] [--seconds S] [--screenshot]
//     --seconds S    windowed: quit after S seconds (0: run until the window closes);
//                    headless: seconds of frames to run (3 by default)
//     --screenshot   windowed: write a screenshot (as F12 does) just before quitting

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "content/demo/DemoScene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

// A runner stand-in: moves forward and hops from lane to lane every half second.
class DemoRunner : public Behaviour {
  ENGINE_COMPONENT(DemoRunner)
 public:
  float speed = 10.0f;
  int lane = 1;
  int laneChanges = 0;
  void Start() override { StartCoroutine(ChangeLanes()); }
  void Update() override {
    Vector3 p = transform()->position();
    p.z += speed * Time::deltaTime();
    p.x = math::MoveTowards(p.x, (static_cast<float>(lane) - 1.0f) * 1.0f, 5.0f * Time::deltaTime());
    transform()->setPosition(p);
  }
  Task ChangeLanes() {
    for (;;) {
      co_await WaitForSeconds(0.5f);
      lane = Random::Range(0, 3);
      ++laneChanges;
    }
  }
};

void BuildDemo() {
  auto* runner = GameObject::Create("Runner");
  runner->AddComponent<DemoRunner>();
  for (int i = 0; i < 5; ++i) {
    auto* marker = GameObject::Create("Marker " + std::to_string(i));
    marker->transform()->setPosition({0, 0, 10.0f * static_cast<float>(i)});
  }
}

int RunHeadless(float seconds) {
  Engine engine;
  HeadlessBackend backend(engine);
  Random::InitState(2026);
  SceneManager::SetBuildList({{"Demo", BuildDemo}});
  SceneManager::LoadScene("Demo");
  std::printf("alley-runner: running headless: a demo scene for %.1f s of frames\n",
              static_cast<double>(seconds));
  backend.RunSeconds(seconds);
  auto* runner = GameObject::Find("Runner")->GetComponent<DemoRunner>();
  Vector3 p = runner->transform()->position();
  std::printf("alley-runner: %d frames, the runner ran %.1f m and changed lane %d times (headless)\n",
              backend.framesRun(), static_cast<double>(p.z), runner->laneChanges);
  return 0;
}

// Quits the windowed demo after a set time, taking a screenshot first when asked.
class TimedQuit : public Behaviour {
  ENGINE_COMPONENT(TimedQuit)
 public:
  float seconds = 0;
  bool screenshot = false;
  SdlBackend* backend = nullptr;  // never null while the demo runs
  void Update() override {
    if (seconds <= 0 || Time::unscaledTime() < seconds) return;
    if (screenshot && backend) backend->RequestScreenshot();
    Application::Quit();
    seconds = 0;
  }
};

int RunWindow(float seconds, bool screenshot) {
  Engine engine;
  SdlBackend backend(engine);
  if (!backend.ok()) {
    std::fprintf(stderr, "alley-runner: the window could not open (%s); try --headless\n", backend.error().c_str());
    return 1;
  }
  Random::InitState(2026);
  SceneManager::SetBuildList({{DemoScene::kName, DemoScene::Build}});
  SceneManager::LoadScene(DemoScene::kName);
  if (seconds > 0 || screenshot) {
    auto* q = GameObject::Create("Timed quit");
    DontDestroyOnLoad(q);
    auto* t = q->AddComponent<TimedQuit>();
    t->seconds = seconds > 0 ? seconds : 3.0f;
    t->screenshot = screenshot;
    t->backend = &backend;
  }
  std::printf("alley-runner: window open (%dx%d pixels); data folder %s\n", Screen::width(), Screen::height(),
              Application::persistentDataPath().c_str());
  return backend.Run();
}

}  // namespace

int main(int argc, char** argv) {
  float seconds = -1;
  bool headless = false, screenshot = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: alley-runner [--headless] [--seconds S] [--screenshot]\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = true;
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::stof(argv[++i]);
  }
  if (headless) return RunHeadless(seconds < 0 ? 3.0f : seconds);
  return RunWindow(seconds < 0 ? 0.0f : seconds, screenshot);
}
