// The runner scene bends its world: its CurvedWorld writes "_Curvature" every frame, and
// the reduced-motion switch flattens the street.

#include "content/runner/RunnerScene.h"
#include "platform/core/GameObject.h"
#include "support/RunnerFixture.h"
#include "platform/render/Shader.h"
#include "track/CurvedWorld.h"

using namespace runner_test;

namespace {

class RunnerBendingTest : public RunnerFixture {};

TEST_F(RunnerBendingTest, TheStreetBendsUnlessMotionIsReduced) {
  Build();
  Frame();
  EXPECT_EQ(engine::Shader::GetGlobalVector("_Curvature"), engine::Vector4(0, RunnerScene::kCurvature, 0, 0));
  ASSERT_NE(engine::GameObject::Find("WorldBending"), nullptr);
  CurvedWorld::SetReducedMotion(true);
  Frame();
  EXPECT_EQ(engine::Shader::GetGlobalVector("_Curvature"), engine::Vector4(0));
}

}  // namespace
