#include "platform/scene/SceneManager.h"

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoadRequest.h"

namespace engine {
namespace {
// The build list and the scene-loaded listeners of one engine (an engine system: a new
// engine starts with neither).
struct BuildList final : EngineSystem {
  std::vector<SceneEntry> entries;
};
BuildList& B() { return Engine::current().System<BuildList>(); }
int IndexOf(std::string_view name) {
  for (size_t i = 0; i < B().entries.size(); ++i)
    if (B().entries[i].name == name) return static_cast<int>(i);
  return -1;
}
bool Valid(int index) { return index >= 0 && index < static_cast<int>(B().entries.size()); }

std::shared_ptr<AsyncOperation> Queue(int index, LoadSceneMode mode, bool async) {
  Engine& e = Engine::current();
  auto req = std::make_unique<SceneLoadRequest>();
  req->kind = SceneLoadRequest::Kind::Load;
  req->buildIndex = index;
  req->mode = mode;
  req->async = async;
  req->requestFrame = e.time().frameCount;
  req->op = std::make_shared<AsyncOperation>();
  // Take a share of the operation first: req is moved into the queue and may be gone once the
  // activation below has run.
  auto op = req->op;
  e.sceneRequests().push_back(std::move(req));
  // Outside a frame no end of frame is coming to serve the request, so the pass runs here. It
  // serves the whole queue, so asynchronous loads already waiting move on a step as well.
  if (!async && !e.inFrame()) e.RunSceneActivation();
  return op;
}
}  // namespace

void SceneManager::SetBuildList(std::vector<SceneEntry> entries) { B().entries = std::move(entries); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(B().entries.size()); }
const std::string& SceneManager::NameOfBuildIndex(int index) {
  // A static gives the returned reference a string that outlives the call.
  static const std::string empty;
  return Valid(index) ? B().entries[static_cast<size_t>(index)].name : empty;
}
const std::string& SceneManager::CaptionOfBuildIndex(int index) {
  static const std::string empty;
  if (!Valid(index)) return empty;
  const SceneEntry& e = B().entries[static_cast<size_t>(index)];
  return e.caption.empty() ? e.name : e.caption;
}
int SceneManager::BuildIndexOf(std::string_view name) { return IndexOf(name); }

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  int index = IndexOf(name);
  if (index < 0) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list.");
    return;
  }
  Queue(index, mode, false);
}

void SceneManager::LoadScene(int index, LoadSceneMode mode) {
  if (!Valid(index)) {
    Debug::LogError("Scene with build index " + std::to_string(index) +
                    " couldn't be loaded because it is not in the build list.");
    return;
  }
  Queue(index, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int index = IndexOf(name);
  if (index < 0) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list.");
    return nullptr;
  }
  return Queue(index, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index, LoadSceneMode mode) {
  if (!Valid(index)) {
    Debug::LogError("Scene with build index " + std::to_string(index) +
                    " couldn't be loaded because it is not in the build list.");
    return nullptr;
  }
  return Queue(index, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  Engine& e = Engine::current();
  // This checks the scene as it is now; the request keeps only the name, which is looked up again
  // when it is served.
  if (!GetSceneByName(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be unloaded because it is not loaded.");
    return nullptr;
  }
  auto req = std::make_unique<SceneLoadRequest>();
  req->kind = SceneLoadRequest::Kind::Unload;
  req->unloadName = std::string(name);
  req->async = true;
  req->requestFrame = e.time().frameCount;
  req->op = std::make_shared<AsyncOperation>();
  auto op = req->op;
  e.sceneRequests().push_back(std::move(req));
  return op;
}

Scene* SceneManager::GetActiveScene() { return Engine::current().activeScene(); }

Scene* SceneManager::GetSceneByName(std::string_view name) {
  // When one scene has been loaded twice additively, the first in the list is found.
  for (const auto& s : Engine::current().loadedScenes())
    if (s->name() == name) return s.get();
  return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::current().loadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  const auto& scenes = Engine::current().loadedScenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<size_t>(index)].get();
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  Engine& e = Engine::current();
  GameObject* root = obj->transform()->root()->gameObject();
  Scene* from = root->scene();
  // An object without a scene has no owner to take it from, one already kept needs no move, and
  // templates stay in their store.
  if (!from || from == e.keptScene() || from->kind() == Scene::Kind::Templates) return;
  // The whole hierarchy has to move, since scenes own objects one by one and children left behind
  // would be destroyed with the old scene. It is gathered first, with a stack in place of
  // recursion.
  std::vector<GameObject*> all;
  std::vector<Transform*> stack{root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    all.push_back(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
  }
  // Release looks each object up by its index in from, so this relies on the whole hierarchy
  // belonging to the root's scene.
  for (GameObject* go : all) e.keptScene()->Adopt(from->Release(go));
}

// The activation point: runs at the end of every frame (and at once for a synchronous load
// asked for outside a frame).
void Engine::RunSceneActivation() {
  if (m_SceneRequests.empty()) return;
  std::vector<std::unique_ptr<SceneLoadRequest>> waiting;
  // Requests queued by builders during this pass wait for the next one.
  std::vector<std::unique_ptr<SceneLoadRequest>> now;
  now.swap(m_SceneRequests);
  for (auto& req : now) {
    if (req->kind == SceneLoadRequest::Kind::Unload) {
      if (Scene* s = SceneManager::GetSceneByName(req->unloadName)) UnloadSceneNow(s);
      req->op->SetProgress(1.0f);
      req->op->Complete(AsyncStatus::Succeeded);
      continue;
    }
    const SceneEntry& entry = B().entries[static_cast<size_t>(req->buildIndex)];
    const size_t steps = entry.preparation.size();
    if (req->async) {
      // One preparation step per activation point, then at least one frame after the
      // request, then a wait at 0.9 for activation.
      if (req->prepared < steps) {
        entry.preparation[req->prepared++]();
        req->op->SetProgress(0.9f * static_cast<float>(req->prepared) / static_cast<float>(steps));
        waiting.push_back(std::move(req));
        continue;
      }
      if (req->requestFrame >= m_Time.frameCount || !req->op->allowSceneActivation) {
        req->op->SetProgress(0.9f);
        waiting.push_back(std::move(req));
        continue;
      }
    } else {
      for (const auto& step : entry.preparation) step();
    }
    if (req->mode == LoadSceneMode::Single) {
      while (!m_Scenes.empty()) UnloadSceneNow(m_Scenes.back().get());
    }
    Scene* scene = AddScene(entry.name, req->buildIndex);
    if (req->mode == LoadSceneMode::Single || !m_ActiveScene) m_ActiveScene = scene;
    if (req->mode == LoadSceneMode::Single) m_LevelLoadTime = static_cast<float>(m_Time.time);
    Scene* savedBuilding = m_BuildingScene;
    m_BuildingScene = scene;
    BeginDeferredAwake();
    if (entry.builder) entry.builder();
    m_BuildingScene = savedBuilding;
    EndDeferredAwake();
    req->op->SetProgress(1.0f);
    req->op->Complete(AsyncStatus::Succeeded);
  }
  for (auto& r : m_SceneRequests) waiting.push_back(std::move(r));
  m_SceneRequests.swap(waiting);
}

}  // namespace engine
