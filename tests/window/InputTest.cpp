// SDL events pushed into a real window's queue reach the engine as the game reads them:
// clicks on buttons, the mouse as a touch, fingers in pixels, keys, text input only while a
// field is focused, controllers plugged in and out, and the application's lifecycle.

#include "WindowFixture.h"

#include <cstring>


#include "platform/app/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/sdl/detail/SdlGameControllers.h"
#include "platform/sdl/detail/SdlInputRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "support/SdlEvents.h"

using namespace engine;
using namespace window_test;
using namespace testing_support;

namespace {

// SDL gives finger positions as fractions of the window from the top left. In this 320 x 240
// window (0.25, 0.25) is window point (80, 60), which the engine reports as (80, 180).
void PushFinger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

class InputTest : public WindowTest {};

TEST_F(InputTest, ClickSentAsSdlEventsReachesTheButtonOnce) {
  MakeCamera({0, 0, -5});
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect("Play", canvas, 100, 100, 120, 40);  // pixels from the lower left
  rt->gameObject()->AddComponent<Image>();
  auto* button = rt->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frame();
  // Window points have their origin at the top left: y = 240 - 120.
  PushMouse(SDL_MOUSEMOTION, 160, 120);
  PushMouse(SDL_MOUSEBUTTONDOWN, 160, 120);
  Frame();
  EXPECT_EQ(clicks, 0) << "a press alone is no click";
  PushMouse(SDL_MOUSEBUTTONUP, 160, 120);
  Frame();
  Frame();
  EXPECT_EQ(clicks, 1);

  // Outside the button: nothing.
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, 10, 10);
  Frame();
  EXPECT_EQ(clicks, 1);
}

// The pointer locked: SDL holds the mouse (relative mode) and its positions stand still, so
// the engine's mouse moves by each event's relative motion, past the window's edges, and a
// click lands where the moves took it; let go, the positions are SDL's again.
TEST_F(InputTest, ALockedPointerMovesByItsRelativeMotionPastTheEdges) {
  PushMouse(SDL_MOUSEMOTION, 160, 120);
  Frame();
  ASSERT_EQ(Input::mousePosition(), Vector2(160, 120));
  Input::SetPointerLocked(true);
  Frame();
  if (!SDL_GetRelativeMouseMode()) GTEST_SKIP() << "this display cannot hold the mouse: " << SDL_GetError();
  for (int i = 0; i < 3; ++i) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 160;  // held where it was
    e.motion.y = 120;
    e.motion.xrel = 100;
    e.motion.yrel = 10;  // down the window
    SDL_PushEvent(&e);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  }
  EXPECT_EQ(Input::mousePosition(), Vector2(460, 90)) << "past the right edge (320)";
  PushMouse(SDL_MOUSEBUTTONDOWN, 160, 120);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(460, 90));
  PushMouse(SDL_MOUSEBUTTONUP, 160, 120);
  Frame();

  Input::SetPointerLocked(false);
  Frame();
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
  PushMouse(SDL_MOUSEMOTION, 20, 40);
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector2(20, 200));
}

TEST_F(InputTest, MouseDragIsASingleTouchInPixelsFromTheLowerLeft) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 20, 40);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, SdlInputRouter::kMouseFingerId);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 200));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(20, 200));

  PushMouse(SDL_MOUSEMOTION, 120, 40);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(100, 0));

  PushMouse(SDL_MOUSEBUTTONUP, 120, 40);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // Moving without a button is no touch.
  PushMouse(SDL_MOUSEMOTION, 50, 50);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersArriveInPixelsAndTheirSyntheticMouseIsDropped) {
  PushFinger(SDL_FINGERDOWN, 987654321, 0.25f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
  // What SDL makes of a touch for mouse-only code, and a touch made from the mouse.
  PushMouse(SDL_MOUSEBUTTONDOWN, 80, 60, SDL_TOUCH_MOUSEID);
  PushFinger(SDL_FINGERDOWN, 7, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(80, 180));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(160, 120));
  EXPECT_FALSE(Input::GetMouseButton(0)) << "the touch's mouse copy counted twice";

  PushFinger(SDL_FINGERMOTION, 42, 0.75f, 0.5f);
  PushFinger(SDL_FINGERUP, 987654321, 0.25f, 0.25f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(240, 120));
  Frame();
  // The freed slot is the next finger's.
  PushFinger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputTest, KeysMapToKeyCodesAndAxes) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  };
  const Case cases[] = {{SDLK_a, KeyCode::A},          {SDLK_z, KeyCode::Z},          {SDLK_7, KeyCode::Alpha7},
                        {SDLK_SPACE, KeyCode::Space},  {SDLK_RETURN, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
                        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_UP, KeyCode::UpArrow},  {SDLK_F5, KeyCode::F5},
                        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_LSHIFT, KeyCode::LeftShift},
                        {SDLK_AC_BACK, KeyCode::Escape}};
  for (const Case& c : cases) {
    PushKey(true, c.sdl);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
    PushKey(false, c.sdl);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GetKeyName(c.sdl);
  }
  PushKey(true, SDLK_LEFT);
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  // Key repeats keep the key held without new presses.
  SDL_Event rep = KeyEvent(true, SDLK_LEFT);
  rep.key.repeat = 1;
  Push(rep);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
}

TEST_F(InputTest, TextInputRunsOnlyWhileAFieldIsFocused) {
  MakeCamera({0, 0, -5});
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect("Name", canvas, 60, 100, 200, 40);
  rt->gameObject()->AddComponent<Image>();
  auto* label = MakeRect("Text", rt, 0, 0, 200, 40)->gameObject()->AddComponent<Text>();
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->textComponent = label;
  Frame();
  EXPECT_FALSE(SDL_IsTextInputActive());

  PushMouse(SDL_MOUSEBUTTONDOWN, 160, 120);
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, 160, 120);
  Frame();
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(SDL_IsTextInputActive());

  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::strcpy(t.text.text, "Tom é");
  SDL_PushEvent(&t);
  Frame();
  Frame();
  EXPECT_EQ(field->text(), "Tom é");

  PushKey(true, SDLK_RETURN);
  Frame();
  PushKey(false, SDLK_RETURN);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(InputTest, ControllerPluggedInFeedsAxesAndButtonsAndReleasesOnUnplug) {
  // SDL drops controller events while no window of the process has focus (another test's
  // window may have it); the game keeps that default, the test does not need it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The virtual device gets as many axes and buttons as SDL's controller layout, so the
  // SDL_CONTROLLER_ constants serve directly as its indices below.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  if (!SDL_IsGameController(index)) GTEST_SKIP() << "this SDL maps no virtual game controller";
  Frame();
  Frame();
  ASSERT_EQ(m_Backend->controllers().connectedCount(), 1);
  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  // SDL finds a joystick by instance id only once it has been opened, so this relies on the
  // backend having opened the device in the frames above.
  ASSERT_NE(js, nullptr);

  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
  // Virtual values take effect only when SDL updates its joysticks, so every change is followed by
  // these updates before the frames run.
  SDL_JoystickUpdate();
  SDL_GameControllerUpdate();
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));

  // Inside the dead zone reads as rest.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 3000);
  SDL_JoystickUpdate();
  SDL_GameControllerUpdate();
  Frame();
  Frame();
  // 3000 of 32767 is about 0.09, well inside the range that ApplyDeadZone turns into exactly 0.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  // The stick goes back to full and button A was never let go, so the unplugging has two held
  // inputs to release.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickUpdate();
  SDL_GameControllerUpdate();
  Frame();
  Frame();

  SDL_JoystickDetachVirtual(index);
  Frame();
  Frame();
  EXPECT_EQ(m_Backend->controllers().connectedCount(), 0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton0));
}

TEST(SdlGameControllersTest, DeadZoneRescalesTheStick) {
  EXPECT_EQ(SdlGameControllers::ApplyDeadZone(0.1f), 0.0f);
  EXPECT_EQ(SdlGameControllers::ApplyDeadZone(-0.2f), 0.0f);
  // Fits a dead zone of 0.2 with the rest stretched over the full range: (0.6 - 0.2) / (1 - 0.2) =
  // 0.5. The stick thus starts from 0 at the edge instead of jumping, and still reaches 1.
  EXPECT_NEAR(SdlGameControllers::ApplyDeadZone(0.6f), 0.5f, 1e-6f);
  EXPECT_NEAR(SdlGameControllers::ApplyDeadZone(-1.0f), -1.0f, 1e-6f);
}

// Records the lifecycle moments it hears.
class Lifecycle : public Behaviour {
  ENGINE_COMPONENT(Lifecycle)
 public:
  // Not owned, and used without a null check: set it before the first lifecycle callback can
  // arrive.
  std::vector<std::string>* log = nullptr;
  void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { log->push_back("quit"); }
};

TEST_F(InputTest, LifecycleReachesBehavioursAndQuitEndsTheLoop) {
  std::vector<std::string> log;
  GameObject::Create("Watcher")->AddComponent<Lifecycle>()->log = &log;
  Frame();
  PushKey(true, SDLK_d);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Frame();
  EXPECT_FALSE(Application::isFocused());
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "keys held when focus went are released";

  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  m_Backend->PumpEvents();
  m_Backend->PumpEvents();
  EXPECT_TRUE(m_Backend->inBackground());
  EXPECT_TRUE(Application::isPaused());
  const int frames = Time::frameCount();
  EXPECT_TRUE(m_Backend->Step());
  EXPECT_EQ(Time::frameCount(), frames) << "no frames run in the background";

  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  Frame();
  EXPECT_FALSE(Application::isPaused());
  EXPECT_TRUE(Application::isFocused());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(m_Backend->Run(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

TEST_F(InputTest, ApplicationQuitEndsTheLoopAfterTheFrame) {
  std::vector<std::string> log;
  GameObject::Create("Watcher")->AddComponent<Lifecycle>()->log = &log;
  Application::Quit();
  EXPECT_EQ(m_Backend->Run(), 0);
  EXPECT_EQ(log, std::vector<std::string>{"quit"});
}

}  // namespace
