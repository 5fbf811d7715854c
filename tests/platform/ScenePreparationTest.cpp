// Scenes with preparation steps: an asynchronous load runs one step per frame and reports
// the share done; a synchronous load runs them all before the builder; captions and build
// indices by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {
// Points at the running test's local log. Steps and builders dereference it unchecked, so each
// test sets it before loading and resets it to null before that vector goes out of scope.
std::vector<std::string>* g_Log = nullptr;

void SetList() {
  // The returned closure looks up g_Log when it runs, not when the list is made; it keeps only the
  // pointer to the literal, which outlives it.
  auto step = [](const char* what) { return [what] { g_Log->push_back(what); }; };
  SceneManager::SetBuildList({
      {"plain", [] { g_Log->push_back("build plain"); }},
      {"big", [] { g_Log->push_back("build big"); }, "A big scene", {step("a"), step("b"), step("c"), step("d")}},
  });
}
}  // namespace

TEST(ScenePreparation, AsynchronousLoadsRunOneStepPerFrameAndReportTheShareDone) {
  std::vector<std::string> log;
  g_Log = &log;
  Engine e;
  SetList();
  SceneManager::LoadScene("plain");
  // Drops the "build plain" entry, so the sizes recorded below count only the work of "big".
  log.clear();
  auto op = SceneManager::LoadSceneAsync("big");
  ASSERT_TRUE(op);
  std::vector<float> progress;
  std::vector<size_t> stepsDone;
  // The cap of 10 frames makes a load that never finishes fail the checks below instead of hanging
  // the test.
  while (!op->isDone() && progress.size() < 10) {
    e.Frame(1 / 60.f);
    progress.push_back(op->progress());
    stepsDone.push_back(log.size());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "build big"}));
  EXPECT_EQ(stepsDone, (std::vector<size_t>{1, 2, 3, 4, 5}));
  // The four steps share the first 0.9, so one step gives 0.9 * 1/4 = 0.225 and three give 0.675;
  // the builder's own frame, the fifth, brings 1.0.
  const std::vector<float> expected{0.225f, 0.45f, 0.675f, 0.9f, 1.0f};
  ASSERT_EQ(progress.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << "frame " << i;
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "big");

  // A load held back waits at 0.9 once prepared.
  log.clear();
  auto held = SceneManager::LoadSceneAsync("big");
  held->allowSceneActivation = false;
  // Eight frames exceed the five an unheld load takes, so only the hold can keep the builder from
  // running.
  for (int i = 0; i < 8; ++i) e.Frame(1 / 60.f);
  EXPECT_EQ(log.size(), 4u) << "the steps ran, the builder waits";
  EXPECT_FLOAT_EQ(held->progress(), 0.9f);
  held->allowSceneActivation = true;
  e.Frame(1 / 60.f);
  EXPECT_TRUE(held->isDone());
  g_Log = nullptr;
}

TEST(ScenePreparation, SynchronousLoadsPrepareEverythingFirst) {
  std::vector<std::string> log;
  g_Log = &log;
  Engine e;
  SetList();
  SceneManager::LoadScene("big");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "build big"}));
  EXPECT_EQ(SceneManager::BuildIndexOf("big"), 1);
  EXPECT_EQ(SceneManager::BuildIndexOf("nope"), -1);
  EXPECT_EQ(SceneManager::CaptionOfBuildIndex(1), "A big scene");
  EXPECT_EQ(SceneManager::CaptionOfBuildIndex(0), "plain") << "no caption: the name";
  EXPECT_EQ(SceneManager::CaptionOfBuildIndex(5), "");
  g_Log = nullptr;
}
