#include "character/CoinMagnet.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "track/Coin.h"

using namespace engine;

Task CoinMagnet::Started(CharacterInputController* c) {
  // Caught fishbones hang under the controller until the body reaches them (a fifth of a
  // second or so): room for two frames' catch on top of what hangs there already.
  c->transform()->ReserveChildren(c->transform()->childCount() + 2 * k_MaxCatch);
  return Consumable::Started(c);
}

void CoinMagnet::Tick(CharacterInputController* c) {
  Consumable::Tick(c);
  CharacterCollider* body = c->characterCollider.get();
  if (!body) return;
  Transform* bt = body->transform();
  auto& found = *returnColls;
  // Fishbones are triggers: the query has to see triggers whatever the global setting says.
  const int n = Physics::OverlapBoxNonAlloc(bt->position(), k_HalfExtentsBox, found.data(), k_MaxCatch,
                                            bt->rotation(), k_LayerMask, QueryTriggerInteraction::Collide);
  auto& pulled = *body->magnetCoins;
  for (int i = 0; i < n; ++i) {
    GameObject* obj = found[static_cast<size_t>(i)]->gameObject();
    Coin* coin = obj->GetComponent<Coin>();
    if (!coin || coin->isPremium) continue;
    bool already = false;
    for (const auto& h : pulled)
      if (h.get() == obj) {
        already = true;
        break;
      }
    if (already) continue;
    // Under the rig it no longer travels with its segment; the body pulls it in.
    obj->transform()->SetParent(c->transform(), true);
    pulled.emplace_back(obj);
  }
}
