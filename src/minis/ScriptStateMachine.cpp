/*
 * Ties membership of the broadcast list to being enabled.
 */
#include "minis/ScriptStateMachine.h"

#include "minis/ScriptEvents.h"

void ScriptStateMachine::OnEnable() { ScriptEvents::Register(this); }
void ScriptStateMachine::OnDisable() { ScriptEvents::Unregister(this); }
