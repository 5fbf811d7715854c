#include "minis/BackOnEscape.h"

#include "minis/SceneSwitch.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"

using namespace engine;

bool BackOnEscape::BackPressed() {
  return Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1) ||
         Input::GetKeyDown(KeyCode::JoystickButton6);
}

void BackOnEscape::GoBack() {
  if (backScene.empty()) {
    Application::Quit();
    return;
  }
  SceneSwitch::ByName(backScene, m_SwitchFrame);
}

void BackOnEscape::Update() {
  if (!BackPressed()) return;
  if (GameObject* block = blockWhileActive.get(); block && block->activeInHierarchy()) return;
  if (Input::pointerLocked()) {
    Input::SetPointerLocked(false);
    return;
  }
  GoBack();
}
