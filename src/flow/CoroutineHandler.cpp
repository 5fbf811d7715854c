/*
 * Finds or builds the one object that runs background tasks, looking it up through a static handle
 * on each request, so a host that has gone is replaced at the next start.
 */
#include "flow/CoroutineHandler.h"

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"

engine::Handle<CoroutineHandler> CoroutineHandler::s_Instance;

CoroutineHandler* CoroutineHandler::instance() {
  if (!engine::Engine::currentOrNull()) return nullptr;
  CoroutineHandler* h = s_Instance.get();
  // One that is already on its way out cannot host anything new.
  if (h && !h->gameObject()->isMarkedForDestroy() && h->isActiveAndEnabled()) return h;
  engine::GameObject* go = engine::GameObject::Create("CoroutineHandler");
  engine::DontDestroyOnLoad(go);
  h = go->AddComponent<CoroutineHandler>();
  // Later calls reuse this host until it is disabled or marked for destruction.
  s_Instance = h;
  return h;
}

engine::TaskId CoroutineHandler::StartStaticCoroutine(engine::Task task) {
  CoroutineHandler* h = instance();
  if (!h) {
    engine::Debug::LogError("No engine is running: a background task could not be started.");
    return {};
  }
  return h->StartCoroutine(std::move(task));
}

// A disabled host is refused by instance(), so it is removed rather than left idle beside its
// replacement.
void CoroutineHandler::OnDisable() { Destroy(gameObject()); }
