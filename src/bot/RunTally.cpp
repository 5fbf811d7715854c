/*
 * Tallies a run from two sources: trigger contacts and a per-frame look at the controller's held
 * power-up. Pickups are counted on contact, but obstacle contacts are queued until LateUpdate,
 * when the collider's state tells a hit from a touch that was ignored. Both ways of using a
 * power-up end in CountUse.
 */
#include "bot/RunTally.h"

#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "track/Coin.h"
#include "track/Obstacle.h"

namespace {
constexpr int kCollectibleLayer = 8;
constexpr int kObstacleLayer = 9;
constexpr int kPowerupLayer = 10;
}  // namespace

int32_t RunTally::hitCount() const {
  int32_t n = 0;
  for (const Hit& h : m_Counts->hits) n += h.count;
  return n;
}

void RunTally::Awake() {
  // Room for 16 kinds of obstacle and 8 contacts in a frame before either vector has to grow.
  m_Counts->hits.reserve(16);
  m_Contacts->reserve(8);
}

void RunTally::OnEnable() {
  // A run starts with whatever the loadout handed over: that is not a use.
  CharacterInputController* c = controller.get();
  m_Held = c ? c->inventory : engine::Handle<Consumable>();
}

void RunTally::CountUse(const Consumable* c) {
  const auto k = static_cast<size_t>(c->GetConsumableType());
  // Guards the fixed arrays; a negative type becomes a huge index in the cast and is rejected too.
  if (k >= kKinds) return;
  ++m_Counts->powerupsUsed[k];
  if (m_Counts->powerupNames[k].empty()) m_Counts->powerupNames[k] = c->GetConsumableName();
}

void RunTally::OnTriggerEnter(engine::Collider* other) {
  engine::GameObject* obj = other->gameObject();
  switch (obj->layer()) {
    case kCollectibleLayer:
      if (const Coin* coin = obj->GetComponent<Coin>()) ++(coin->isPremium ? m_Counts->premium : m_Counts->fishbones);
      break;
    case kPowerupLayer:
      if (const Consumable* c = obj->GetComponent<Consumable>()) {
        const auto k = static_cast<size_t>(c->GetConsumableType());
        if (k < kKinds) ++m_Counts->powerupsPicked[k];
        CountUse(c);  // a power-up picked up is used at once
      }
      break;
    case kObstacleLayer:
      m_Contacts->emplace_back(other);
      break;
    default:
      break;
  }
}

void RunTally::LateUpdate() {
  for (const auto& h : *m_Contacts) {
    engine::Collider* c = h.get();
    if (!c || c->enabled()) continue;  // ignored (invincible): the obstacle is still there
    const Obstacle* ob = c->gameObject()->GetComponent<Obstacle>();
    // Objects with an Obstacle are grouped by class name, others by object name with an empty
    // kind, so the two groups can't mix.
    Hit* entry = nullptr;
    for (Hit& e : m_Counts->hits)
      if (ob ? e.kind == ob->className() : (e.kind.empty() && e.name == c->gameObject()->name())) entry = &e;
    if (!entry) {
      m_Counts->hits.push_back(ob ? Hit{ob->className(), {}, 0} : Hit{{}, c->gameObject()->name(), 0});
      entry = &m_Counts->hits.back();
    }
    ++entry->count;
  }
  // Ignored contacts are dropped as well, so each is judged in one frame only.
  m_Contacts->clear();

  // The held power-up: gone from the hand while the run goes on means it was used.
  CharacterInputController* ctrl = controller.get();
  if (!ctrl) return;
  Consumable* held = ctrl->inventory.get();
  // Swapping one held power-up for another also counts the earlier one as used.
  if (Consumable* before = m_Held.get(); before && held != before) CountUse(before);
  m_Held = held;
}
