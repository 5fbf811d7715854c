#pragma once
// A real window for render and input tests: an engine, the SDL backend on a small window
// (320x240 points unless a fixture sets another size; under Xvfb the drawable has the same
// size), and helpers to build small
// scenes and read pixels back. Tests skip with the reason when no display can be opened;
// scripts/test.sh runs them under xvfb-run.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/detail/GlesRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/ScratchFolder.h"
#include "support/SdlEvents.h"
#include "support/TestMeshes.h"

namespace window_test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

inline bool Near(const Rgba& p, int r, int g, int b, int tol = 6) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, const Rgba& p) {
  return o << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

using testing_support::UnitCube;

inline engine::GameObject* MakeObject(const std::string& name, const engine::MeshPtr& mesh,
                                      const engine::MaterialPtr& mat, const engine::Vector3& pos) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->setPosition(pos);
  go->AddComponent<engine::MeshFilter>(mesh);
  go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(mat);
  return go;
}

inline engine::Camera* MakeCamera(const engine::Vector3& pos, const engine::Color& bg = engine::Color::black()) {
  auto* go = engine::GameObject::Create("Camera");
  go->setTag("MainCamera");
  go->transform()->setPosition(pos);
  auto* cam = go->AddComponent<engine::Camera>();
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = bg;
  return cam;
}

// A root canvas at one pixel per unit.
inline engine::RectTransform* MakeCanvas() {
  auto* rt = engine::RectTransform::Create("Canvas");
  rt->gameObject()->AddComponent<engine::Canvas>();
  return rt;
}

// A child rectangle placed in pixels from the canvas's lower-left corner.
inline engine::RectTransform* MakeRect(const std::string& name, engine::RectTransform* parent, float x, float y,
                                       float w, float h) {
  auto* rt = engine::RectTransform::Create(name, parent->transform());
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {x, y};
  rt->sizeDelta = {w, h};
  return rt;
}

// Tests run in parallel on one virtual screen, where windows of other tests take focus and
// the pointer away. Events from the real window (they carry its id) that tests also push
// themselves are dropped, so a test sees only what it pushed (windowID 0).
inline int SDLCALL DropRealInput(void*, SDL_Event* e) {
  switch (e->type) {
    case SDL_MOUSEMOTION: return e->motion.windowID == 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e->button.windowID == 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e->key.windowID == 0;
    case SDL_WINDOWEVENT:
      switch (e->window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_SHOWN:
          return e->window.windowID == 0;
        default: return 1;
      }
    default: return 1;
  }
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Engine = std::make_unique<engine::Engine>();
    // Whatever a scene saves (every game scene has the music player, which reads and may
    // write the player's data) goes into the test's own folder.
    engine::Application::SetPersistentDataPath(m_Data.path());
    engine::SdlBackendOptions o;
    o.window.width = windowWidth;
    o.window.height = windowHeight;
    o.window.title = "window test";
    o.audio = audio;
    o.setDataPath = false;
    o.verbose = false;
    o.clock = clock;
    m_Backend = std::make_unique<engine::SdlBackend>(*m_Engine, o);
    if (m_Backend->displayUnavailable()) GTEST_SKIP() << "no display to open a window on: " << m_Backend->error();
    ASSERT_TRUE(m_Backend->ok()) << m_Backend->error();
    ASSERT_EQ(engine::Screen::width(), windowWidth);
    ASSERT_EQ(engine::Screen::height(), windowHeight);
    SDL_SetEventFilter(&DropRealInput, nullptr);
  }
  void TearDown() override {
    m_Backend.reset();
    m_Engine.reset();
  }

  // Events, one engine frame and the draw (not yet presented, so pixels can be read).
  void Frame(float dt = 1.0f / 30.0f) {
    // Twice: SDL hands out events pushed behind its poll sentinel on the next poll round.
    m_Backend->PumpEvents();
    m_Backend->PumpEvents();
    m_Backend->RunFrame(dt);
  }
  // A frame, shown.
  void Show(float dt = 1.0f / 30.0f) {
    Frame(dt);
    m_Backend->Present();
  }
  // One frame at the test's own pace: Frame, unless a fixture paces its frames otherwise.
  virtual void Step() { Frame(); }
  // A click at the centre of a UI control: pressed on one step, released on the next.
  void Click(const engine::Component* control) {
    ASSERT_NE(control, nullptr);
    const engine::Rect r = control->GetComponent<engine::RectTransform>()->worldRect();
    const int x = static_cast<int>(r.center().x), y = engine::Screen::height() - static_cast<int>(r.center().y);
    testing_support::PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    Step();
    testing_support::PushMouse(SDL_MOUSEBUTTONUP, x, y);
    Step();
  }
  // A key pressed on one step and released on the next.
  void PressKey(SDL_Keycode key) {
    testing_support::PushKey(true, key);
    Step();
    testing_support::PushKey(false, key);
    Step();
  }
  Rgba Pixel(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    EXPECT_TRUE(m_Backend->ReadPixel(x, y, p)) << "pixel " << x << ", " << y;
    return {p[0], p[1], p[2], p[3]};
  }
  const engine::GlesRenderer::FrameStats& stats() { return m_Backend->renderer().stats(); }

  bool audio = false;
  engine::FramePacer::Clock* clock = nullptr;  // set by a fixture before SetUp; outlives the backend
  int windowWidth = 320, windowHeight = 240;   // points; a fixture may set them before SetUp
  testing_support::ScratchFolder m_Data{"alley-window"};
  std::unique_ptr<engine::Engine> m_Engine;
  std::unique_ptr<engine::SdlBackend> m_Backend;
};

}  // namespace window_test
