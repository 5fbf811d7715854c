#include "track/Missile.h"

#include "platform/animation/Animator.h"
#include "platform/app/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "track/TrackManager.h"

const int32_t Missile::s_DeathHash = engine::Animator::StringToHash("Death");
const int32_t Missile::s_RunHash = engine::Animator::StringToHash("Run");

engine::Task Missile::Spawn(engine::Handle<TrackSegment> segment, float t) {
  if (!segment.get()) co_return;
  // The lane is drawn before the path is sampled.
  const int32_t lane = engine::Random::Range(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
  Placed placed;
  co_await PlaceInstance(segment, t, &placed);
  engine::GameObject* obj = placed.instance.get();
  if (placed.status != Placed::Status::Placed || !obj) co_return;

  engine::Transform* tr = obj->transform();
  tr->setPosition(tr->position() + tr->right() * (static_cast<float>(lane) * LaneOffsetOf(segment.get())));
  // Facing the oncoming character.
  tr->setForward(-tr->forward());
  if (auto* missile = obj->GetComponent<Missile>()) {
    missile->m_Flight->ownSegement = segment;
    missile->Setup();
  }
}

void Missile::Setup() { m_Flight->ready = true; }

void Missile::Awake() { m_Flight->audio = GetComponent<engine::AudioSource>(); }

void Missile::Update() {
  Flight& flight = *m_Flight;
  if (!flight.ready) return;
  TrackSegment* own = flight.ownSegement.get();
  const TrackManager* manager = own ? own->manager.get() : nullptr;
  // A missile whose segment is gone has no manager to ask and stays where it is.
  if (!manager || !manager->isMoving()) return;

  if (!flight.isMoving) {
    // Launch once the missile's segment is the next one after the character's.
    const auto& segments = manager->segments();
    if (segments.size() >= 2 && segments[1].get() == own) {
      if (engine::Animator* anim = animator.get()) anim->SetTrigger(s_RunHash);
      if (engine::AudioSource* source = flight.audio.get(); source && !movingSound.empty()) {
        source->clip = movingSound[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int32_t>(movingSound.size())))];
        source->Play();
        source->loop = true;
      }
      flight.isMoving = true;
    }
    // The launch frame ends here too, so movement begins with the next Update.
    return;
  }
  transform()->setPosition(transform()->position() + transform()->forward() * (k_Speed * engine::Time::deltaTime()));
}

void Missile::Impacted() {
  // The flight goes on: a missile stops only with the track.
  Obstacle::Impacted();
  if (engine::Animator* anim = animator.get()) anim->SetTrigger(s_DeathHash);
}
