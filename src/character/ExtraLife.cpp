#include "character/ExtraLife.h"

#include "character/CharacterInputController.h"
#include "progress/PlayerData.h"

using namespace engine;

bool ExtraLife::CanBeUsed(CharacterInputController* c) { return c->currentLife() != c->maxLife; }

Task ExtraLife::Started(CharacterInputController* c) {
  Handle<ExtraLife> self(this);
  Handle<CharacterInputController> controller(c);
  co_await Consumable::Started(c);
  CharacterInputController* ctrl = controller.get();
  // A power-up ended before its activation finished (the run was cleaned up) grants nothing.
  if (!self || !ctrl || !m_Run->active) co_return;
  if (ctrl->currentLife() < k_MaxLives) {
    ctrl->setCurrentLife(ctrl->currentLife() + 1);
  } else {
    // Fishbones instead of the life: like fishbones picked up, they go into the player's
    // purse at once as well as into the run's count.
    ctrl->setCoins(ctrl->coins() + k_CoinValue);
    if (PlayerData* pd = PlayerData::instance()) pd->coins += k_CoinValue;
  }
}
