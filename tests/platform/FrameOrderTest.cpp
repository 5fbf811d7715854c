// The frame's phase order and how behaviours created or destroyed mid-frame behave.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Time.h"
#include "platform/tasks/TaskScheduler.h"
#include "support/Recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

struct PhaseSystem : EngineSystem {
  Journal* journal = nullptr;
  void FixedStep(float) override { journal->Add("sys.FixedStep"); }
  void Animate(float) override { journal->Add("sys.Animate"); }
  void Render() override { journal->Add("sys.Render"); }
  void EndFrame(float) override { journal->Add("sys.EndFrame"); }
};

class TaskRecorder : public Behaviour {
  ENGINE_COMPONENT(TaskRecorder)
 public:
  Journal* journal = nullptr;
  void Start() override {
    StartCoroutine(EveryFrame());
    StartCoroutine(EveryEndOfFrame());
  }
  Task EveryFrame() {
    for (;;) {
      co_await NextFrame();
      journal->Add("task.NextFrame");
    }
  }
  Task EveryEndOfFrame() {
    for (;;) {
      co_await EndOfFrame();
      journal->Add("task.EndOfFrame");
    }
  }
};

}  // namespace

TEST(FrameOrder, PhasesRunInOrder) {
  Journal j;  // outlives the engine, whose teardown still records
  Engine e;
  e.System<PhaseSystem>().journal = &j;
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>(&j);
  go->AddComponent<TaskRecorder>()->journal = &j;
  EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

  e.Frame(0.02f);  // first frame: exactly one fixed step, Start, no task resume yet
  e.Frame(0.02f);
  j.lines.clear();
  e.Frame(0.02f);
  std::vector<std::string> expected = {"r.FixedUpdate", "sys.FixedStep", "r.Update", "task.NextFrame",
                                       "sys.Animate",   "r.LateUpdate",  "r.OnGUI",  "sys.Render",
                                       "task.EndOfFrame", "sys.EndFrame"};
  EXPECT_EQ(j.lines, expected);
}

TEST(FrameOrder, StartRunsBeforeFirstUpdateAndAfterFixedStep) {
  Journal j;  // outlives the engine, whose teardown still records
  Engine e;
  GameObject::Create("a")->AddComponent<Recorder>(&j);
  e.Frame(0.02f);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                               "r.LateUpdate", "r.OnGUI"}));
}

TEST(FrameOrder, FixedStepsFollowTheAccumulatorAndTheCap) {
  Journal j;  // outlives the engine, whose teardown still records
  Engine e;
  GameObject::Create("a")->AddComponent<Recorder>(&j);
  e.Frame(0.02f);  // start
  auto fixedIn = [&](float dt) {
    j.lines.clear();
    e.Frame(dt);
    return j.Count("r.FixedUpdate");
  };
  EXPECT_EQ(fixedIn(0.01f), 0);
  EXPECT_EQ(fixedIn(0.01f), 1);   // the two halves add up
  EXPECT_EQ(fixedIn(0.05f), 2);   // 0.05 -> 2 steps, 0.01 carried
  EXPECT_EQ(fixedIn(0.01f), 1);
  EXPECT_EQ(fixedIn(5.0f), 16);   // capped at 1/3 s
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
  Time::setTimeScale(0.0f);
  EXPECT_EQ(fixedIn(0.1f), 0);    // frozen game time: no physics steps
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
}

namespace {
// Creates a behaviour in one moment and destroys one in another.
class Spawner : public Behaviour {
  ENGINE_COMPONENT(Spawner)
 public:
  Journal* journal = nullptr;
  bool spawned = false;
  Handle<GameObject> victim;
  void Update() override {
    if (!spawned) {
      spawned = true;
      GameObject::Create("child")->AddComponent<Recorder>(journal, "new");
      if (victim) Object::Destroy(victim.get());
    }
  }
};
}  // namespace

TEST(FrameOrder, CreatedMidFrameStartsNextFrameAndDestroyedAtTheSweep) {
  Journal j;  // outlives the engine, whose teardown still records
  Engine e;
  auto* victim = GameObject::Create("victim");
  victim->AddComponent<Recorder>(&j, "victim");
  auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
  s->journal = &j;
  s->victim = victim;
  Handle<GameObject> victimHandle = victim;

  e.Frame(0.02f);
  // The new behaviour woke at once but was not updated in the frame it was created.
  EXPECT_GE(j.IndexOf("new.Awake"), 0);
  EXPECT_EQ(j.Count("new.Update"), 0);
  EXPECT_EQ(j.Count("new.LateUpdate"), 0);
  // The victim still got its LateUpdate: destruction waits for the end of the frame.
  EXPECT_EQ(j.Count("victim.LateUpdate"), 1);
  EXPECT_GT(j.IndexOf("victim.OnDestroy"), j.IndexOf("victim.LateUpdate"));
  EXPECT_GT(j.IndexOf("victim.OnDestroy"), j.IndexOf("victim.OnDisable"));
  EXPECT_FALSE(victimHandle);

  j.lines.clear();
  e.Frame(0.02f);
  EXPECT_EQ(j.IndexOf("new.Start"), 0);
  EXPECT_EQ(j.Count("new.Update"), 1);
}

TEST(FrameOrder, DeactivationAndReactivation) {
  Journal j, j2;  // outlive the engine, whose teardown still records OnDisable/OnDestroy
  Engine e;
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Recorder>(&j);
  e.Frame(0.02f);
  j.lines.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(j.lines, (std::vector<std::string>{"r.OnDisable"}));
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  e.Frame(0.02f);
  EXPECT_EQ(j.Count("r.Update"), 0);
  parent->SetActive(true);
  e.Frame(0.02f);
  EXPECT_EQ(j.Count("r.OnEnable"), 1);
  EXPECT_EQ(j.Count("r.Start"), 0);  // started once only
  EXPECT_EQ(j.Count("r.Update"), 1);

  // An object created inactive wakes on its first activation.
  auto* late = GameObject::Create("late");
  late->SetActive(false);
  late->AddComponent<Recorder>(&j2);
  EXPECT_TRUE(j2.lines.empty());
  late->SetActive(true);
  EXPECT_EQ(j2.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}
