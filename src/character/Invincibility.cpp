/*
 * Tick raises the body's invincibility flag each frame, Started adds the timed effect once the
 * base activation completes, and Ended lowers the flag.
 */
#include "character/Invincibility.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"

using namespace engine;

void Invincibility::Tick(CharacterInputController* c) {
  Consumable::Tick(c);
  if (CharacterCollider* body = c->characterCollider.get()) body->SetInvincibleExplicit(true);
}

Task Invincibility::Started(CharacterInputController* c) {
  Handle<Invincibility> self(this);
  Handle<CharacterInputController> controller(c);
  co_await Consumable::Started(c);
  CharacterInputController* ctrl = controller.get();
  // Loading the effect can outlast the power-up; without this check a late SetInvincible would
  // follow Ended's clearing.
  if (!self || !ctrl || !m_Run->active) co_return;
  if (CharacterCollider* body = ctrl->characterCollider.get()) body->SetInvincible(duration);
}

void Invincibility::Ended(CharacterInputController* c) {
  Consumable::Ended(c);
  if (CharacterCollider* body = c->characterCollider.get()) body->SetInvincibleExplicit(false);
}
