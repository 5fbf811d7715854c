#pragma once
// The rendering service of one engine: who is drawn, from where, and with which global
// values. Sections: registration lists, shader globals, scene settings, particles, draw
// lists, backend hook.
//
// Renderers, cameras, lights, particle systems and line renderers register themselves while
// live (OnEnable .. OnDisable), so the backend and Camera::main() never scan scenes.
// Animate(dt) simulates particles (scaled time, so a paused game freezes them). Render()
// hands the frame to the backend when one is attached (the window backend); headless there is
// none and nothing is drawn, but every list and value is kept as the backend would see it.
//
// Lists keep their capacity; registration order is kept for cameras (Camera::main() answers
// the first registered), the other lists reorder on removal.

#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettingsState.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Renderer;

// One renderer's sub-mesh as a camera sees it, in draw order.
struct DrawItem {
  Renderer* renderer = nullptr;  // never null
  int subMesh = 0;
  Material* material = nullptr;  // null: the backend's default white Lit material
  int queue = 2000;
  float distance = 0;            // camera-space depth of the bounds' centre
  uint32_t sequence = 0;         // position in the renderer list: the last tie-breaker
};

// Implemented by the window backend; RenderSystem::Render calls it once per frame.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void DrawFrame(class RenderSystem& system) = 0;
};

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  static RenderSystem& Get();          // of the current engine
  static RenderSystem* GetOrNull();    // null without an engine
  // The current engine's system if it was ever created; never creates one (for unregistering
  // while an engine shuts down).
  static RenderSystem* Find();

  // ---- registration lists (live components only) ----
  const std::vector<Renderer*>& renderers() const { return m_Renderers; }
  const std::vector<Camera*>& cameras() const { return m_Cameras; }
  const std::vector<Light*>& lights() const { return m_Lights; }
  const std::vector<ParticleSystem*>& particleSystems() const { return m_Particles; }
  // Live cameras sorted by depth (lower first), registration order among equals. Fills `out`.
  void CamerasByDepth(std::vector<Camera*>& out) const;

  void Register(Renderer* r);
  void Unregister(Renderer* r);
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(Light* l);
  void Unregister(Light* l);
  void Register(ParticleSystem* p);
  void Unregister(ParticleSystem* p);

  // ---- shader globals (see Shader.h) ----
  struct GlobalValue {
    bool set = false;
    Material::PropertyType type = Material::PropertyType::Float;
    Vector4 value{0};
  };
  void SetGlobal(int id, Material::PropertyType type, const Vector4& v);
  // Null when never set.
  const GlobalValue* FindGlobal(int id) const;
  // Indexed by property id; entries with set == false were never written.
  const std::vector<GlobalValue>& globals() const { return m_Globals; }

  // ---- scene settings (RenderSettings reads and writes these) ----
  RenderSettingsState& settings() { return m_Settings; }

  // ---- draw lists ----
  // What `camera` draws this frame: live renderers whose layer is in its culling mask, one
  // item per sub-mesh, opaque queues (< 2500) first, front to back, then transparent ones
  // back to front; sprites and other transparent renderers of equal queue by sortingLayerID
  // then sortingOrder. Reuses `out`'s capacity.
  void BuildDrawList(const Camera& camera, std::vector<DrawItem>& out) const;

  // ---- particles ----
  // A seed of its own for a particle system without one: distinct seeds in the order they
  // are asked for, the same sequence in every engine.
  uint32_t NextParticleSeed() { return m_LastParticleSeed += 0x6D2B79F5u; }

  // ---- backend hook ----
  void setBackend(RenderBackend* backend) { m_Backend = backend; }  // may be null
  RenderBackend* backend() const { return m_Backend; }
  // Frames rendered so far (headless too).
  uint64_t frameCount() const { return m_FrameCount; }

  void Animate(float dt) override;
  void Render() override;

 private:
  template <class T>
  static void Add(std::vector<T*>& list, T* item);
  template <class T>
  static void Remove(std::vector<T*>& list, T* item);

  std::vector<Renderer*> m_Renderers;
  std::vector<Camera*> m_Cameras;
  std::vector<Light*> m_Lights;
  std::vector<ParticleSystem*> m_Particles;
  std::vector<GlobalValue> m_Globals;
  RenderSettingsState m_Settings;
  uint32_t m_LastParticleSeed = 0x9E3779B9u;
  RenderBackend* m_Backend = nullptr;
  uint64_t m_FrameCount = 0;
};

}  // namespace engine
