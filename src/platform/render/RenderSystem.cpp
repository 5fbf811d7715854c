/*
 * Keeps the live render components and shader global values of one engine and turns them into what
 * a camera draws. The lists hold plain pointers and own nothing, so a component has to unregister
 * before it is destroyed. BuildDrawList filters the renderer list for one camera, makes the items
 * and sorts them. Animate steps the particle systems; Render counts the frame and passes this
 * system to the backend, which can then query the lists, globals and settings.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace engine {

// These sizes are starting room, not limits: they spare small scenes the regrowth of the lists.
RenderSystem::RenderSystem() {
  m_Renderers.reserve(256);
  m_Cameras.reserve(4);
  m_Lights.reserve(4);
  m_Particles.reserve(16);
  m_Globals.reserve(32);
}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get() { return Engine::current().System<RenderSystem>(); }

RenderSystem* RenderSystem::GetOrNull() {
  Engine* e = Engine::currentOrNull();
  return e ? &e->System<RenderSystem>() : nullptr;
}

RenderSystem* RenderSystem::Find() {
  Engine* e = Engine::currentOrNull();
  return e ? e->FindSystem<RenderSystem>() : nullptr;
}

// ---- registration lists ----

template <class T>
void RenderSystem::Add(std::vector<T*>& list, T* item) {
  // The search makes a second registration of the same item harmless.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RenderSystem::Remove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  *it = list.back();
  // The last item has already filled the gap, so nothing else shifts; the order of the list
  // changes instead.
  list.pop_back();
}

// Unlike the other lists, each renderer remembers its own slot, so joining and leaving take no
// search. An index of 0 or more means it is already listed.
void RenderSystem::Register(Renderer* r) {
  if (r->m_Run->registryIndex >= 0) return;
  r->m_Run->registryIndex = static_cast<int32_t>(m_Renderers.size());
  m_Renderers.push_back(r);
}

void RenderSystem::Unregister(Renderer* r) {
  const int32_t i = r->m_Run->registryIndex;
  // The slot must really hold this renderer: an index that is stale or belongs to another system's
  // list would otherwise remove a stranger.
  if (i < 0 || i >= static_cast<int32_t>(m_Renderers.size()) || m_Renderers[i] != r) return;
  Renderer* last = m_Renderers.back();
  m_Renderers[i] = last;
  // Removing A from A, B, C moves C to slot 0, so C's index becomes 0. When r is itself the last
  // one, this line writes its old slot back, which is why its index is reset to -1 only at the
  // end.
  last->m_Run->registryIndex = i;
  m_Renderers.pop_back();
  r->m_Run->registryIndex = -1;
}

void RenderSystem::Register(Camera* c) { Add(m_Cameras, c); }
void RenderSystem::Unregister(Camera* c) {
  // Registration order matters for Camera::main(): keep it.
  auto it = std::find(m_Cameras.begin(), m_Cameras.end(), c);
  if (it != m_Cameras.end()) m_Cameras.erase(it);
}
void RenderSystem::Register(Light* l) { Add(m_Lights, l); }
void RenderSystem::Unregister(Light* l) { Remove(m_Lights, l); }
void RenderSystem::Register(ParticleSystem* p) { Add(m_Particles, p); }
void RenderSystem::Unregister(ParticleSystem* p) { Remove(m_Particles, p); }

void RenderSystem::CamerasByDepth(std::vector<Camera*>& out) const {
  out.assign(m_Cameras.begin(), m_Cameras.end());
  // Insertion sort: stable, in place (std::stable_sort may allocate), and the list is short.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

// ---- shader globals ----

void RenderSystem::SetGlobal(int id, Material::PropertyType type, const Vector4& v) {
  if (id < 0) return;
  // The table is indexed by id, so writing id 5 into an empty table makes six entries and leaves 0
  // to 4 unset. Growth can move the entries: don't keep a pointer from FindGlobal across this
  // call.
  if (static_cast<size_t>(id) >= m_Globals.size()) m_Globals.resize(static_cast<size_t>(id) + 1);
  GlobalValue& g = m_Globals[static_cast<size_t>(id)];
  g.set = true;
  g.type = type;
  g.value = v;
}

const RenderSystem::GlobalValue* RenderSystem::FindGlobal(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= m_Globals.size()) return nullptr;
  const GlobalValue& g = m_Globals[static_cast<size_t>(id)];
  return g.set ? &g : nullptr;
}

// ---- draw lists ----

void RenderSystem::BuildDrawList(const Camera& camera, std::vector<DrawItem>& out) const {
  out.clear();
  const Matrix4x4 view = camera.worldToCameraMatrix();
  for (Renderer* r : m_Renderers) {
    if (!camera.Draws(r->layer())) continue;
    int subMeshes = 1;
    if (r->kind() == RendererKind::Mesh) {
      // The cast relies on kind(): a class that answers Mesh must derive from MeshRenderer.
      const Mesh* m = static_cast<const MeshRenderer*>(r)->mesh();
      if (!m) continue;
      subMeshes = m->subMeshCount();
    }
    // Measured once per renderer, so all its sub-meshes share one depth. The sort below treats a
    // larger z as farther away.
    const float distance = (view * Vector4(r->bounds().center, 1.0f)).z;
    const auto& mats = r->sharedMaterials();
    for (int s = 0; s < subMeshes; ++s) {
      DrawItem item;
      item.renderer = r;
      item.subMesh = s;
      // The last material serves the sub-meshes beyond the list: three sub-meshes with two
      // materials use 0, 1, 1.
      if (!mats.empty()) item.material = mats[std::min(static_cast<size_t>(s), mats.size() - 1)].get();
      // The fallback queues fall on either side of the 2500 boundary, so a sprite without a
      // material still sorts as transparent and other kinds as opaque.
      item.queue = item.material ? item.material->effectiveRenderQueue()
                                 : (r->kind() == RendererKind::Sprite ? 3000 : 2000);
      item.distance = distance;
      // Taken before the push, so it is unique per item and keeps sub-meshes of equal depth in
      // order.
      item.sequence = static_cast<uint32_t>(out.size());
      out.push_back(item);
    }
  }
  // std::sort with a full tie-break: deterministic like a stable sort, without its buffer.
  std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    // Both queues are equal from here on, so testing a's speaks for both items.
    if (a.queue < 2500)  // opaque: front to back
      return a.distance != b.distance ? a.distance < b.distance : a.sequence < b.sequence;
    // Layer and order outrank depth: an item with sortingOrder 1 is drawn after one with order 0
    // even if it is farther away.
    if (a.renderer->sortingLayerID != b.renderer->sortingLayerID)
      return a.renderer->sortingLayerID < b.renderer->sortingLayerID;
    if (a.renderer->sortingOrder != b.renderer->sortingOrder)
      return a.renderer->sortingOrder < b.renderer->sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;  // transparent: back to front
    return a.sequence < b.sequence;
  });
}

// ---- frame phases ----

void RenderSystem::Animate(float dt) {
  // Index walk: a particle system's simulation never registers or unregisters anything, but
  // stay safe against it.
  for (size_t i = 0; i < m_Particles.size(); ++i) {
    ParticleSystem* p = m_Particles[i];
    if (p->IsAlive()) p->Simulate(dt);
  }
}

void RenderSystem::Render() {
  // Counted before drawing, so the backend sees 1 during the first frame.
  ++m_FrameCount;
  if (m_Backend) m_Backend->DrawFrame(*this);
}

}  // namespace engine
