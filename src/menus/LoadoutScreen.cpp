/*
 * Holds the top loadout screen in a behaviour handle; onTop casts whatever the handle still
 * yields, and unsuitable behaviours are stored as null.
 */
#include "menus/LoadoutScreen.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace {
engine::Handle<engine::Behaviour> s_Top;
}  // namespace

LoadoutScreen* LoadoutScreen::Of(engine::Behaviour* behaviour) { return dynamic_cast<LoadoutScreen*>(behaviour); }

LoadoutScreen* LoadoutScreen::onTop() { return Of(s_Top.get()); }

void LoadoutScreen::SetOnTop(engine::Behaviour* loadout) { s_Top = Of(loadout) ? loadout : nullptr; }
