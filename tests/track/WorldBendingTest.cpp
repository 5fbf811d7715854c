// World bending: the two benders write their global shader values every frame (a change
// shows in the next frame), each independently of the other, and the reduced-motion switch
// flattens both from the next frame on and lets them bend again when it is off.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Shader.h"
#include "track/CurvedWorld.h"
#include "track/WorldCurver.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class WorldBendingTest : public ::testing::Test {
 protected:
  static Vector4 Curvature() { return Shader::GetGlobalVector("_Curvature"); }
  static float Strength() { return Shader::GetGlobalFloat("_CurveStrength"); }
  void Frame() { e->Frame(kFrame); }
  std::unique_ptr<Engine> e = std::make_unique<Engine>();
};

TEST_F(WorldBendingTest, EachBenderWritesItsValueEveryFrame) {
  struct Case {
    const char* name;
    bool curved, curver;
    Vector4 curvature;
    float strength;
  };
  const Case cases[] = {
      {"CurvedWorld alone, its default", true, false, {0, 0.0005f, 0, 0}, 0},
      {"WorldCurver alone, its default", false, true, {0, 0, 0, 0}, 0.01f},
      {"both", true, true, {0, 0.0005f, 0, 0}, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.reset();
    e = std::make_unique<Engine>();  // no global values set yet
    GameObject* go = GameObject::Create("Bend");
    if (c.curved) go->AddComponent<CurvedWorld>();
    if (c.curver) go->AddComponent<WorldCurver>();
    Frame();
    EXPECT_EQ(Curvature(), c.curvature);
    EXPECT_EQ(Strength(), c.strength);
    EXPECT_EQ(Shader::HasGlobal(Shader::PropertyToID("_Curvature")), c.curved);
    EXPECT_EQ(Shader::HasGlobal(Shader::PropertyToID("_CurveStrength")), c.curver);
  }
}

TEST_F(WorldBendingTest, AChangeTakesEffectInTheNextFrameAndTheIdsAreTheNamesOwn) {
  GameObject* go = GameObject::Create("Bend");
  CurvedWorld* cw = go->AddComponent<CurvedWorld>();
  WorldCurver* wc = go->AddComponent<WorldCurver>();
  EXPECT_EQ(cw->CurvatureID, Shader::PropertyToID("_Curvature"));
  EXPECT_EQ(wc->curveStrengthID(), Shader::PropertyToID("_CurveStrength"));
  Frame();
  cw->Curvature = {0.002f, -0.001f, 0.0003f};
  wc->curveStrength = 0.5f;
  EXPECT_EQ(Strength(), 0.01f);  // not before the frame
  Frame();
  EXPECT_EQ(Curvature(), Vector4(0.002f, -0.001f, 0.0003f, 0));
  EXPECT_EQ(Strength(), 0.5f);
  // Someone else writing the value between frames is overwritten in the next one.
  Shader::SetGlobalVector("_Curvature", Vector4(9));
  Frame();
  EXPECT_EQ(Curvature(), Vector4(0.002f, -0.001f, 0.0003f, 0));
}

TEST_F(WorldBendingTest, ReducedMotionFlattensTheWorldUntilItIsTurnedOff) {
  GameObject* go = GameObject::Create("Bend");
  go->AddComponent<CurvedWorld>()->Curvature = {0, 0.003f, 0};
  go->AddComponent<WorldCurver>()->curveStrength = 0.2f;
  Frame();
  CurvedWorld::SetReducedMotion(true);
  EXPECT_TRUE(CurvedWorld::reducedMotion());
  Frame();
  EXPECT_EQ(Curvature(), Vector4(0));
  EXPECT_EQ(Strength(), 0.0f);
  CurvedWorld::SetReducedMotion(false);
  Frame();
  EXPECT_EQ(Curvature(), Vector4(0, 0.003f, 0, 0));
  EXPECT_EQ(Strength(), 0.2f);
}

TEST_F(WorldBendingTest, ADisabledBenderStopsWriting) {
  GameObject* go = GameObject::Create("Bend");
  CurvedWorld* cw = go->AddComponent<CurvedWorld>();
  Frame();
  cw->setEnabled(false);
  Shader::SetGlobalVector("_Curvature", Vector4(0, 0.1f, 0, 0));
  Frame();
  EXPECT_EQ(Curvature(), Vector4(0, 0.1f, 0, 0));
}

}  // namespace
