/*
 * Keeps the top loadout as a behaviour handle and casts it again on each query, so a stored
 * interface pointer can never dangle.
 */
#include "menus/LoadoutControls.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace {
engine::Handle<engine::Behaviour> s_Top;
}  // namespace

LoadoutControls* LoadoutControls::Of(engine::Behaviour* behaviour) { return dynamic_cast<LoadoutControls*>(behaviour); }

LoadoutControls* LoadoutControls::onTop() { return Of(s_Top.get()); }

void LoadoutControls::SetOnTop(engine::Behaviour* loadout) { s_Top = Of(loadout) ? loadout : nullptr; }
