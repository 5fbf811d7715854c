// alley-runner: the game. The window backend is not here yet, so this runs a small demo
// scene headless for a few seconds of frames and reports what happened.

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
#include "platform/headless/HeadlessBackend.h"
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

}  // namespace

int main(int argc, char** argv) {
  float seconds = 3.0f;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: alley-runner [--seconds S]\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::stof(argv[++i]);
  }
  Engine engine;
  HeadlessBackend backend(engine);
  Random::InitState(2026);
  SceneManager::SetBuildList({{"Demo", BuildDemo}});
  SceneManager::LoadScene("Demo");
  std::printf("alley-runner: running headless (no window backend yet): a demo scene for %.1f s of frames\n",
              static_cast<double>(seconds));
  backend.RunSeconds(seconds);
  auto* runner = GameObject::Find("Runner")->GetComponent<DemoRunner>();
  Vector3 p = runner->transform()->position();
  std::printf("alley-runner: %d frames, the runner ran %.1f m and changed lane %d times (headless)\n",
              backend.framesRun(), static_cast<double>(p.z), runner->laneChanges);
  return 0;
}
