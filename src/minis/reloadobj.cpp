/*
 * Keeps its object across loads, then destroys a different object found under the same name.
 */
#include "minis/reloadobj.h"

#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

void reloadobj::Awake() {
  DontDestroyOnLoad(gameObject());
  GameObject* other = GameObject::Find(gameObject()->name());
  if (other && other != gameObject()) Object::Destroy(other);
}
