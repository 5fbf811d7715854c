#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void Renderer::SetInstanced(size_t slot, bool own) {
  std::vector<bool>& flags = m_Run->instanced;
  // The flags may lag behind the materials; Instanced() reads a missing flag as shared.
  if (flags.size() < m_Materials.size()) flags.resize(m_Materials.size(), false);
  if (slot < flags.size()) flags[slot] = own;
}

void Renderer::setSharedMaterial(MaterialPtr m) {
  if (m_Materials.empty())
    m_Materials.push_back(std::move(m));
  else
    m_Materials[0] = std::move(m);
  // Without this reset, material() would take the newly assigned material for an own copy and hand
  // out the shared one.
  SetInstanced(0, false);
}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> m) {
  m_Materials = std::move(m);
  m_Run->instanced.assign(m_Materials.size(), false);
}

MaterialPtr Renderer::material() {
  if (m_Materials.empty() || !m_Materials[0]) return nullptr;
  if (!Instanced(0)) {
    auto copy = std::make_shared<Material>(*m_Materials[0]);
    copy->setName(m_Materials[0]->name() + " (Instance)");
    m_Materials[0] = std::move(copy);
    SetInstanced(0, true);
  }
  return m_Materials[0];
}

int Renderer::layer() const { return gameObject() ? gameObject()->layer() : 0; }

bool Renderer::IsInCullingMask(uint32_t cullingMask) const {
  const int l = layer();
  // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
  // count, is undefined.
  return l >= 0 && l < 32 && (cullingMask & (1u << l)) != 0;
}

void Renderer::OnEnable() { RenderSystem::Get().Register(this); }
void Renderer::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace engine
