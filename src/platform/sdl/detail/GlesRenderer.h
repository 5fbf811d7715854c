#pragma once
// The OpenGL ES 3.0 renderer: draws what the RenderSystem and the UiSystem hold.
//
// Feature checklist:
//   [x] cameras in depth order, each in its pixel rectangle; clear to sky, colour, depth or
//       nothing (cameras under a later one that fills the screen and clears its colour are
//       skipped, and so are cameras whose view an opaque UI panel covers); culling masks
//       (render layers); perspective and orthographic
//   [x] meshes uploaded on first use and whenever their version changes; sub-meshes with a
//       material each; a missing material draws plain white lit
//   [x] shader kinds lit, unlit, sky (RenderSettings' skybox, "_Rotation" in degrees,
//       "_Tint", "_Exposure", an optional panorama in _MainTex), sprite, particles, UI
//   [x] global fog, world bending ("_Curvature", "_CurveStrength") and character blinking
//       ("_BlinkingValue" on materials with "_Blink"), see GlShaderLibrary.h
//   [x] instancing: opaque items of one mesh, sub-mesh and material are one instanced draw
//       (mirrored objects apart, since their winding flips); transparent items keep their
//       order and merge only with neighbours of the same kind; frustum culling on bounds
//       (grown by the bend so bent objects are not lost)
//   [x] sprites (textures written at run time send the box of changed pixels on a version
//       change), line renderers
//       as camera-facing strips, particle systems as camera-facing quads (additive by
//       default; a Particles material blends by alpha unless its float "_Additive" is 1)
//   [x] UI canvases and immediate-mode labels over the scene (UiPainter)
//   [x] light: the first directional light (cel bands), flat or trilight ambient, up to 4
//       point lights nearest the camera's view (per vertex); the directional light's soft
//       shadow map over the near world (GlShadowMap) for renderers that cast and receive
//   [x] ink outlines: opaque materials with the float "_Outline" (pixels on a 720-line
//       screen) draw a second, inside-out pass in "_OutlineColor" (dark ink by default)
//   [x] a warm-up whenever the scenes change (a scene loaded, templates registered): every
//       material of the templates and of the loaded scenes' objects, hidden and out of view
//       ones too, is drawn once into one pixel, so the driver builds its shader variants
//       while a scene loads rather than the first time something shows in play. Meshes
//       share one vertex layout and every draw's instance records start at the same place,
//       so a variant depends on the program, the blend, depth and cull state and the
//       texture alone (UI pictures are not warmed)
//   [ ] spot lights, shadows of point lights
//
// Draw in the SdlBackend after Engine::Frame returns (so UI layout and OnGUI of that frame
// are complete); DrawFrame(RenderSystem&) also works as a RenderSystem backend hook.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/GlesRenderer.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <GLES3/gl3.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/detail/FontAtlas.h"
#include "platform/sdl/detail/GlDynamicBuffer.h"
#include "platform/sdl/detail/GlResourceCache.h"
#include "platform/sdl/detail/GlShaderLibrary.h"
#include "platform/sdl/detail/GlShadowMap.h"
#include "platform/sdl/detail/UiPainter.h"

namespace engine {

class Camera;
class Engine;
class GameObject;
class ParticleSystem;
class Renderer;
class UiSystem;

class GlesRenderer final : public RenderBackend {
 public:
  struct FrameStats {
    int drawCalls = 0;   // glDraw* calls this frame
    int items = 0;       // sub-mesh items the cameras were given
    int culled = 0;      // of those, outside the view
    int instances = 0;   // instanced copies drawn
    int triangles = 0;   // of meshes and sprites (lines, particles and UI quads not counted)
    int cameras = 0;
    int shadowCasters = 0;  // instances drawn into the sun's shadow map
    int pointLights = 0;    // point lights the last pass used
    int warmUps = 0;     // pixel-sized draws of the warm-up (not among drawCalls)
    // Draws with a program, state and texture that had never been drawn, warm-up or not:
    // each may have had the driver build a shader variant in this frame.
    int firstDraws = 0;
  };

  GlesRenderer();
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  // Compiles the shaders and makes the shared buffers; needs a current context. False with
  // error() set when a shader does not build. A missing font only logs (no text).
  bool Init();
  const std::string& error() const { return m_Error; }

  // Draws every camera of `rs`, then the UI of `ui` (may be null), into the current
  // framebuffer of width x height pixels.
  void Draw(RenderSystem& rs, UiSystem* ui, int width, int height);
  // RenderBackend: the current engine's UI and Screen size.
  void DrawFrame(RenderSystem& rs) override;

  const FrameStats& stats() const { return m_Stats; }
  GlResourceCache& resources() { return m_Cache; }
  FontAtlas& font() { return m_Font; }

 private:
  struct Key {
    int queue = 0;
    GlProgramKind program = GlProgramKind::Lit;
    const Material* material = nullptr;
    const GlMesh* mesh = nullptr;
    int subMesh = 0;
    GLuint texture = 0;   // sprites: their texture; meshes: the material's
    bool mirrored = false;
    bool dynamic = false; // lines: CPU-built, never instanced
    bool operator==(const Key&) const = default;
  };
  struct Visible {
    Key key;
    const DrawItem* item = nullptr;
    int instance = -1;  // slot in m_Instances (meshes, sprites)
    int firstQuad = 0, quadCount = 0;  // dynamic geometry (lines)
    bool shadowOnly = false;           // drawn into the shadow map alone
  };
  struct Batch {
    Key key;
    int firstInstance = 0, count = 0;  // instances or quads
    float nearest = 0;                 // camera depth of its first (nearest) item
  };
  struct Instance {
    float model[16];
    float tint[4];
    float uvRect[4];
  };
  // What a draw's shader variant depends on: the program, the blend, depth and cull state
  // and the texture (mirroring is no part of it). Ordered for a sorted list.
  struct DrawState {
    GlProgramKind program = GlProgramKind::Lit;
    bool blend = false, additive = false, depthWrite = true, cull = true;
    bool dynamic = false;  // the CPU-built quads' vertex layout (lines, particles)
    GLuint texture = 0;
    auto operator<=>(const DrawState&) const = default;
  };

  // The state of a draw with `program` and `material` (queue, additive particles) in a
  // batch of that kind; shared by the batches and the warm-up so they cannot differ.
  static DrawState StateOf(GlProgramKind program, const Material& material, bool dynamic, GLuint texture);
  static GlProgramKind MeshProgram(const Material& m);    // the Plain kind without a texture
  static GlProgramKind SpriteProgram(const Material& m);
  // Counts a first draw of `s`; true when it had never been drawn.
  bool NoteFirstDraw(const DrawState& s);
  // Once per change of the scenes: the warm-up below, before the cameras.
  void WarmUpIfScenesChanged(int width, int height);
  void WarmUp(Engine& e, int width, int height);
  void WarmUpObject(const GameObject& go);
  void WarmUpMesh(const Renderer& r, const Material& m);
  void WarmUpDraw(const DrawState& s, const Material& m);
  static DrawState OutlineState();  // of DrawOutline
  static DrawState CasterState();   // of DrawShadowMap

  // One camera's pass, in the order below.
  void DrawCamera(RenderSystem& rs, Camera& cam);
  // Viewport and scissor; the sky to draw after the opaque batches, or null.
  const Material* SetViewport(RenderSystem& rs, const Camera& cam);
  // The camera's clear (after the shadow map, which draws elsewhere).
  void Clear(const Camera& cam, bool drawSky);
  // The camera's matrices, position, axes and frustum planes for this pass.
  void ReadCamera(const Camera& cam);
  // The draw list into m_Visible, an instance record for each mesh and sprite; one
  // Classify* per renderer kind, false when the item is not drawn (nothing to draw, culled).
  void Classify(RenderSystem& rs, Camera& cam);
  bool ClassifyMesh(const DrawItem& item, Visible& v);
  bool ClassifySprite(const DrawItem& item, const GlMesh* quad, Visible& v);
  bool ClassifyLine(const DrawItem& item, Visible& v);
  bool CulledAway(const Renderer& r);  // counts what it culls
  Instance& AddInstance(Visible& v, const Matrix4x4& world);
  size_t BatchOpaque();  // the number of opaque batches, first in m_Batches
  void BatchTransparent(size_t opaqueBatches);
  // Its instance records to the start of the instance buffer, the bound vertex array's
  // instance attributes pointing there.
  void BindInstances(const Batch& b);
  void DrawBatches(size_t opaqueBatches, const Material* sky);
  void DrawSky(const Material& sky, const Matrix4x4& viewProj, const Vector3& camPos);
  // Particle quads go into the dynamic buffer before its upload; drawn after the
  // transparent items, back to front by system.
  void BuildParticles(RenderSystem& rs, Camera& cam);
  void DrawParticles();
  void BuildLine(const class LineRenderer& line, const Vector3& camPos, Visible& v);
  void DrawBatch(const Batch& b);
  // The light of a pass: the point lights nearest where the camera looks, the shadow box.
  void ChooseLights(RenderSystem& rs, const Camera& cam);
  // Shadow casters among the opaque items go behind the instances written so far, batched by
  // mesh; drawn into the shadow map, each batch with its instance records.
  void BuildShadowCasters();
  void DrawShadowMap();
  void DrawOutline(const Batch& b);
  void UseProgram(GlProgram& p);
  void ApplyMaterial(GlProgram& p, const Material* m, GLuint texture);
  void SetState(bool blend, bool additive, bool depthWrite, bool cull, bool mirrored);
  bool Cull(const Bounds& b, const Vector3& camPos) const;

  GlShaderLibrary m_Shaders;
  GlShadowMap m_ShadowMap;
  GlResourceCache m_Cache;
  GlDynamicBuffer m_Dynamic;
  FontAtlas m_Font;
  UiPainter m_Ui;
  GLuint m_InstanceVbo = 0;
  size_t m_InstanceCapacity = 0;
  std::string m_Error;
  bool m_Ready = false;

  MaterialPtr m_DefaultLit, m_DefaultSprite, m_DefaultParticles, m_DefaultLine;
  MeshPtr m_Quad;  // unit quad for sprites, centred, facing -z

  // Per frame / camera, capacity kept.
  std::vector<DrawItem> m_Items;
  std::vector<Visible> m_Visible;
  std::vector<Visible*> m_Opaque;
  std::vector<Batch> m_Batches;
  std::vector<Instance> m_Instances;
  std::vector<Camera*> m_Cameras;
  std::vector<const class ParticleSystem*> m_ParticleOrder;
  std::vector<std::pair<int, int>> m_ParticleRanges;  // first quad, quad count
  std::vector<Batch> m_ShadowBatches;
  std::vector<std::pair<float, const class Light*>> m_PointCandidates;

  // Camera state for the current pass.
  Vector4 m_Planes[6];
  Matrix4x4 m_ViewProj{1};
  Vector3 m_CamPos{0}, m_CamRight{1, 0, 0}, m_CamUp{0, 1, 0};
  Vector4 m_Curvature{0};
  float m_BlinkGlobal = 0;
  uint64_t m_PassStamp = 0;
  Vector3 m_LightDir{0, 1, 0}, m_LightColor{0};
  Vector3 m_Ambient{0.2f};
  Vector3 m_AmbientSky{0.2f}, m_AmbientGround{0.2f};
  // The sun's shadow: wanted this frame (a directional light with shadows), on this pass.
  bool m_ShadowWanted = false, m_ShadowOn = false;
  float m_ShadowDistance = 0, m_ShadowStrength = 0;
  Vector3 m_LightTravel{0, -1, 0};
  int m_PointCount = 0;
  Vector4 m_PointPos[4];
  Vector3 m_PointColor[4];
  Vector2 m_ScreenSize{1, 1};
  Vector4 m_FogParams{0};
  Vector3 m_FogColor{0.5f};

  // GL state cache.
  GLuint m_BoundProgram = 0;
  int m_Blend = -1, m_Additive = -1, m_DepthWrite = -1, m_CullFace = -1, m_Mirrored = -1;

  uint64_t m_FrameNumber = 0;
  FrameStats m_Stats;

  // Warm-up: every state drawn so far (sorted), the scenes it last looked at, scratch.
  std::vector<DrawState> m_Drawn;
  uint64_t m_SceneSignature = 0;
  bool m_WarmShadows = false;  // this warm-up draws the shadow passes' programs too
  std::vector<Renderer*> m_WarmRenderers;
  std::vector<ParticleSystem*> m_WarmParticles;
};

}  // namespace engine
