// Animation: the controller state machine (triggers, conditions, exit times, any-state
// transitions, per-state behaviours, Play, speed parameters), clips posing named children,
// copies made by Instantiate, and the simple player.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

constexpr float kDt = 0.05f;  // 20 frames per second keeps the times exact enough to read

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
  auto c = std::make_shared<AnimationClip>(name);
  c->setLength(length);
  c->setLooping(loop);
  return c;
}

// Writes "enter X" / "exit X" for the state it sits on.
class StateLog final : public StateMachineBehaviour {
 public:
  StateLog(std::vector<std::string>* log, std::string state) : m_Log(log), m_State(std::move(state)) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
    EXPECT_TRUE(info.IsName(m_State));
    m_Log->push_back("enter " + m_State);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
    EXPECT_TRUE(info.IsName(m_State));
    m_Log->push_back("exit " + m_State);
  }

 private:
  std::vector<std::string>* m_Log;
  std::string m_State;
};

struct AnimatorFixture : ::testing::Test {
  Engine e;
  std::shared_ptr<AnimatorController> ctl = std::make_shared<AnimatorController>("Runner");
  std::vector<std::string> log;
  GameObject* go = GameObject::Create("Model");
  Animator* anim = nullptr;

  AnimatorState* State(const std::string& name, float length = 1, bool loop = false) {
    AnimatorState* s = ctl->AddState(name, Clip(name, length, loop));
    s->AddStateMachineBehaviour<StateLog>(&log, name);
    return s;
  }
  void Start() {
    anim = go->AddComponent<Animator>();
    anim->setController(ctl);
  }
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(kDt);
  }
  bool In(const char* state) { return anim->GetCurrentAnimatorStateInfo(0).IsName(state); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }
};

// A constant curve holds its value over its span and on either side of it.
TEST(AnimationCurve, AConstantCurveHoldsItsValueEverywhere) {
  const AnimationCurve c = AnimationCurve::Constant(0.5f, 2.0f, -0.2f);
  ASSERT_EQ(c.length(), 2);
  EXPECT_FLOAT_EQ(c.keys().front().time, 0.5f);
  EXPECT_FLOAT_EQ(c.keys().back().time, 2.0f);
  for (float t : {-1.0f, 0.5f, 1.2f, 2.0f, 9.0f}) EXPECT_FLOAT_EQ(c.Evaluate(t), -0.2f) << t;
}

TEST(AnimatorHash, IsCrc32AndStable) {
  EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
  EXPECT_EQ(Animator::StringToHash("Dead"), Animator::StringToHash(std::string("Dead")));
  EXPECT_NE(Animator::StringToHash("Dead"), Animator::StringToHash("dead"));
}

TEST_F(AnimatorFixture, TriggerFiresOneTransitionAndIsConsumed) {
  AnimatorState* run = State("Run", 1, true);
  AnimatorState* hit = State("Hit", 0.5f);
  ctl->AddTrigger("Hit");
  ctl->AddAnyStateTransition(hit)->AddCondition(AnimatorConditionMode::If, 0, "Hit");
  hit->AddTransition(run, true)->exitTime = 1;
  Start();
  Frames(2);
  EXPECT_TRUE(In("Run"));

  const int hitId = Animator::StringToHash("Hit");
  anim->SetTrigger(hitId);
  anim->SetTrigger("Hit");  // set twice before the step: still one transition
  EXPECT_TRUE(anim->GetBool(hitId));
  Frames(1);
  EXPECT_TRUE(In("Hit"));
  EXPECT_FALSE(anim->GetBool(hitId)) << "the transition consumes the trigger";
  Frames(12);  // 0.6 s: the hit reaction (0.5 s) ends and the runner goes back to running
  EXPECT_TRUE(In("Run"));
  Frames(20);
  EXPECT_TRUE(In("Run")) << "a consumed trigger fires nothing more";
  EXPECT_EQ(Count("enter Hit"), 1);
  EXPECT_EQ(Count("exit Hit"), 1);

  // A reset trigger fires nothing.
  anim->SetTrigger(hitId);
  anim->ResetTrigger(hitId);
  Frames(3);
  EXPECT_TRUE(In("Run"));
  EXPECT_EQ(Count("enter Hit"), 1);
}

TEST_F(AnimatorFixture, ConditionsOnBoolFloatAndInteger) {
  struct Case {
    const char* what;
    AnimatorConditionMode mode;
    float threshold;
    void (*set)(Animator&, bool satisfy);
  };
  const Case cases[] = {
      {"If", AnimatorConditionMode::If, 0, [](Animator& a, bool s) { a.SetBool("B", s); }},
      {"IfNot", AnimatorConditionMode::IfNot, 0, [](Animator& a, bool s) { a.SetBool("B", !s); }},
      {"Greater", AnimatorConditionMode::Greater, 0.5f, [](Animator& a, bool s) { a.SetFloat("F", s ? 0.6f : 0.5f); }},
      {"Less", AnimatorConditionMode::Less, 0.5f, [](Animator& a, bool s) { a.SetFloat("F", s ? 0.4f : 0.5f); }},
      {"Equals", AnimatorConditionMode::Equals, 2, [](Animator& a, bool s) { a.SetInteger("I", s ? 2 : 3); }},
      {"NotEqual", AnimatorConditionMode::NotEqual, 2, [](Animator& a, bool s) { a.SetInteger("I", s ? 1 : 2); }},
      {"Int Greater", AnimatorConditionMode::Greater, 1, [](Animator& a, bool s) { a.SetInteger("I", s ? 2 : 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("B", true);  // defaults chosen so that IfNot starts unsatisfied
    controller->AddFloat("F", 0.5f);
    controller->AddInteger("I", 2);
    AnimatorState* a = controller->AddState("A");
    AnimatorState* b = controller->AddState("B");
    const char* param = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot ? "B"
                        : std::string(c.what).find("Int") != std::string::npos ||
                                c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual
                            ? "I"
                            : "F";
    a->AddTransition(b)->AddCondition(c.mode, c.threshold, param);
    GameObject* obj = GameObject::Create(c.what);
    auto* an = obj->AddComponent<Animator>();
    an->setController(controller);
    c.set(*an, false);
    Frames(3);
    EXPECT_TRUE(an->GetCurrentAnimatorStateInfo(0).IsName("A"));
    c.set(*an, true);
    Frames(1);
    EXPECT_TRUE(an->GetCurrentAnimatorStateInfo(0).IsName("B"));
  }
}

TEST_F(AnimatorFixture, ExitTimeWaitsForItsPointInTheLoop) {
  AnimatorState* loop = State("Loop", 1, true);
  AnimatorState* done = State("Done");
  ctl->AddBool("Go");
  auto* t = loop->AddTransition(done, true);
  t->exitTime = 0.5f;
  t->AddCondition(AnimatorConditionMode::If, 0, "Go");
  Start();
  Frames(14);  // 0.7 s: past the exit point with the condition false
  EXPECT_TRUE(In("Loop"));
  anim->SetBool("Go", true);
  Frames(14);  // 1.4 s: the condition holds, but the exit point of this loop has not come again
  EXPECT_TRUE(In("Loop"));
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.4f, 1e-3f);
  Frames(1);  // 1.45 s
  EXPECT_TRUE(In("Loop"));
  Frames(2);  // 1.55 s: the exit point of the second loop has passed
  EXPECT_TRUE(In("Done"));
  EXPECT_EQ(Count("exit Loop"), 1);
}

TEST_F(AnimatorFixture, ExitTimeOneLeavesAfterOnePlay) {
  AnimatorState* a = State("A", 0.5f);
  AnimatorState* b = State("B");
  a->AddTransition(b, true)->exitTime = 1;
  Start();
  Frames(9);  // 0.45 s
  EXPECT_TRUE(In("A"));
  Frames(1);  // 0.5 s
  EXPECT_TRUE(In("B"));
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6f);
}

TEST_F(AnimatorFixture, AnyStateTransitionFromEveryStateAndNotToItself) {
  AnimatorState* idle = State("Idle", 1, true);
  AnimatorState* run = State("Run", 1, true);
  AnimatorState* dead = State("Dead");
  ctl->AddBool("Moving");
  ctl->AddBool("Dead");
  idle->AddTransition(run)->AddCondition(AnimatorConditionMode::If, 0, "Moving");
  ctl->AddAnyStateTransition(dead)->AddCondition(AnimatorConditionMode::If, 0, "Dead");
  Start();

  anim->SetBool("Moving", true);
  Frames(2);
  EXPECT_TRUE(In("Run"));
  anim->SetBool("Dead", true);
  Frames(1);
  EXPECT_TRUE(In("Dead"));
  Frames(30);  // the bool stays set: the state is not restarted
  EXPECT_EQ(Count("enter Dead"), 1);
  EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

  // From the default state too.
  anim->Play("Idle", 0, 0);
  anim->SetBool("Moving", false);
  Frames(1);
  EXPECT_TRUE(In("Dead"));
  EXPECT_EQ(Count("enter Dead"), 2);
}

TEST_F(AnimatorFixture, StateBehavioursHearEnterAndExitOnceEach) {
  State("Start", 1, true);
  AnimatorState* run = State("runStart", 0.3f);
  AnimatorState* loop = State("Loop", 1, true);
  run->AddTransition(loop, true)->exitTime = 1;
  Start();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Start"}));

  // Play switches at once; the behaviours hear of it in the next animation step.
  anim->Play("runStart");
  EXPECT_TRUE(In("runStart"));
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  EXPECT_EQ(log.size(), 1u);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Start", "exit Start", "enter runStart"}));
  Frames(10);
  EXPECT_TRUE(In("Loop"));
  EXPECT_EQ(log, (std::vector<std::string>{"enter Start", "exit Start", "enter runStart", "exit runStart",
                                           "enter Loop"}));

  // Playing the current state again goes on where it is; with a time it restarts it.
  const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  anim->Play("Loop");
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  Frames(1);
  EXPECT_EQ(Count("enter Loop"), 1);
  anim->Play("Loop", 0, 0);
  Frames(1);
  EXPECT_EQ(Count("exit Loop"), 1);
  EXPECT_EQ(Count("enter Loop"), 2);

  // Two plays before a step: the state in between is never entered, so never exited.
  anim->Play("Start");
  anim->Play(Animator::StringToHash("Base Layer.runStart"));
  Frames(1);
  EXPECT_EQ(Count("enter Start"), 1);
  EXPECT_EQ(Count("exit Start"), 1);
  EXPECT_EQ(Count("enter runStart"), 2);

  // An unknown state is refused with a warning and changes nothing.
  Debug::ClearLines();
  anim->Play("NoSuchState");
  EXPECT_TRUE(In("runStart"));
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "has no state"));
}

// Sets an integer on enter and plays another state on exit, as the runner's state
// behaviours do, from inside the callbacks.
class Chooser final : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetInteger("Variant", 2); }
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override {
    if (!a.GetBool("Dead")) a.Play("Recovered");
  }
};

TEST_F(AnimatorFixture, BehavioursMayChangeTheAnimatorFromTheirCallbacks) {
  ctl->AddInteger("Variant");
  ctl->AddBool("Dead");
  ctl->AddTrigger("Hit");
  AnimatorState* idle = State("Idle", 1, true);
  AnimatorState* hit = State("Hit", 0.2f);
  State("Recovered", 1, true);
  hit->AddStateMachineBehaviour<Chooser>();
  ctl->AddAnyStateTransition(hit)->AddCondition(AnimatorConditionMode::If, 0, "Hit");
  hit->AddTransition(idle, true);
  Start();
  anim->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(anim->GetInteger("Variant"), 2);
  Frames(5);  // the hit ends; its exit callback plays "Recovered" instead of "Idle"
  EXPECT_TRUE(In("Recovered"));
  EXPECT_EQ(Count("exit Hit"), 1);
  EXPECT_EQ(Count("enter Idle"), 1) << "idle was entered once, at the start";
  EXPECT_EQ(Count("enter Recovered"), 1);
}

// Switches its animator off and on again from a state update, once, as a pooled object
// recycled by a callback would be.
class Recycler final : public StateMachineBehaviour {
 public:
  bool armed = false;
  void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
    if (!armed) return;
    armed = false;
    a.setEnabled(false);
    a.setEnabled(true);
  }
};

TEST_F(AnimatorFixture, SwitchedOffAndOnDuringItsStepIsSteppedOnceThatFrame) {
  AnimatorState* run = State("Run", 10, true);
  auto* recycler = run->AddStateMachineBehaviour<Recycler>();
  Start();
  anim->keepAnimatorStateOnDisable = true;
  Frames(2);
  const float before = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  recycler->armed = true;
  Frames(1);
  EXPECT_TRUE(anim->isActiveAndEnabled());
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, before + kDt / 10, 1e-5f);
  Frames(1);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, before + 2 * kDt / 10, 1e-5f);
}

TEST_F(AnimatorFixture, SpeedAndSpeedParameterScaleTime) {
  ctl->AddFloat("SpeedRatio", 1);
  AnimatorState* s = State("Sweep", 2, true);
  s->speed = 0.5f;
  s->SetSpeedParameter("SpeedRatio");
  Start();
  Frames(10);  // 0.5 s at 0.5 x 1: 0.25 s of a 2 s clip
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f, 1e-4f);
  anim->SetFloat("SpeedRatio", 4);
  Frames(10);  // 0.5 s at 0.5 x 4: 1 s more
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f, 1e-4f);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).speedMultiplier, 4);
  anim->setSpeed(0);
  Frames(10);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f, 1e-4f);

  // The clip playing on the layer and its length, as obstacles read it.
  auto clips = anim->GetCurrentAnimatorClipInfo(0);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].clip->name(), "Sweep");
  EXPECT_FLOAT_EQ(clips[0].clip->length(), 2);
  EXPECT_TRUE(anim->GetCurrentAnimatorClipInfo(5).empty());
}

TEST_F(AnimatorFixture, MissingParametersAndWrongKindsAreRefused) {
  ctl->AddBool("Dead");
  ctl->AddTrigger("Hit");
  State("Idle");
  Start();
  Debug::ClearLines();
  anim->SetFloat("Nope", 1);
  anim->SetTrigger("Dead");  // a bool, not a trigger
  anim->SetInteger("Hit", 3);
  EXPECT_EQ(Debug::Count(LogLevel::Warning), 3);
  EXPECT_FALSE(anim->GetBool("Dead"));
  EXPECT_EQ(anim->GetFloat("Nope"), 0);
  Frames(2);

  auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
  bare->SetBool("Dead", true);  // no controller: one warning, nothing else
  bare->Play("Idle");
  EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
  Frames(1);
}

TEST_F(AnimatorFixture, ClipPosesNamedChildren) {
  GameObject* body = GameObject::Create("Body", go->transform());
  GameObject* arm = GameObject::Create("Arm", body->transform());
  arm->transform()->setLocalPosition(Vector3(5, 0, 7));
  auto swing = Clip("Swing", 1);
  swing->SetCurve("Body/Arm", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 2));
  ASSERT_TRUE(swing->SetCurve("Body/Arm", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90)));
  swing->SetCurve("", AnimatedProperty::LocalScaleX, AnimationCurve{{0, 1}, {0.5f, 3}, {1, 1}});
  ctl->AddState("Swing", swing);
  ctl->AddBool("Dead", false);
  Start();
  Frames(10);  // 0.5 s
  const Vector3 p = arm->transform()->localPosition();
  EXPECT_NEAR(p.y, 1, 1e-4f);
  EXPECT_FLOAT_EQ(p.x, 5) << "channels without a curve keep their value";
  EXPECT_FLOAT_EQ(p.z, 7);
  EXPECT_NEAR(arm->transform()->localEulerAngles().z, 45, 1e-2f);
  EXPECT_NEAR(go->transform()->localScale().x, 3, 1e-4f);
  Frames(20);  // past the end of a clip that does not loop: its last pose holds
  EXPECT_NEAR(arm->transform()->localPosition().y, 2, 1e-4f);

  // A copy shares the controller, poses its own children and starts from the defaults.
  Debug::ClearLines();
  EXPECT_FALSE(swing->SetCurve("Body", "localPosition.w", AnimationCurve{}));
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "cannot animate"));
  anim->SetBool("Dead", true);
  GameObject* copy = Instantiate(go);
  auto* copyAnim = copy->GetComponent<Animator>();
  ASSERT_NE(copyAnim, nullptr);
  EXPECT_EQ(copyAnim->controller(), ctl);
  EXPECT_FALSE(copyAnim->GetBool("Dead"));
  Transform* copyArm = copy->transform()->Find("Body/Arm");
  copyArm->setLocalPosition(Vector3(0, 0, 0));
  arm->transform()->setLocalPosition(Vector3(0, -1, 0));
  Frames(4);  // 0.2 s into the copy's own play
  EXPECT_NEAR(copyArm->localPosition().y, 0.4f, 1e-3f);
  EXPECT_NEAR(arm->transform()->localPosition().y, 2, 1e-4f);
}

TEST(AnimationPlayer, PlaysItsDefaultClipOnStartAndStopsAtTheEnd) {
  Engine e;
  GameObject* obstacle = GameObject::Create("Barrier");
  GameObject* bar = GameObject::Create("Bar", obstacle->transform());
  auto fall = std::make_shared<AnimationClip>("Fall");
  fall->SetCurve("Bar", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, 0, 0.5f, 90));
  auto* player = obstacle->AddComponent<Animation>();
  player->clip = fall;
  player->playAutomatically = false;
  e.Frame(kDt);
  EXPECT_FALSE(player->isPlaying());

  EXPECT_TRUE(player->Play());
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(player->IsPlaying("Fall"));
  for (int i = 0; i < 5; ++i) e.Frame(kDt);
  EXPECT_NEAR(bar->transform()->localEulerAngles().x, 45, 1e-2f);
  for (int i = 0; i < 6; ++i) e.Frame(kDt);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(bar->transform()->localEulerAngles().x, 90, 1e-2f);

  // A copy with playAutomatically plays from its own start.
  player->playAutomatically = true;
  GameObject* copy = Instantiate(obstacle);
  auto* copyPlayer = copy->GetComponent<Animation>();
  EXPECT_FALSE(copyPlayer->isPlaying());
  e.Frame(kDt);
  EXPECT_TRUE(copyPlayer->isPlaying());
  EXPECT_FALSE(player->isPlaying());

  // Named clips; an unknown name is refused.
  auto wobble = std::make_shared<AnimationClip>("Wobble");
  wobble->setLength(1);
  wobble->setLooping(true);
  player->AddClip(wobble, "wobble");
  EXPECT_TRUE(player->Play("wobble"));
  for (int i = 0; i < 40; ++i) e.Frame(kDt);
  EXPECT_TRUE(player->IsPlaying("wobble")) << "a looping clip goes on";
  EXPECT_FALSE(player->Play("missing"));
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
}

}  // namespace
