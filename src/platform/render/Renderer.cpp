#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace engine {

Renderer::Renderer(const Renderer& o)
    : Behaviour(o),
      sortingLayerID(o.sortingLayerID),
      sortingOrder(o.sortingOrder),
      receiveShadows(o.receiveShadows),
      castShadows(o.castShadows),
      m_Materials(o.m_Materials),
      // A copy shares what the source used; it makes its own instances when asked.
      m_Instanced(o.m_Materials.size(), false) {}

void Renderer::setSharedMaterial(MaterialPtr m) {
  if (m_Materials.empty()) {
    m_Materials.push_back(std::move(m));
    m_Instanced.push_back(false);
  } else {
    m_Materials[0] = std::move(m);
    m_Instanced[0] = false;
  }
}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> m) {
  m_Materials = std::move(m);
  m_Instanced.assign(m_Materials.size(), false);
}

MaterialPtr Renderer::material() {
  if (m_Materials.empty() || !m_Materials[0]) return nullptr;
  if (!m_Instanced[0]) {
    auto copy = std::make_shared<Material>(*m_Materials[0]);
    copy->setName(m_Materials[0]->name() + " (Instance)");
    m_Materials[0] = std::move(copy);
    m_Instanced[0] = true;
  }
  return m_Materials[0];
}

const std::vector<MaterialPtr>& Renderer::materials() {
  for (size_t i = 0; i < m_Materials.size(); ++i) {
    if (m_Instanced[i] || !m_Materials[i]) continue;
    auto copy = std::make_shared<Material>(*m_Materials[i]);
    copy->setName(m_Materials[i]->name() + " (Instance)");
    m_Materials[i] = std::move(copy);
    m_Instanced[i] = true;
  }
  return m_Materials;
}

int Renderer::layer() const { return gameObject() ? gameObject()->layer() : 0; }

bool Renderer::IsInCullingMask(uint32_t cullingMask) const {
  const int l = layer();
  return l >= 0 && l < 32 && (cullingMask & (1u << l)) != 0;
}

void Renderer::OnEnable() { RenderSystem::Get().Register(this); }
void Renderer::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace engine
