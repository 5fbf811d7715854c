#pragma once
// The runner scene for the character and run-state tests: the real scene assembly
// (RunnerScene: state stack, track manager, rig, camera, run screen), the real character
// "Alley Tom" with its animation controller, and a small track made in code so that tests
// know where everything is: straight segments of kSegmentLength along +z ("Road", "Road2"),
// obstacle templates of known size ("Barrier" standing, "LowBar" to jump, "HighBar" to
// slide under), fishbone and premium templates, a theme "Day" and a three-zone tutorial
// theme (lane change, jump, slide; one obstacle in the middle of every segment). The state
// stack also holds fake "Loadout" and "GameOver" states, so the run state's switches land
// somewhere a test can see.
//
// Sections: constants; the fixture (building, running, input, placing); helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "content/runner/RunnerScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "support/ScratchFolder.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

class CharacterCollider;
class CharacterInputController;
class GameManager;
class GameState;
class TrackManager;

namespace testing_support {
class FakeState;
class RecordingObstacle;
}  // namespace testing_support

namespace runner_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using testing_support::FakeState;
using testing_support::RecordingObstacle;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kScreenWidth = 1000;
constexpr int kScreenHeight = 1600;
constexpr float kSegmentLength = 20.0f;

class RunnerFixture : public ::testing::Test {
 protected:
  RunnerFixture();

  // Registers the content described at the top.
  void SetUp() override;

  // Writes a save (with the tutorial done or not and `premium`), then loads the runner
  // scene: the run state is entered at once and the run begins, on the track of `seed`
  // (so every test run is the same; beforeEnable may change it).
  void Build(bool tutorialDone = true, int32_t premium = 0);

  // Frames until the track has set up and the countdown is over.
  void RunUntilMoving(int maxFrames = 400);
  // One frame (everyFrame runs first).
  void Frame(float dt = kFrame);
  void Frames(int n, float dt = kFrame);
  // Frames until `done` holds (true) or `maxFrames` ran (false).
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  // ---- input, through the engine's touch and key feed ----
  static Vector2 ScreenCentre() { return {kScreenWidth * 0.5f, kScreenHeight * 0.5f}; }
  // A one-finger swipe by `delta` pixels over three frames: down, moved, up.
  void Swipe(Vector2 delta);
  void SwipeLeft() { Swipe({-150, 0}); }
  void SwipeRight() { Swipe({150, 0}); }
  void SwipeUp() { Swipe({0, 150}); }
  void SwipeDown() { Swipe({0, -150}); }
  // A key pressed for one frame and released the next.
  void Press(engine::KeyCode key);

  // ---- placing things on the road ----
  // The body's world z.
  float BodyZ() const;
  static float LaneX(int lane) { return RunnerScene::kLaneOffset * static_cast<float>(lane - 1); }
  // Hangs `go` under the current segment's object root keeping its world placement, as the
  // track's own obstacles are, so the origin shift carries it along.
  void OnTheRoad(GameObject* go);
  // An object on `layer` with a trigger box (center, size in its local units), `ahead`
  // units in front of the body in `lane`, on the road.
  GameObject* PlaceBox(const std::string& name, int layer, int lane, float ahead, Vector3 center, Vector3 size);
  // A recording obstacle in `lane`, `ahead` units in front of the body: a standing-height
  // trigger box 0.3 deep on the obstacle layer.
  RecordingObstacle* PlaceObstacle(int lane, float ahead);

  engine::Engine e;
  testing_support::ScratchFolder m_Data{"alley-runner"};
  int32_t seed = 7;                    // the track seed of the run Build starts
  RunnerScene::Parts parts;            // the scene's behaviours, filled while it is built
  std::function<void()> beforeEnable;  // runs inside the scene build, before any OnEnable
  std::function<void()> everyFrame;    // runs before every frame (a bot, a probe)
  GameManager* manager = nullptr;
  GameState* game = nullptr;
  TrackManager* track = nullptr;
  CharacterInputController* controller = nullptr;
  CharacterCollider* body = nullptr;
  FakeState* loadout = nullptr;   // "Loadout"
  FakeState* gameOver = nullptr;  // "GameOver"
};

// ---- helpers ----

bool Shown(const engine::Component* c);
bool Shown(const GameObject* g);

}  // namespace runner_test
