#include "character/Consumable.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

void Consumable::Tick(CharacterInputController* c) {
  (void)c;
  m_Run->sinceStart += Time::deltaTime();
  if (m_Run->sinceStart >= duration) m_Run->active = false;
}

Task Consumable::Started(CharacterInputController* c) {
  // Handles, not pointers, across the wait: either side may be gone when the effect arrives.
  Handle<Consumable> self(this);
  Handle<CharacterInputController> controller(c);
  m_Run->sinceStart = 0.0f;

  if (activatedSound)
    if (AudioSource* src = c->powerupSource.get()) {
      src->clip = activatedSound;
      src->Play();
    }

  if (ActivatedParticleReference.RuntimeKeyIsValid()) {
    auto request = Addressables::InstantiateAsync(ActivatedParticleReference, Vector3(0.0f),
                                                  math::Identity());
    GameObject* effect = co_await request;
    if (!effect) co_return;
    CharacterInputController* ctrl = controller.get();
    CharacterCollider* body = ctrl ? ctrl->characterCollider.get() : nullptr;
    if (!self || !body) {
      Addressables::ReleaseInstance(effect);
      co_return;
    }
    ParticleSystem* ps = effect->GetComponent<ParticleSystem>();
    m_Run->particleSpawned = ps;
    // A one-shot effect goes away by itself. It is hosted by the controller: this power-up's
    // own object is hidden while it runs, and a hidden object hosts no task.
    if (ps && !ps->main.loop) ctrl->StartCoroutine(TimedRelease(effect, ps->main.duration));
    // The effect's authored position becomes its offset from the body.
    const Vector3 authored = effect->transform()->position();
    effect->transform()->SetParent(body->transform(), true);
    effect->transform()->setLocalPosition(authored);
  }
}

void Consumable::Ended(CharacterInputController* c) {
  if (ParticleSystem* ps = m_Run->particleSpawned.get(); ps && ps->main.loop)
    Addressables::ReleaseInstance(ps->gameObject());

  AudioSource* src = c->powerupSource.get();
  if (!src) return;
  if (activatedSound && src->clip == activatedSound && src->isPlaying()) src->Stop();

  // A power-up still running gets its sound back.
  const auto& list = c->consumables();
  for (size_t i = 0; i < list.size(); ++i) {
    Consumable* other = list[i].get();
    if (other && other->active() && other->activatedSound) {
      src->clip = other->activatedSound;
      src->Play();
    }
  }
}

Task Consumable::TimedRelease(Handle<GameObject> obj, float time) {
  co_await WaitForSeconds(time);
  if (GameObject* o = obj.get()) Addressables::ReleaseInstance(o);
}
