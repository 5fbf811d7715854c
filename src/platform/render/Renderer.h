#pragma once
// Base of everything drawn in the world: mesh, sprite and line renderers.
//
// A renderer draws with its materials (one per sub-mesh; may be empty, the backend then
// uses a plain white Lit material) on its object's layer: a camera draws it only when the
// layer's bit is set in its culling mask. `enabled` is the Behaviour flag: a disabled
// renderer, or one on an inactive object, is not drawn. Live renderers register with the
// RenderSystem from OnEnable to OnDisable, so the backend and finds never scan scenes.
//
// sharedMaterial() is the material as assigned (shared with every renderer that uses it);
// material() gives this renderer its own copy on first use and returns it from then on, so
// changing it tints only this renderer.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace engine {

class RenderSystem;

enum class RendererKind : uint8_t { Mesh, Sprite, Line };

class Renderer : public Behaviour {
 public:
  Renderer() = default;

  virtual RendererKind kind() const = 0;

  // The first material; null when there is none.
  MaterialPtr sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials[0]; }
  void setSharedMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& sharedMaterials() const { return m_Materials; }
  void setSharedMaterials(std::vector<MaterialPtr> m);
  // This renderer's own copy of the first material (made on first call; null when there is
  // no material).
  MaterialPtr material();
  void setMaterial(MaterialPtr m) { setSharedMaterial(std::move(m)); }
  void setMaterials(std::vector<MaterialPtr> m) { setSharedMaterials(std::move(m)); }

  // World-space box around what is drawn.
  virtual Bounds bounds() const = 0;
  // The render layer: the object's layer (0..31).
  int layer() const;
  // True when a camera with this culling mask draws this renderer's layer.
  bool IsInCullingMask(uint32_t cullingMask) const;

  // Among sprites (and other transparent renderers) of one sorting layer, higher orders are
  // drawn later (on top).
  int sortingLayerID = 0;
  int sortingOrder = 0;
  // A receiver takes the sun's shadow; a caster throws it. A renderer that is only a
  // shadow (a simpler stand-in for a detailed shape) is drawn into the sun's shadow map and
  // nowhere else.
  bool receiveShadows = true;
  bool castShadows = true;
  bool shadowsOnly = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  bool Instanced(size_t slot) const { return slot < m_Run->instanced.size() && m_Run->instanced[slot]; }
  void SetInstanced(size_t slot, bool own);

  // A copy shares the materials the source uses and makes its own instances when asked.
  std::vector<MaterialPtr> m_Materials;
  struct RunState {
    std::vector<bool> instanced;  // per slot: m_Materials[i] is this renderer's own copy
    int32_t registryIndex = -1;   // slot in RenderSystem's renderer list while live
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
