#pragma once
// A small world for the mini-scene behaviours: an engine on the headless backend, a screen
// of 800 x 600 pixels, an orthographic main camera looking along +z at the x/y plane (100
// pixels per world unit: the view spans x -4..4, y -3..3), and a pointer that tests move to
// a world point and press, frame by frame.

#include <gtest/gtest.h>

#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace minis_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 30.0f;

class MinisFixture : public ::testing::Test {
 protected:
  MinisFixture() : backend(engine, kFrame) {
    engine::Screen::SetSize(800, 600);
    engine::Random::InitState(7);
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::ClearLines();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    mainCamera = cam->AddComponent<engine::Camera>();
    mainCamera->orthographic = true;
    mainCamera->orthographicSize = 3.0f;
    cam->transform()->setPosition({0, 0, -10});
  }
  ~MinisFixture() override { engine::Debug::SetEchoToStderr(true); }

  // The screen pixel over a world point.
  Vector2 Screen(Vector3 world) const {
    const Vector3 s = mainCamera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Moves the mouse over a world point (x, y) for the next frame.
  void PointAt(Vector2 world) { engine::Input::FeedMousePosition(Screen(Vector3(world, 0))); }
  void Press() { engine::Input::FeedMouseButton(0, true); }
  void Release() { engine::Input::FeedMouseButton(0, false); }
  void Frame() { backend.Step(); }
  void Frames(int n) { backend.RunFrames(n); }

  engine::Engine engine;
  engine::HeadlessBackend backend;
  engine::Camera* mainCamera = nullptr;
};

}  // namespace minis_test
