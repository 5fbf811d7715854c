/*
 * Turns keys, a gamepad stick and single-finger touches into lane changes, jumps and blinking.
 * Update first gathers input, which only sets the target lane or starts the jump clock, then moves
 * the transform from that state and tests pickups at the new position. Blinking runs beside this
 * as a coroutine, and the help line is drawn separately in OnGUI.
 */
#include "content/demo/DemoLaneRunner.h"

// Sections: controls, movement, pickups, blinking, help line.

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/demo/DemoSounds.h"
#include "content/demo/DemoStreet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
const int kBlinkingValueId = Shader::PropertyToID("_BlinkingValue");
}

// ---- controls ----

void DemoLaneRunner::ChangeLane(int direction) {
  // Lanes run 0 to 2, standing at x = -1.5, 0 and 1.5. A push against the outer edge leaves the
  // target equal to the lane, so it is neither counted nor heard.
  const int target = std::clamp(lane + direction, 0, 2);
  if (target == lane) return;
  lane = target;
  ++laneChanges;
  if (AudioSource* a = audio.get()) a->PlayOneShot(DemoSounds::Blip());
}

void DemoLaneRunner::Jump() {
  // A jump time of 0 or more means airborne, so a second press before landing is ignored.
  if (m_JumpTime >= 0) return;
  m_JumpTime = 0;
  ++jumps;
  if (AudioSource* a = audio.get()) a->PlayOneShot(DemoSounds::Jump());
}

// Returns at once; the coroutine does the blinking over the next two seconds.
void DemoLaneRunner::Blink() { StartCoroutine(BlinkFor(2.0f)); }

void DemoLaneRunner::ReadTouches() {
  // No finger or a second finger cancels the gesture, and only a new Began phase starts another.
  if (Input::touchCount() != 1) {
    m_Swiping = false;
    return;
  }
  const Touch& t = Input::GetTouch(0);
  const float w = static_cast<float>(std::max(1, Screen::width()));
  if (t.phase == TouchPhase::Began) {
    m_TouchStart = t.position;
    m_Swiping = true;
    // Presses meant for the buttons are not gestures.
    m_TouchOverUi = EventSystem::IsPointerOverGameObject(t.fingerId);
    return;
  }
  if (!m_Swiping || m_TouchOverUi) return;
  // Both axes are divided by the width, so a swipe needs the same distance in either direction:
  // 21.6 pixels on a screen 540 wide.
  const Vector2 d = (t.position - m_TouchStart) / w;
  if (t.phase == TouchPhase::Ended) {
    m_Swiping = false;
    // A tap: towards the side of the screen it hit.
    if (glm::length(d) <= kSwipe) ChangeLane(t.position.x < w * 0.5f ? -1 : 1);
    return;
  }
  if (glm::length(d) > kSwipe) {
    if (std::abs(d.x) >= std::abs(d.y))
      ChangeLane(d.x < 0 ? -1 : 1);
    else if (d.y > 0)
      Jump();
    // The swipe acts while the finger is still down. Clearing the flag limits it to one action per
    // touch and keeps the later Ended phase from counting as a tap. A downward swipe is used up
    // without effect.
    m_Swiping = false;
  }
}

// ---- movement ----

void DemoLaneRunner::Update() {
  if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A) ||
      Input::GetKeyDown(KeyCode::JoystickDpadLeft))
    ChangeLane(-1);
  if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D) ||
      Input::GetKeyDown(KeyCode::JoystickDpadRight))
    ChangeLane(1);
  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::UpArrow) ||
      Input::GetKeyDown(KeyCode::W) || Input::GetKeyDown(KeyCode::JoystickButton0))
    Jump();
  if (Input::GetKeyDown(KeyCode::B)) Blink();
  // The stick: one lane per push past half way.
  const float h = Input::GetAxis("Horizontal");
  const bool keysHeld = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::RightArrow) ||
                        Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::D);
  // Held keys skip the stick, so a key press that also moves the axis does not change lane twice.
  // The latch opens again once the axis is back within half way.
  if (!keysHeld) {
    if (!m_AxisHeld && std::abs(h) > 0.5f) ChangeLane(h < 0 ? -1 : 1);
    m_AxisHeld = std::abs(h) > 0.5f;
  }
  ReadTouches();

  const float dt = Time::deltaTime();
  Vector3 p = transform()->localPosition();
  // A neighbouring lane is 1.5 units away, so at 9 units per second the slide takes about 0.17 s.
  p.x = math::MoveTowards(p.x, (static_cast<float>(lane) - 1.0f) * kLaneOffset, kLaneSpeed * dt);
  if (m_JumpTime >= 0) {
    m_JumpTime += dt;
    const float t = std::min(m_JumpTime / kJumpLength, 1.0f);
    // A parabola that is 0 at both ends and peaks at t = 0.5, where 4 * 1.6 * 0.25 gives 1.6.
    // Capping t at 1 makes the landing height exactly 0.
    p.y = 4.0f * kJumpHeight * t * (1.0f - t);
    if (t >= 1.0f) m_JumpTime = -1;
  } else {
    p.y = 0;
  }
  transform()->setLocalPosition(p);
  PickUp();
}

// ---- pickups ----

void DemoLaneRunner::PickUp() {
  DemoStreet* s = street.get();
  if (!s) return;
  s->VisibleFishbones(m_Near);
  const Vector3 me = transform()->position() + Vector3(0, 0.5f, 0);
  bool got = false;
  for (GameObject* f : m_Near) {
    const Vector3 d = f->transform()->position() - me;
    // With a fishbone at height 0.6 the runner reaches it from the ground, but passes over it once
    // its own height exceeds 1.0.
    if (std::abs(d.x) < 0.7f && std::abs(d.y) < 0.9f && std::abs(d.z) < 0.7f) {
      f->SetActive(false);
      ++fishbones;
      got = true;
    }
  }
  // Several fishbones taken in one frame all count, but share one chime and one burst.
  if (!got) return;
  if (AudioSource* a = audio.get()) a->PlayOneShot(DemoSounds::Chime(), 0.8f);
  if (ParticleSystem* b = burst.get()) b->Emit(24);
  if (Text* label = scoreLabel.get()) {
    m_Score = "Fishbones: " + std::to_string(fishbones);
    label->text = m_Score;
  }
}

// ---- blinking ----

Task DemoLaneRunner::BlinkFor(float seconds) {
  float elapsed = 0, sinceToggle = 0, value = 1;
  while (elapsed < seconds) {
    Shader::SetGlobalFloat(kBlinkingValueId, value);
    co_await NextFrame();
    elapsed += Time::deltaTime();
    sinceToggle += Time::deltaTime();
    if (sinceToggle > 0.1f) {
      // The remainder is dropped, so toggles fall on whole frames: with 40 ms frames, every third
      // one.
      sinceToggle = 0;
      value = 1 - value;
    }
  }
  // Ends on 0 whichever half of the blink the loop stopped in.
  Shader::SetGlobalFloat(kBlinkingValueId, 0);
}

// ---- help line ----

void DemoLaneRunner::OnGUI() {
  GUIStyle style;
  style.fontSize = 14;
  style.color = Color(1, 1, 1, 0.9f);
  style.alignment = TextAnchor::LowerCenter;
  style.wordWrap = true;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  GUI::Label(Rect(10, h - 40, w - 20, 30),
             "Left/Right, swipe or tap: lane   Space/up: jump   B: blink   F11 fullscreen   F12 screenshot",
             style);
}
