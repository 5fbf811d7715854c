// Sections: identifiers and construction; run lifecycle; gestures and buttons; moves;
// power-ups; per-frame update.

#include "character/CharacterInputController.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <typeinfo>

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/Consumable.h"
#include "platform/animation/Animator.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/BoxCollider.h"
#include "track/AllLaneObstacle.h"
#include "track/Obstacle.h"
#include "track/TrackManager.h"

using namespace engine;

// ---- identifiers and construction ----

const int32_t CharacterInputController::s_DeadHash = Animator::StringToHash("Dead");
const int32_t CharacterInputController::s_RunStartHash = Animator::StringToHash("runStart");
const int32_t CharacterInputController::s_MovingHash = Animator::StringToHash("Moving");
const int32_t CharacterInputController::s_JumpingHash = Animator::StringToHash("Jumping");
const int32_t CharacterInputController::s_JumpingSpeedHash = Animator::StringToHash("JumpSpeed");
const int32_t CharacterInputController::s_SlidingHash = Animator::StringToHash("Sliding");

namespace {
// The model's animation controller; null without a model or without an animator.
Animator* AnimatorOf(const Handle<Character>& character) {
  Character* c = character.get();
  return c ? c->animator.get() : nullptr;
}
}  // namespace

Transform* CharacterInputController::body() const {
  CharacterCollider* cc = characterCollider.get();
  return cc ? cc->transform() : nullptr;
}

// ---- run lifecycle ----

void CharacterInputController::Init() {
  // A fresh run starts from what a new controller holds, whatever the last run left: one
  // torn down in the middle of a slide (the tutorial's last lesson, a death on the way
  // under a bar) would carry the low box and the slide into this run, where the slide's
  // length counts from the last run's distance. The body stands up again first.
  StopSliding();
  StopJumping();
  m_Run.reset();
  transform()->setPosition(k_StartingPosition);
  if (Transform* b = body()) b->setLocalPosition(Vector3(0.0f));
  m_Run->currentLife = maxLife;
  m_Run->audio = GetComponent<AudioSource>();
  const int obstacleLayer = LayerMask::NameToLayer("Obstacle");
  if (obstacleLayer < 0) {
    Debug::LogWarning("No physics layer is named Obstacle; the blob shadow stays at ground level.",
                      this);
    m_Run->obstacleLayer = 0;
  } else {
    m_Run->obstacleLayer = 1 << obstacleLayer;
  }
}

void CharacterInputController::Begin() {
  m_Run->isRunning = false;
  m_Run->commandsHeld = false;
  if (Animator* a = AnimatorOf(character)) a->SetBool(s_DeadHash, false);
  if (CharacterCollider* cc = characterCollider.get()) cc->Init();
  // Not ended or released: whoever cleared the list before (CleanConsumable) did that.
  m_Run->activeConsumables.clear();
}

void CharacterInputController::End() { CleanConsumable(); }

void CharacterInputController::setCommandsHeld(bool held) {
  if (m_Run->commandsHeld && !held) m_Run->commandsFreedFrame = Time::frameCount();
  m_Run->commandsHeld = held;
  m_Run->isSwiping = false;
}

CharacterInputController* CharacterInputController::Of(const TrackManager* track) {
  return track ? dynamic_cast<CharacterInputController*>(track->characterController.get()) : nullptr;
}

Animator* CharacterInputController::modelAnimator() const { return AnimatorOf(character); }

// ---- what the missions see of the run ----

float CharacterInputController::worldDistance() const {
  const TrackManager* tm = trackManager.get();
  return tm ? tm->worldDistance() : 0.0f;
}

int32_t CharacterInputController::multiplier() const {
  const TrackManager* tm = trackManager.get();
  return tm ? tm->multiplier() : 1;
}

int CharacterInputController::LookUnder(std::span<Overlap> out) const {
  const CharacterCollider* body = characterCollider.get();
  const BoxCollider* box = body ? body->collider() : nullptr;
  if (!box || out.empty()) return 0;
  // The runner's box widened and stretched down, its top at the body: it reaches over
  // whatever the body is jumping over.
  static const Vector3 kSizeOffset{-0.3f, 2.0f, -0.3f};
  const Vector3 size = box->size() + kSizeOffset;
  const Vector3 centre = body->transform()->position() - math::Up() * (size.y * 0.5f);
  Collider* hits[RunView::k_HitColliderCount];
  const int want = static_cast<int>(std::min(out.size(), std::size(hits)));
  const int count = Physics::OverlapBoxNonAlloc(centre, size * 0.5f, hits, want);
  for (int i = 0; i < count; ++i) {
    const Obstacle* obstacle = hits[i] ? hits[i]->gameObject()->GetComponent<Obstacle>() : nullptr;
    out[static_cast<size_t>(i)] = {obstacle ? obstacle->id() : ObjectId(),
                                   dynamic_cast<const AllLaneObstacle*>(obstacle) != nullptr};
  }
  return count;
}

void CharacterInputController::SetInvincible(float seconds) {
  if (CharacterCollider* cc = characterCollider.get()) cc->SetInvincible(seconds);
}

void CharacterInputController::CleanConsumable() {
  // Ended may read the list (it resumes the sound of a power-up still running), so the list
  // is walked by index and emptied only at the end.
  for (size_t i = 0; i < m_Run->activeConsumables.size(); ++i) {
    Consumable* c = m_Run->activeConsumables[i].get();
    if (!c) continue;
    c->Ended(this);
    Addressables::ReleaseInstance(c->gameObject());
  }
  m_Run->activeConsumables.clear();
}

void CharacterInputController::StartRunning() {
  m_Run->isRunning = true;
  if (Animator* a = AnimatorOf(character)) {
    a->Play(s_RunStartHash);
    a->SetBool(s_MovingHash, true);
  }
}

void CharacterInputController::StartMoving() { m_Run->isRunning = true; }

void CharacterInputController::StopMoving() {
  m_Run->isRunning = false;
  if (TrackManager* tm = trackManager.get()) tm->StopMove();
  if (Animator* a = AnimatorOf(character)) a->SetBool(s_MovingHash, false);
}

// ---- gestures and buttons ----

bool CharacterInputController::TutorialMoveCheck(int32_t tutorialLevel) {
  tutorialWaitingForValidation = currentTutorialLevel != tutorialLevel;
  TrackManager* tm = TrackManager::instance();
  if (!tm || !tm->isTutorial()) return true;
  return currentTutorialLevel >= tutorialLevel;
}

void CharacterInputController::VerticalGesture(bool downward) {
  // The slide check runs first for every vertical move, so a downward move the tutorial does
  // not allow yet falls through to the jump check.
  if (TutorialMoveCheck(2) && downward)
    Slide();
  else if (TutorialMoveCheck(1))
    Jump();
}

void CharacterInputController::HorizontalGesture(int32_t direction) {
  if (TutorialMoveCheck(0)) ChangeLane(direction);
}

void CharacterInputController::DetectSwipe() {
  // Only one finger makes a gesture: with two or more nothing is detected or recorded.
  if (Input::touchCount() != 1) return;
  const Touch& touch = Input::GetTouch(0);
  if (m_Run->isSwiping) {
    const float width = static_cast<float>(Screen::width());
    if (width > 0.0f) {
      // Both axes in screen widths, so a gesture is as long either way on a tall screen.
      const Vector2 diff = (touch.position - m_Run->startingTouch) / width;
      if (glm::length(diff) > 0.01f) {
        if (std::fabs(diff.y) > std::fabs(diff.x))
          VerticalGesture(diff.y < 0.0f);
        else
          HorizontalGesture(diff.x < 0.0f ? -1 : 1);
        // One touch yields at most one gesture, whether or not a command ran.
        m_Run->isSwiping = false;
      }
    }
  }
  if (touch.phase == TouchPhase::Began) {
    m_Run->startingTouch = touch.position;
    m_Run->isSwiping = true;
  } else if (touch.phase == TouchPhase::Ended) {
    m_Run->isSwiping = false;
  }
}

void CharacterInputController::ReadButtons() {
  // Keyboard (arrows, WASD, space) and gamepad (d-pad, face buttons) give the same commands
  // as the gestures, behind the same tutorial gates; E, Return or the right shoulder use the
  // held power-up.
  if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A) ||
      Input::GetKeyDown(KeyCode::JoystickDpadLeft))
    HorizontalGesture(-1);
  if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D) ||
      Input::GetKeyDown(KeyCode::JoystickDpadRight))
    HorizontalGesture(1);
  if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W) ||
      Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::JoystickDpadUp) ||
      Input::GetKeyDown(KeyCode::JoystickButton0) || Input::GetKeyDown(KeyCode::JoystickButton3))
    VerticalGesture(false);
  if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S) ||
      Input::GetKeyDown(KeyCode::JoystickDpadDown) ||
      Input::GetKeyDown(KeyCode::JoystickButton1) || Input::GetKeyDown(KeyCode::JoystickButton2))
    VerticalGesture(true);
  // The held power-up (the run screen's button): E or Return, a gamepad's right shoulder.
  if (Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::Return) ||
      Input::GetKeyDown(KeyCode::JoystickButton5))
    UseInventory();

  // The stick: the "Horizontal"/"Vertical" axes also carry the keys and the d-pad, so a push
  // fires only when none of those is held (the key has already given its command).
  const bool horizontalKeys = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A) ||
                              Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D) ||
                              Input::GetKey(KeyCode::JoystickDpadLeft) ||
                              Input::GetKey(KeyCode::JoystickDpadRight);
  const bool verticalKeys = Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W) ||
                            Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S) ||
                            Input::GetKey(KeyCode::JoystickDpadUp) ||
                            Input::GetKey(KeyCode::JoystickDpadDown);
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  if (m_Run->stickXArmed && std::fabs(h) > 0.5f) {
    m_Run->stickXArmed = false;
    if (!horizontalKeys) HorizontalGesture(h < 0.0f ? -1 : 1);
  } else if (std::fabs(h) < 0.3f) {
    m_Run->stickXArmed = true;
  }
  if (m_Run->stickYArmed && std::fabs(v) > 0.5f) {
    m_Run->stickYArmed = false;
    if (!verticalKeys) VerticalGesture(v < 0.0f);
  } else if (std::fabs(v) < 0.3f) {
    m_Run->stickYArmed = true;
  }
}

// ---- moves ----

void CharacterInputController::ChangeLane(int32_t direction) {
  if (!m_Run->isRunning) return;
  const int32_t targetLane = m_Run->currentLane + direction;
  if (targetLane < 0 || targetLane > 2) return;  // no lane beyond the edge ones
  m_Run->currentLane = targetLane;
  const float laneOffset = trackManager ? trackManager->laneOffset : 1.0f;
  m_Run->targetPosition = Vector3(static_cast<float>(m_Run->currentLane - 1) * laneOffset, 0.0f, 0.0f);
  if (AudioSource* src = m_Run->audio.get(); src && laneChangeSound) src->PlayOneShot(laneChangeSound);
}

void CharacterInputController::Jump() {
  if (!m_Run->isRunning || m_Run->jumping) return;
  TrackManager* tm = trackManager.get();
  if (!tm) return;
  if (m_Run->sliding) StopSliding();

  const float correctJumpLength = jumpLength * (1.0f + tm->speedRatio());
  m_Run->jumpStart = tm->worldDistance();
  const float animSpeed = k_TrackSpeedToJumpAnimSpeedRatio * (tm->speed() / correctJumpLength);
  Character* model = character.get();
  if (Animator* a = AnimatorOf(character)) {
    a->SetFloat(s_JumpingSpeedHash, animSpeed);
    a->SetBool(s_JumpingHash, true);
  }
  if (AudioSource* src = m_Run->audio.get(); src && model && model->jumpSound)
    src->PlayOneShot(model->jumpSound);
  m_Run->jumping = true;
}

void CharacterInputController::StopJumping() {
  if (!m_Run->jumping) return;
  if (Animator* a = AnimatorOf(character)) a->SetBool(s_JumpingHash, false);
  m_Run->jumping = false;
}

void CharacterInputController::Slide() {
  if (!m_Run->isRunning || m_Run->sliding) return;
  TrackManager* tm = trackManager.get();
  if (!tm) return;
  if (m_Run->jumping) StopJumping();

  const float correctSlideLength = slideLength * (1.0f + tm->speedRatio());
  m_Run->slideStart = tm->worldDistance();
  const float animSpeed = k_TrackSpeedToSlideAnimSpeedRatio * (tm->speed() / correctSlideLength);
  if (Animator* a = AnimatorOf(character)) {
    a->SetFloat(s_JumpingSpeedHash, animSpeed);  // jumps and slides share the parameter
    a->SetBool(s_SlidingHash, true);
  }
  if (AudioSource* src = m_Run->audio.get(); src && slideSound) src->PlayOneShot(slideSound);
  m_Run->sliding = true;
  if (CharacterCollider* cc = characterCollider.get()) cc->Slide(true);
}

void CharacterInputController::StopSliding() {
  if (!m_Run->sliding) return;
  if (Animator* a = AnimatorOf(character)) a->SetBool(s_SlidingHash, false);
  m_Run->sliding = false;
  if (CharacterCollider* cc = characterCollider.get()) cc->Slide(false);
}

// ---- power-ups ----

void CharacterInputController::UseInventory() {
  if (m_Run->commandsHeld) return;
  Consumable* c = inventory.get();
  if (c && c->CanBeUsed(this)) {
    UseConsumable(c);
    inventory = nullptr;
  }
}

void CharacterInputController::UseConsumable(Consumable* c) {
  if (!c) return;
  if (CharacterCollider* cc = characterCollider.get())
    if (AudioSource* src = cc->audio(); src && powerUpUseSound) src->PlayOneShot(powerUpUseSound);

  // A kind already active only restarts its clock; the new object is discarded.
  for (size_t i = 0; i < m_Run->activeConsumables.size(); ++i) {
    Consumable* active = m_Run->activeConsumables[i].get();
    if (active && active != c && typeid(*active) == typeid(*c)) {
      active->ResetTime();
      Addressables::ReleaseInstance(c->gameObject());
      return;
    }
  }

  // Kept under the controller, hidden, while its effect runs.
  c->transform()->SetParent(transform(), false);
  c->gameObject()->SetActive(false);
  m_Run->activeConsumables.emplace_back(c);
  StartCoroutine(c->Started(this));
}

// ---- per-frame update ----

void CharacterInputController::Update() {
  if (!m_Run->commandsHeld && m_Run->commandsFreedFrame != Time::frameCount()) {
    DetectSwipe();
    ReadButtons();
  }

  // The height target starts from the lane target, whose y is always 0.
  Vector3 verticalTargetPosition = m_Run->targetPosition;
  TrackManager* tm = trackManager.get();

  if (tm && m_Run->sliding) {
    // A slide lasts a stretch of track, longer at higher speed.
    const float correctSlideLength = slideLength * (1.0f + tm->speedRatio());
    const float ratio = (tm->worldDistance() - m_Run->slideStart) / correctSlideLength;
    if (ratio >= 1.0f) StopSliding();
  }

  if (tm && m_Run->jumping) {
    if (tm->isMoving()) {
      const float correctJumpLength = jumpLength * (1.0f + tm->speedRatio());
      const float ratio = (tm->worldDistance() - m_Run->jumpStart) / correctJumpLength;
      if (ratio >= 1.0f) {
        m_Run->jumping = false;
        if (Animator* a = AnimatorOf(character)) a->SetBool(s_JumpingHash, false);
      } else {
        verticalTargetPosition.y = std::sin(ratio * math::kPi) * jumpHeight;
      }
    } else if (!AudioListener::pause()) {
      // The track stopped (a hit): the character comes down. Since the stored target's y is
      // 0, this ends the jump in the first unpaused frame with the track stopped.
      verticalTargetPosition.y = math::MoveTowards(verticalTargetPosition.y, 0.0f,
                                                   k_GroundingSpeed * Time::deltaTime());
      if (math::Approximately(verticalTargetPosition.y, 0.0f)) {
        if (Animator* a = AnimatorOf(character)) a->SetBool(s_JumpingHash, false);
        m_Run->jumping = false;
      }
    }
  }

  Transform* b = body();
  if (!b) return;
  b->setLocalPosition(math::MoveTowards(b->localPosition(), verticalTargetPosition,
                                        laneChangeSpeed * Time::deltaTime()));
}

void CharacterInputController::LateUpdate() {
  // The shadow goes last, once the track manager has moved the rig this frame, so it never
  // trails a frame behind the body. It lies on the ground below the body (the ground is on
  // the "Obstacle" layer), or at ground level where the ray finds nothing.
  Transform* b = body();
  GameObject* shadow = blobShadow.get();
  if (!b || !shadow) return;
  const Vector3 bodyPos = b->position();
  RaycastHit hit;
  if (m_Run->obstacleLayer != 0 &&
      Physics::Raycast(bodyPos + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit,
                       k_ShadowRaycastDistance, m_Run->obstacleLayer))
    shadow->transform()->setPosition(hit.point + Vector3(0.0f, k_ShadowGroundOffset, 0.0f));
  else
    shadow->transform()->setPosition(Vector3(bodyPos.x, k_ShadowGroundOffset, bodyPos.z));
}
