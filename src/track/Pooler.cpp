#include "track/Pooler.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

Pooler::Pooler(engine::GameObject* original, int32_t initialSize) : m_Original(original) {
  if (!original || initialSize <= 0) return;
  // Room for twice the start size, so freeing while the pool grows a little stays
  // allocation-free.
  m_FreeInstances.reserve(static_cast<size_t>(initialSize) * 2);
  for (int32_t i = 0; i < initialSize; ++i) {
    engine::GameObject* copy = MakeCopy();
    copy->SetActive(false);
    m_FreeInstances.emplace_back(copy);
  }
}

Pooler::~Pooler() {
  // Without an engine the objects are gone already (and the registry may be too).
  if (!engine::Engine::currentOrNull()) return;
  for (const auto& h : m_FreeInstances)
    if (engine::GameObject* g = h.get()) engine::Object::Destroy(g);
}

engine::GameObject* Pooler::Get() {
  return Get(engine::Vector3(0.0f), engine::math::Identity());
}

engine::GameObject* Pooler::Get(const engine::Vector3& pos, const engine::Quaternion& quat) {
  engine::GameObject* obj = nullptr;
  // A copy destroyed from outside (with a segment it was still under) is skipped.
  while (!obj && !m_FreeInstances.empty()) {
    obj = m_FreeInstances.back().get();
    m_FreeInstances.pop_back();
    if (obj && obj->isMarkedForDestroy()) obj = nullptr;
  }
  if (!obj) {
    if (!m_Original) return nullptr;
    obj = MakeCopy();
  }
  obj->SetActive(true);
  obj->transform()->SetPositionAndRotation(pos, quat);
  return obj;
}

void Pooler::Free(engine::GameObject* obj) {
  if (!obj) return;
  obj->transform()->SetParent(nullptr, true);
  obj->SetActive(false);
  m_FreeInstances.emplace_back(obj);
}

engine::GameObject* Pooler::MakeCopy() const { return engine::Instantiate(m_Original.get()); }
