/*
 * Checks the frame and the name, then asks the scene manager for the load.
 */
#include "minis/SceneSwitch.h"

#include <string>

#include "platform/app/Debug.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

bool SceneSwitch::ByName(std::string_view name, int32_t& switchFrame) {
  // The added 1 keeps frame 0 distinct from the 0 that means none.
  const int32_t now = Time::frameCount() + 1;
  if (switchFrame == now) return false;
  // Tested before the frame is recorded, so a wrong name does not block a valid one in the same
  // frame.
  if (SceneManager::BuildIndexOf(name) < 0) {
    Debug::LogError("There is no scene named '" + std::string(name) + "' in the build list; staying here.");
    return false;
  }
  switchFrame = now;
  SceneManager::LoadScene(name);
  return true;
}
