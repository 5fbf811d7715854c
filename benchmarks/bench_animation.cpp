// Animation costs: stepping many animators (state machines with triggers, bools, exit times
// and a speed parameter, each posing two children) and many simple players, and allocations
// per step after warm-up (target 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"

using namespace engine;

namespace {

// Builds clips and a controller in code, poses many small object hierarchies with them, and times
// calls to the animation system's step. Both benchmarks share one shape: create the engine and
// objects, warm up, snapshot the allocation count, run the timed loop, then divide the extra
// allocations by the steps taken. The clips bind to children by name path, so the objects each
// benchmark creates must be named to match. This behaviour counts entries into the Hit state,
// which shows that the state machine really ran.
class Counter final : public StateMachineBehaviour {
 public:
  int enters = 0;
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++enters; }
};

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>(name);
  // Rises to 1 at half the length and returns to 0, so a loop joins smoothly: for Run's 0.8 s the
  // peak is at 0.4 s.
  c->SetCurve("Body", AnimatedProperty::LocalPositionY, AnimationCurve{{0, 0}, {length * 0.5f, 1}, {length, 0}});
  c->SetCurve("Body/Arm", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, 0, length, 90));
  c->SetCurve("Body/Arm", AnimatedProperty::LocalEulerZ, AnimationCurve::Linear(0, -10, length, 10));
  c->setLooping(loop);
  return c;
}

// A runner-like controller: Run (looping, speed from "JumpSpeed") <-> Jump on a bool, any
// state -> Hit on a trigger, Hit -> Run at its end.
std::shared_ptr<AnimatorController> Controller(Counter*& counter) {
  auto ctl = std::make_shared<AnimatorController>("Runner");
  ctl->AddBool("Jumping");
  ctl->AddFloat("JumpSpeed", 1);
  ctl->AddTrigger("Hit");
  AnimatorState* run = ctl->AddState("Run", Clip("Run", 0.8f, true));
  // The parameter keeps its default of 1 here, so playback speed is unchanged while the speed
  // parameter is still in use.
  run->SetSpeedParameter("JumpSpeed");
  AnimatorState* jump = ctl->AddState("Jump", Clip("Jump", 0.6f, false));
  AnimatorState* hit = ctl->AddState("Hit", Clip("Hit", 0.4f, false));
  counter = hit->AddStateMachineBehaviour<Counter>();
  run->AddTransition(jump)->AddCondition(AnimatorConditionMode::If, 0, "Jumping");
  jump->AddTransition(run)->AddCondition(AnimatorConditionMode::IfNot, 0, "Jumping");
  ctl->AddAnyStateTransition(hit)->AddCondition(AnimatorConditionMode::If, 0, "Hit");
  // No condition is added, so the exit time alone ends Hit.
  hit->AddTransition(run, true)->exitTime = 1;
  return ctl;
}

void BM_Animators(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine e;
  Counter* counter = nullptr;
  auto ctl = Controller(counter);
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("Model");
    // The names must match the clip paths "Body" and "Body/Arm", which start below the object
    // holding the animator.
    GameObject* body = GameObject::Create("Body", go->transform());
    GameObject::Create("Arm", body->transform());
    auto* a = go->AddComponent<Animator>();
    a->setController(ctl);
    animators.push_back(a);
  }
  // Looked up once, so the steps pass ids rather than strings.
  const int jumping = Animator::StringToHash("Jumping");
  const int hit = Animator::StringToHash("Hit");
  AnimationSystem& sys = e.System<AnimationSystem>();
  int64_t frame = 0;
  auto step = [&] {
    // Each animator jumps, lands and is hit now and then, at its own phase.
    for (int i = 0; i < count; ++i) {
      // The offset spreads the work over frames: animator 0 starts a jump at frame 45, animator 10
      // at frame 35.
      const int64_t f = frame + i;
      if (f % 45 == 0) animators[static_cast<size_t>(i)]->SetBool(jumping, true);
      if (f % 45 == 20) animators[static_cast<size_t>(i)]->SetBool(jumping, false);
      // At phase 60 the jump begun at 45 is still on. Its bool clears at 65, within Hit's 12 steps
      // (0.4 s at 30 per second).
      if (f % 90 == 60) animators[static_cast<size_t>(i)]->SetTrigger(hit);
    }
    sys.Animate(1.0f / 30);
    ++frame;
  };
  // 120 steps exceed the 90-step cycle, so each animator passes every phase whatever its offset.
  for (int i = 0; i < 120; ++i) step();  // warm-up: every state and binding used once
  const uint64_t allocs = AllocationCounter::count();
  int64_t steps = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  state.counters["allocs/step"] =
      static_cast<double>(AllocationCounter::count() - allocs) / static_cast<double>(steps);
  // A running total that includes warm-up entries, not a per-step figure.
  state.counters["hit enters"] = counter->enters;
}
BENCHMARK(BM_Animators)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Players(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine e;
  auto clip = Clip("Wobble", 1.0f, true);
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("Obstacle");
    GameObject* body = GameObject::Create("Body", go->transform());
    GameObject::Create("Arm", body->transform());
    auto* p = go->AddComponent<Animation>();
    p->clip = clip;
  }
  // Whole frames are needed here because Animate alone is not what runs Start; the timed loop then
  // leaves the rest of the frame out.
  for (int i = 0; i < 10; ++i) e.Frame(1.0f / 30);  // Start plays the clips
  AnimationSystem& sys = e.System<AnimationSystem>();
  const uint64_t allocs = AllocationCounter::count();
  int64_t steps = 0;
  for (auto _ : state) {
    sys.Animate(1.0f / 30);
    ++steps;
  }
  state.counters["allocs/step"] =
      static_cast<double>(AllocationCounter::count() - allocs) / static_cast<double>(steps);
}
BENCHMARK(BM_Players)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
