#include "character/Score2Multiplier.h"

#include "character/CharacterInputController.h"
#include "track/TrackManager.h"

using namespace engine;

Task Score2Multiplier::Started(CharacterInputController* c) {
  Handle<Score2Multiplier> self(this);
  Handle<CharacterInputController> controller(c);
  co_await Consumable::Started(c);
  // Either may have gone while the effect loaded; an ended power-up adds nothing.
  CharacterInputController* ctrl = controller.get();
  if (!self || !ctrl || !m_Run->active) co_return;
  m_Run->sinceStart = 0.0f;
  // Owned by this power-up, so Ended takes out exactly this entry.
  if (TrackManager* tm = ctrl->trackManager.get()) tm->modifyMultiply.Add(this, &MultiplyModify);
}

void Score2Multiplier::Ended(CharacterInputController* c) {
  Consumable::Ended(c);
  if (TrackManager* tm = c->trackManager.get()) tm->modifyMultiply.Remove(this);
}
