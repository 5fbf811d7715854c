/*
 * Forwards to SceneSwitch, remembering the switch frame per component.
 */
#include "minis/MainMenu.h"

#include "minis/SceneSwitch.h"

void MainMenu::LoadScene(std::string_view name) { SceneSwitch::ByName(name, m_SwitchFrame); }
