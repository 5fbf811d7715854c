/*
 * Forwards to SceneSwitch with this component's own frame memory.
 */
#include "minis/LevelLoader.h"

#include "minis/SceneSwitch.h"

void LevelLoader::LoadLevel(std::string_view name) { SceneSwitch::ByName(name, m_SwitchFrame); }
