#include "platform/scene/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, Kind kind)
    : m_Name(std::move(name)), m_BuildIndex(buildIndex), m_Kind(kind) {}

Scene::~Scene() {
  // Children before parents is not needed: transforms forget each other on deletion.
  m_Objects.clear();
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) {
  obj->m_Run->scene = this;
  obj->m_Run->sceneIndex = static_cast<int32_t>(m_Objects.size());
  m_Objects.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
  auto i = static_cast<size_t>(obj->m_Run->sceneIndex);
  std::unique_ptr<GameObject> out = std::move(m_Objects[i]);
  // The last object fills the gap, so order is not kept: releasing index 1 of 4 moves index 3 to
  // 1. When obj is itself the last, its slot is already null and must not be used.
  if (i + 1 != m_Objects.size()) {
    m_Objects[i] = std::move(m_Objects.back());
    m_Objects[i]->m_Run->sceneIndex = static_cast<int32_t>(i);
  }
  m_Objects.pop_back();
  obj->m_Run->scene = nullptr;
  obj->m_Run->sceneIndex = -1;
  return out;
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
  for (const auto& o : m_Objects)
    if (!o->transform()->parent()) out.push_back(o.get());
}

}  // namespace engine
