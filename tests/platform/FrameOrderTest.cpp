// The frame's phase order and how behaviours created or destroyed mid-frame behave.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Time.h"
#include "platform/tasks/detail/TaskScheduler.h"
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

// Two more kinds of service that note their steps by name.
struct NamedStepA : EngineSystem {
  std::vector<char>* steps = nullptr;
  void FixedStep(float) override { steps->push_back('A'); }
};
struct NamedStepB : EngineSystem {
  std::vector<char>* steps = nullptr;
  void FixedStep(float) override { steps->push_back('B'); }
};

// Services that ask for another while they are torn down, and a count of those made and gone.
struct Lifetimes {
  int made = 0, gone = 0;
};
Lifetimes g_Early, g_Late;
int g_SeenInTeardown = 0;
struct EarlyService : EngineSystem {
  int value = 7;
  EarlyService() { ++g_Early.made; }
  ~EarlyService() override {
    value = -1;
    ++g_Early.gone;
  }
};
struct LateService : EngineSystem {
  LateService() { ++g_Late.made; }
  ~LateService() override { ++g_Late.gone; }
};
// Made after EarlyService, so torn down after it; asks for both kinds on its way out.
struct AsksOnTeardown : EngineSystem {
  ~AsksOnTeardown() override {
    g_SeenInTeardown = Engine::current().System<EarlyService>().value;
    Engine::current().System<LateService>();
  }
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

// A service is made on first use, once per engine, and found again; each engine has its own;
// they step in the order they were made, whatever order their kinds were first seen in.
TEST(FrameOrder, ServicesAreMadeOncePerEngineAndStepInTheOrderMade) {
  std::vector<char> steps;
  {
    Engine e;
    EXPECT_EQ(e.FindSystem<NamedStepA>(), nullptr);
    NamedStepA& a = e.System<NamedStepA>();
    EXPECT_EQ(&e.System<NamedStepA>(), &a);
    EXPECT_EQ(e.FindSystem<NamedStepA>(), &a);
    EXPECT_EQ(e.FindSystem<NamedStepB>(), nullptr);
    a.steps = &steps;
    e.System<NamedStepB>().steps = &steps;
    e.Frame(Time::fixedDeltaTime());
  }
  {
    Engine e;
    EXPECT_EQ(e.FindSystem<NamedStepA>(), nullptr) << "a new engine starts with none";
    e.System<NamedStepB>().steps = &steps;
    e.System<NamedStepA>().steps = &steps;
    e.Frame(Time::fixedDeltaTime());
  }
  EXPECT_EQ(std::string(steps.begin(), steps.end()), "ABBA");
}

// A service asked for while the engine tears its services down is never one already gone:
// it is made afresh, and torn down in turn, like one never made before.
TEST(FrameOrder, AServiceAskedForDuringTeardownIsMadeAfreshAndTornDownToo) {
  g_Early = g_Late = {};
  {
    Engine e;
    e.System<EarlyService>();
    e.System<AsksOnTeardown>();
  }
  EXPECT_EQ(g_SeenInTeardown, 7);
  EXPECT_EQ(g_Early.made, 2);
  EXPECT_EQ(g_Early.gone, 2);
  EXPECT_EQ(g_Late.made, 1);
  EXPECT_EQ(g_Late.gone, 1);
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

namespace {
// Which moment a probe counts and, once, switches its target off and on again in.
enum class Moment { FixedUpdate, Update, LateUpdate, OnGUI, Pause, Focus, Quit };

class ToggleProbe : public Behaviour {
  ENGINE_COMPONENT(ToggleProbe)
 public:
  Moment moment = Moment::Update;
  ToggleProbe* target = nullptr;  // switched off and on in `moment`, once
  int calls = 0;                  // of `moment`
  void FixedUpdate() override { Hit(Moment::FixedUpdate); }
  void Update() override { Hit(Moment::Update); }
  void LateUpdate() override { Hit(Moment::LateUpdate); }
  void OnGUI() override { Hit(Moment::OnGUI); }
  void OnApplicationPause(bool) override { Hit(Moment::Pause); }
  void OnApplicationFocus(bool) override { Hit(Moment::Focus); }
  void OnApplicationQuit() override { Hit(Moment::Quit); }

 private:
  void Hit(Moment m) {
    if (m != moment) return;
    ++calls;
    if (ToggleProbe* t = target) {
      target = nullptr;
      t->setEnabled(false);
      t->setEnabled(true);
    }
  }
};

// Runs one round of the moment: a frame of one fixed step, or the backend's message.
void RunMoment(Engine& e, Moment m) {
  switch (m) {
    case Moment::Pause: e.SendApplicationPause(true); break;
    case Moment::Focus: e.SendApplicationFocus(false); break;
    case Moment::Quit: e.SendApplicationQuit(); break;
    default: e.Frame(0.02f); break;
  }
}
}  // namespace

// A behaviour switched off and on again while a moment walks the live behaviours is live
// again at once, but the walk under way does not reach it a second time (or, when it had
// not been reached yet, at all): it is called from the next round on.
TEST(FrameOrder, ReenabledDuringAMomentIsCalledFromTheNextRound) {
  struct Case {
    const char* name;
    Moment moment;
    enum { Itself, Earlier, Later } toggled;  // the behaviour switched, seen from the switcher
    int callsThisRound;                       // of the switched behaviour
  };
  const Case cases[] = {
      {"FixedUpdate itself", Moment::FixedUpdate, Case::Itself, 1},
      {"FixedUpdate earlier", Moment::FixedUpdate, Case::Earlier, 1},
      {"FixedUpdate later", Moment::FixedUpdate, Case::Later, 0},
      {"Update itself", Moment::Update, Case::Itself, 1},
      {"Update earlier", Moment::Update, Case::Earlier, 1},
      {"Update later", Moment::Update, Case::Later, 0},
      {"LateUpdate itself", Moment::LateUpdate, Case::Itself, 1},
      {"LateUpdate earlier", Moment::LateUpdate, Case::Earlier, 1},
      {"LateUpdate later", Moment::LateUpdate, Case::Later, 0},
      {"OnGUI itself", Moment::OnGUI, Case::Itself, 1},
      {"OnGUI earlier", Moment::OnGUI, Case::Earlier, 1},
      {"OnGUI later", Moment::OnGUI, Case::Later, 0},
      {"pause itself", Moment::Pause, Case::Itself, 1},
      {"pause earlier", Moment::Pause, Case::Earlier, 1},
      {"pause later", Moment::Pause, Case::Later, 0},
      {"focus earlier", Moment::Focus, Case::Earlier, 1},
      {"quit earlier", Moment::Quit, Case::Earlier, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    auto* first = GameObject::Create("first")->AddComponent<ToggleProbe>();
    auto* second = GameObject::Create("second")->AddComponent<ToggleProbe>();
    first->moment = second->moment = c.moment;
    ToggleProbe* switcher = c.toggled == Case::Earlier ? second : first;
    ToggleProbe* switched = c.toggled == Case::Itself ? first : c.toggled == Case::Earlier ? first : second;
    e.Frame(0.02f);  // both start
    first->calls = second->calls = 0;

    switcher->target = switched;
    RunMoment(e, c.moment);
    EXPECT_TRUE(switched->isActiveAndEnabled());
    EXPECT_EQ(switched->calls, c.callsThisRound);
    if (switcher != switched) {
      EXPECT_EQ(switcher->calls, 1);
    }

    RunMoment(e, c.moment);
    EXPECT_EQ(switched->calls, c.callsThisRound + 1);
  }
}

// A behaviour waiting for its Start and switched off and on again by an earlier Start still
// starts once, in the same frame, and is updated in that frame.
TEST(FrameOrder, ReenabledBeforeItsStartStartsOnce) {
  Journal j;
  Engine e;
  class Switcher : public Behaviour {
    ENGINE_COMPONENT(Switcher)
   public:
    Behaviour* target = nullptr;
    void Start() override {
      target->setEnabled(false);
      target->setEnabled(true);
    }
  };
  auto* s = GameObject::Create("switcher")->AddComponent<Switcher>();
  s->target = GameObject::Create("target")->AddComponent<Recorder>(&j);
  e.Frame(0.02f);
  EXPECT_EQ(j.Count("r.Start"), 1);
  EXPECT_EQ(j.Count("r.Update"), 1);
  e.Frame(0.02f);
  EXPECT_EQ(j.Count("r.Start"), 1);
  EXPECT_EQ(j.Count("r.Update"), 2);
}
