// Task waits, nesting, and stopping with the host.

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/tasks/AsyncOperation.h"
#include "platform/tasks/detail/TaskScheduler.h"

using namespace engine;

namespace {

// Has no behaviour of its own; it gives the coroutines an owner whose state the tests can change.
class Host : public Behaviour {
  ENGINE_COMPONENT(Host)
};

// Destructor side effect proves the coroutine frame was destroyed.
struct FrameGuard {
  int* destroyed;
  ~FrameGuard() { ++*destroyed; }
};

// Loops without end, so it finishes by being stopped. Its tick count is one for the start plus one
// for each frame that resumes it.
Task Counter(int* ticks, int* destroyed) {
  // Built when the body starts, not when the coroutine is created, so a task that is refused
  // leaves the count at zero.
  FrameGuard g{destroyed};
  for (;;) {
    ++*ticks;
    co_await NextFrame();
  }
}

// Records the frame number of the resume, which lets a test check when the wait ended and not just
// that it did.
Task Seconds(float s, std::vector<int>* frames) {
  co_await WaitForSeconds(s);
  frames->push_back(Time::frameCount());
}

Task Inner(std::vector<std::string>* log) {
  log->push_back("inner start");
  co_await NextFrame();
  log->push_back("inner end");
}

Task Outer(std::vector<std::string>* log) {
  log->push_back("outer start");
  // Awaiting a task starts it at once: "inner start" is logged before StartCoroutine returns to
  // the test.
  co_await Inner(log);
  log->push_back("outer after inner");
  co_await NextFrame();
  log->push_back("outer end");
}

Task WaitOp(AsyncOperation* op, int* resumedAt) {
  co_await *op;
  *resumedAt = Time::frameCount();
}

}  // namespace

TEST(Task, RunsAtOnceThenOncePerFrame) {
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  int ticks = 0, destroyed = 0;
  h->StartCoroutine(Counter(&ticks, &destroyed));
  EXPECT_EQ(ticks, 1);
  for (int i = 0; i < 5; ++i) e.Frame(1 / 30.f);
  // One tick inside StartCoroutine plus five frames.
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(e.tasks().liveCount(), 1u);
}

TEST(Task, SecondsAreGameTimeAndFreezeWithTimeScale) {
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  std::vector<int> frames;
  h->StartCoroutine(Seconds(0.1f, &frames));  // 3 frames of 1/30 s
  // Two frames make about 0.067 s, still short of 0.1 s.
  for (int i = 0; i < 2; ++i) e.Frame(1 / 30.f);
  EXPECT_TRUE(frames.empty());
  e.Frame(1 / 30.f);
  // Three steps of 1/30 s may add up to slightly less than 0.1 in floating point, so a fourth
  // frame is allowed and the check below accepts frame 3 or 4.
  e.Frame(1 / 30.f);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_LE(frames[0], 4);

  frames.clear();
  h->StartCoroutine(Seconds(0.05f, &frames));
  // With the scale at zero, thirty frames add no game time, so even a 0.05 s wait must stay
  // pending. Once the scale is restored, three frames give 0.1 s, which is enough.
  Time::setTimeScale(0);
  for (int i = 0; i < 30; ++i) e.Frame(1 / 30.f);
  EXPECT_TRUE(frames.empty());
  Time::setTimeScale(1);
  for (int i = 0; i < 3; ++i) e.Frame(1 / 30.f);
  EXPECT_EQ(frames.size(), 1u);
}

TEST(Task, NestedTaskFinishesBeforeOuterContinues) {
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  std::vector<std::string> log;
  h->StartCoroutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  e.Frame(1 / 30.f);
  // The inner task's end and the outer's continuation happen in the same resume.
  EXPECT_EQ(log.back(), "outer after inner");
  e.Frame(1 / 30.f);
  EXPECT_EQ(log.back(), "outer end");
  // Both tasks have run to their end, so neither the outer nor the nested one may still be
  // counted.
  EXPECT_EQ(e.tasks().liveCount(), 0u);
}

namespace {
// Nests `depth` tasks, the innermost waiting a frame (when `waits`) before it ends; each
// one counts its end.
Task Nest(int depth, bool waits, int* ended) {
  if (depth > 0)
    co_await Nest(depth - 1, waits, ended);
  else if (waits)
    co_await NextFrame();
  ++*ended;
}

// Awaits `count` nested tasks one after the other.
Task Many(int count, bool waits, int* ended) {
  for (int i = 0; i < count; ++i) co_await Nest(0, waits, ended);
  ++*ended;
}
}  // namespace

TEST(Task, NestedTasksHandBackWithoutGrowingTheStack) {
  // Enough hand-backs to overflow the stack if each took a frame of it; the waiting ones
  // end through the scheduler, the others inside their parent's co_await.
  struct Case {
    const char* what;
    Task (*make)(int*);
    int frames;  // frames run after the start
    int ended;   // tasks ended by then
  };
  const Case cases[] = {
      {"200000 tasks in a row that end at once",
       [](int* ended) { return Many(200000, false, ended); }, 0, 200001},
      {"1000 nested tasks ending from the innermost's wait",
       [](int* ended) { return Nest(1000, true, ended); }, 1, 1001},
      {"a task in a row that waits a frame, each frame",
       [](int* ended) { return Many(5, true, ended); }, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int ended = 0;
    h->StartCoroutine(c.make(&ended));
    for (int f = 0; f < c.frames; ++f) e.Frame(1 / 30.f);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(e.tasks().liveCount(), 0u);
  }
}

TEST(Task, EndsWithItsHostWithoutLeaking) {
  struct Case {
    const char* what;
    // Receives the child object that carries the Host; the parent case climbs from there. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    void (*stop)(GameObject*);
  };
  const Case cases[] = {
      {"deactivate", [](GameObject* go) { go->SetActive(false); }},
      {"destroy", [](GameObject* go) { Object::Destroy(go); }},
      {"destroy parent", [](GameObject* go) { Object::Destroy(go->transform()->parent()->gameObject()); }},
      {"StopAllCoroutines", [](GameObject* go) { go->GetComponent<Host>()->StopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, so the live count starts from zero and no objects carry over.
    Engine e;
    auto* parent = GameObject::Create("p");
    auto* go = GameObject::Create("h", parent->transform());
    auto* h = go->AddComponent<Host>();
    int ticks = 0, destroyed = 0;
    h->StartCoroutine(Counter(&ticks, &destroyed));
    e.Frame(1 / 30.f);
    c.stop(go);
    // The count is sampled after a full frame, giving a deferred destroy time to happen. The frame
    // after that would expose a task that is still running.
    e.Frame(1 / 30.f);
    int after = ticks;
    e.Frame(1 / 30.f);
    EXPECT_EQ(ticks, after);
    // Exactly one: zero would mean a leaked frame, two a double destruction.
    EXPECT_EQ(destroyed, 1);  // the frame (with its locals) was destroyed
    EXPECT_EQ(e.tasks().liveCount(), 0u);
  }
}

TEST(Task, DisablingTheBehaviourAloneKeepsItsTasks) {
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  int ticks = 0, destroyed = 0;
  h->StartCoroutine(Counter(&ticks, &destroyed));
  // Unlike SetActive(false) on the object, this leaves the task running: one tick at the start and
  // one in the frame.
  h->setEnabled(false);
  e.Frame(1 / 30.f);
  EXPECT_EQ(ticks, 2);
}

TEST(Task, RefusedOnAnInactiveObject) {
  Engine e;
  auto* go = GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  go->SetActive(false);
  int ticks = 0, destroyed = 0;
  // Counter(...) creates the coroutine without running its body, and StartCoroutine runs it up to
  // the first wait. A refusal therefore leaves ticks at zero and returns an id that tests false.
  TaskId id = h->StartCoroutine(Counter(&ticks, &destroyed));
  EXPECT_FALSE(id);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(destroyed, 0);  // never started: the frame is destroyed before its body runs
}

TEST(Task, StopOneTaskById) {
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  int a = 0, b = 0, da = 0, db = 0;
  TaskId ida = h->StartCoroutine(Counter(&a, &da));
  h->StartCoroutine(Counter(&b, &db));
  // Stopped before any frame, so the first task keeps its starting tick while the second, on the
  // same host, gains another.
  h->StopCoroutine(ida);
  e.Frame(1 / 30.f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(da, 1);
  // The second task must survive this call, as the live count of one shows.
  h->StopCoroutine(ida);  // a stale id is harmless
  EXPECT_EQ(e.tasks().liveCount(), 1u);
}

TEST(Task, WaitsForAnOperation) {
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  auto op = std::make_shared<AsyncOperation>();
  // No frame has this number, so it stands for "not resumed yet".
  int resumedAt = -1;
  // The coroutine holds a raw pointer; the shared pointer in this test keeps the operation alive
  // while it waits.
  h->StartCoroutine(WaitOp(op.get(), &resumedAt));
  e.Frame(1 / 30.f);
  e.Frame(1 / 30.f);
  EXPECT_EQ(resumedAt, -1);
  op->Complete(AsyncStatus::Succeeded);
  e.Frame(1 / 30.f);
  // Complete was called between frames 2 and 3, and the waiting task resumes in frame 3.
  EXPECT_EQ(resumedAt, 3);
}

namespace {
// Adds one before the wait and one after it, so a full run adds two.
Task Step(int* n) {
  ++*n;
  co_await NextFrame();
  ++*n;
}
// The second step starts in the resume that ends the first: n is 1 at the start, 3 after one frame
// and 4 after two.
Task TwoSteps(int* n) {
  co_await Step(n);
  co_await Step(n);
}
}  // namespace

TEST(Task, FramesOfEndedTasksAreReusedWithoutAllocating) {
  Engine e;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  int n = 0;
  h->StartCoroutine(TwoSteps(&n));  // warm-up: the pool gets frames of these sizes
  // Two frames finish the task; the third is spare.
  for (int i = 0; i < 3; ++i) e.Frame(1 / 30.f);
  ASSERT_EQ(e.tasks().liveCount(), 0u);
  ASSERT_EQ(n, 4);
  // Read after the warm-up but before the second start, so the difference covers creating the
  // coroutines as well as resuming them.
  uint64_t before = AllocationCounter::count();
  h->StartCoroutine(TwoSteps(&n));
  for (int i = 0; i < 3; ++i) e.Frame(1 / 30.f);
  EXPECT_EQ(AllocationCounter::count() - before, 0u);
  EXPECT_EQ(n, 8);
}
