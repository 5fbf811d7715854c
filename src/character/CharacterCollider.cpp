// Sections: identifiers and construction; engine moments; contacts by layer; invincibility;
// slide shape.

#include "character/CharacterCollider.h"

#include <algorithm>

#include "character/Character.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "platform/animation/Animator.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "progress/PlayerData.h"
#include "track/Coin.h"
#include "track/CurvedWorld.h"
#include "track/Obstacle.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"

using namespace engine;

// ---- identifiers and construction ----

const int32_t CharacterCollider::s_HitHash = Animator::StringToHash("Hit");
int32_t CharacterCollider::s_BlinkingValueHash = 0;

namespace {
// Room for the magnet's catch without growing.
constexpr size_t kMagnetCapacity = 32;
}  // namespace

CharacterCollider::CharacterCollider() { magnetCoins->reserve(kMagnetCapacity); }

BoxCollider* CharacterCollider::collider() const { return m_Run->collider.get(); }
AudioSource* CharacterCollider::audio() const { return m_Run->audio.get(); }

// ---- engine moments ----

void CharacterCollider::Start() {
  m_Run->collider = GetComponent<BoxCollider>();
  m_Run->audio = GetComponent<AudioSource>();
  magnetCoins->reserve(kMagnetCapacity);  // a copy's list starts without room
}

void CharacterCollider::Init() {
  if (ParticleSystem* ko = koParticle.get()) ko->gameObject()->SetActive(false);
  s_BlinkingValueHash = Shader::PropertyToID("_BlinkingValue");
  m_Run->invincible = false;
  // Fishbones still on their way in when the last run was torn down would appear at the
  // start of this one: they go back to the pool.
  for (const auto& h : *magnetCoins)
    if (GameObject* coin = h.get()) {
      if (Pooler* pool = Coin::coinPool())
        pool->Free(coin);
      else
        coin->SetActive(false);
    }
  magnetCoins->clear();
}

void CharacterCollider::Update() {
  // The magnet's catch moves toward the body; entries whose object is gone are dropped.
  const Vector3 target = transform()->position();
  const float step = k_MagnetSpeed * Time::deltaTime();
  auto& coins = *magnetCoins;
  for (size_t i = 0; i < coins.size();) {
    GameObject* coin = coins[i].get();
    if (!coin) {
      coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Transform* t = coin->transform();
    t->setPosition(math::MoveTowards(t->position(), target, step));
    ++i;
  }
}

// ---- contacts by layer ----

void CharacterCollider::OnTriggerEnter(Collider* c) {
  switch (c->gameObject()->layer()) {
    case k_CoinsLayerIndex:
      TakeCollectible(c);
      break;
    case k_ObstacleLayerIndex:
      HitObstacle(c);
      break;
    case k_PowerupLayerIndex:
      if (Consumable* consumable = c->gameObject()->GetComponent<Consumable>())
        if (CharacterInputController* ctrl = controller.get()) ctrl->UseConsumable(consumable);
      break;
    default:
      break;  // every other layer is scenery
  }
}

void CharacterCollider::TakeCollectible(Collider* c) {
  GameObject* obj = c->gameObject();
  CharacterInputController* ctrl = controller.get();
  auto& pulling = *magnetCoins;
  auto pulled = std::find_if(pulling.begin(), pulling.end(),
                             [obj](const Handle<GameObject>& h) { return h.get() == obj; });
  if (pulled != pulling.end()) pulling.erase(pulled);

  Coin* coin = obj->GetComponent<Coin>();
  if (!coin || !ctrl) {
    Debug::LogWarning("A collectible without a Coin marker was touched; it is left alone.", obj);
    return;
  }
  PlayerData* pd = PlayerData::instance();
  AudioSource* src = m_Run->audio.get();
  if (coin->isPremium) {
    // Premium items are separate loader instances, never pooled.
    Addressables::ReleaseInstance(obj);
    if (pd) pd->premium += 1;
    ctrl->setPremium(ctrl->premium() + 1);
    if (src && premiumSound) src->PlayOneShot(premiumSound);
  } else {
    if (Pooler* pool = Coin::coinPool())
      pool->Free(obj);
    else
      obj->SetActive(false);  // no run pool (a scene without a run): just take it away
    if (pd) pd->coins += 1;
    ctrl->setCoins(ctrl->coins() + 1);
    if (src && coinSound) src->PlayOneShot(coinSound);
  }
}

void CharacterCollider::HitObstacle(Collider* c) {
  CharacterInputController* ctrl = controller.get();
  if (!ctrl) return;
  if (m_Run->invincible || ctrl->IsCheatInvincible()) return;
  // The invincibility power-up sets the flag again every tick, but a shorter invincibility
  // ending first clears it until then: while the power-up runs, no contact counts.
  for (const auto& h : ctrl->consumables())
    if (const Consumable* p = h.get(); p && p->active() && p->GetConsumableType() == ConsumableType::INVINCIBILITY)
      return;

  GameObject* obj = c->gameObject();
  ctrl->StopMoving();
  c->setEnabled(false);  // the same obstacle cannot hit twice

  Obstacle* ob = obj->GetComponent<Obstacle>();
  std::string obstacleType;
  if (ob) {
    obstacleType = std::string(ob->className());
    ob->Impacted();
  } else {
    Addressables::ReleaseInstance(obj);
  }

  TrackManager* tm = TrackManager::instance();
  if (tm && tm->isTutorial())
    m_Run->tutorialHitObstacle = true;  // the tutorial costs no life
  else
    ctrl->setCurrentLife(ctrl->currentLife() - 1);

  Character* model = ctrl->character.get();
  if (model)
    if (Animator* a = model->animator.get()) a->SetTrigger(s_HitHash);

  AudioSource* src = m_Run->audio.get();
  if (ctrl->currentLife() > 0) {
    if (src && model && model->hitSound) src->PlayOneShot(model->hitSound);
    SetInvincible(k_DefaultInvinsibleTime);
  } else {
    if (src && model && model->deathSound) src->PlayOneShot(model->deathSound);
    DeathEvent& death = m_Run->deathData;
    death.character = model ? model->characterName : std::string();
    // Without an Obstacle behaviour there is no kind to name: the object's own name stands in.
    death.obstacleType = ob ? obstacleType : obj->name();
    const ThemeData* theme = tm ? tm->currentTheme() : nullptr;
    death.themeUsed = theme ? theme->themeName : std::string();
    death.coins = ctrl->coins();
    death.premium = ctrl->premium();
    death.score = tm ? tm->score() : 0;
    death.worldDistance = tm ? tm->worldDistance() : 0.0f;
  }
}

// ---- invincibility ----

void CharacterCollider::SetInvincible(float timer) { StartCoroutine(InvincibleTimer(timer)); }

Task CharacterCollider::InvincibleTimer(float timer) {
  m_Run->invincible = true;
  float time = 0.0f;
  float currentBlink = 1.0f;
  float lastBlink = 0.0f;
  const int blinkId = Shader::PropertyToID("_BlinkingValue");
  while (time < timer && m_Run->invincible) {
    // With reduced motion the character keeps one steady pale tint instead of flashing.
    Shader::SetGlobalFloat(blinkId, CurvedWorld::reducedMotion() ? k_SteadyBlink : currentBlink);
    co_await NextFrame();
    const float dt = Time::deltaTime();
    time += dt;
    lastBlink += dt;
    if (lastBlink > 0.1f) {  // strictly more than a tenth of a second
      lastBlink = 0.0f;
      currentBlink = 1.0f - currentBlink;
    }
  }
  Shader::SetGlobalFloat(blinkId, 0.0f);
  m_Run->invincible = false;
}

// ---- slide shape ----

void CharacterCollider::Slide(bool sliding) {
  BoxCollider* box = m_Run->collider.get();
  if (!box) box = GetComponent<BoxCollider>();
  if (!box) return;
  // The bottom edge stays where it is both ways.
  if (sliding) {
    box->setSize(box->size() * k_SlidingColliderScale);
    box->setCenter(box->center() - Vector3(0.0f, box->size().y * 0.5f, 0.0f));
  } else {
    box->setCenter(box->center() + Vector3(0.0f, box->size().y * 0.5f, 0.0f));
    box->setSize(box->size() * k_NotSlidingColliderScale);
  }
}
