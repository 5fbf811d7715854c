#include "track/PatrollingObstacle.h"

#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/app/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "track/TrackManager.h"

const int32_t PatrollingObstacle::s_SpeedRatioHash = engine::Animator::StringToHash("SpeedRatio");
const int32_t PatrollingObstacle::s_DeadHash = engine::Animator::StringToHash("Dead");

engine::Task PatrollingObstacle::Spawn(engine::Handle<TrackSegment> segment, float t) {
  Placed placed;
  co_await PlaceInstance(segment, t, &placed);
  engine::GameObject* obj = placed.instance.get();
  if (placed.status != Placed::Status::Placed || !obj) co_return;
  if (auto* patrol = obj->GetComponent<PatrollingObstacle>()) {
    patrol->m_Sweep->segement = segment;
    patrol->Setup();
  }
}

void PatrollingObstacle::Setup() {
  Sweep& sweep = *m_Sweep;
  sweep.audio = GetComponent<engine::AudioSource>();
  if (engine::AudioSource* source = sweep.audio.get(); source && !patrollingSound.empty()) {
    source->loop = true;
    source->clip = patrollingSound[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int32_t>(patrollingSound.size())))];
    source->Play();
  }

  // The sweep runs in the parent's frame, so the right axis is taken there too (the same as
  // the world right axis on an unturned segment).
  engine::Transform* tr = transform();
  const float laneOffset = LaneOffsetOf(sweep.segement.get());
  const engine::Vector3 right = tr->localRotation() * engine::math::Right();
  // The instance arrives in the centre lane, so one lane offset to the right gives the end the
  // sweep starts from.
  sweep.originalPosition = tr->localPosition() + right * laneOffset;
  tr->setLocalPosition(sweep.originalPosition);

  const float time = engine::Random::Range(minTime, maxTime);
  // There and back is twice the width: with a lane offset of 1.5 and a time of 3 seconds, (1.5 x 2
  // x 2) / 3 gives 2 units per second. A time of zero or less leaves the obstacle standing at the
  // right end.
  sweep.maxSpeed = time > 0.0f ? (laneOffset * k_LaneOffsetToFullWidth * 2.0f) / time : 0.0f;

  if (engine::Animator* anim = animator.get()) {
    auto clips = anim->GetCurrentAnimatorClipInfo(0);
    // The ratio is clip length over sweep time, so a 1.5 second clip and a 3 second sweep give
    // 0.5.
    if (!clips.empty() && clips[0].clip && time > 0.0f)
      anim->SetFloat(s_SpeedRatioHash, clips[0].clip->length() / time);
  }
  sweep.isMoving = true;
}

void PatrollingObstacle::Update() {
  Sweep& sweep = *m_Sweep;
  if (!sweep.isMoving) return;
  sweep.currentPos += engine::Time::deltaTime() * sweep.maxSpeed;
  engine::Transform* tr = transform();
  const float laneOffset = LaneOffsetOf(sweep.segement.get());
  const engine::Vector3 right = tr->localRotation() * engine::math::Right();
  // PingPong folds the growing distance into 0 to the width and back. With a width of 3, a
  // distance of 2 puts the object 2 units left of the right end, and a distance of 4 puts it there
  // again on the way back.
  tr->setLocalPosition(sweep.originalPosition -
                       right * engine::math::PingPong(sweep.currentPos, laneOffset * k_LaneOffsetToFullWidth));
}

void PatrollingObstacle::Impacted() {
  m_Sweep->isMoving = false;
  Obstacle::Impacted();
  if (engine::Animator* anim = animator.get()) anim->SetTrigger(s_DeadHash);
}
