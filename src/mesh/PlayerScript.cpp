/*
 * Keeps one direction, changed by taps and applied every frame as a translation.
 */
#include "mesh/PlayerScript.h"

#include "mesh/PointerTaps.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

void PlayerScript::Start() { m_Dir = Vector3(0); }

void PlayerScript::Tap() {
  // Exact comparison is enough here: the direction is assigned from fixed values, never computed.
  m_Dir = m_Dir.get() == math::Forward() ? Vector3(-1, 0, 0) : math::Forward();
}

void PlayerScript::Update() {
  if (PointerTaps::PrimaryDown() || Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) ||
      Input::GetKeyDown(KeyCode::JoystickButton0))
    Tap();
  transform()->Translate(m_Dir.get() * speed * Time::deltaTime());
}
