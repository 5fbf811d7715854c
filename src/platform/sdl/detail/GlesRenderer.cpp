#include "platform/sdl/detail/GlesRenderer.h"

// Sections: set-up, frame, warm-up, camera pass (viewport, classify, batch, upload, draw),
// sky, particles, lines, GL state.

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {
const int kCurvatureId = Shader::PropertyToID("_Curvature");
const int kCurveStrengthId = Shader::PropertyToID("_CurveStrength");
const int kBlinkingValueId = Shader::PropertyToID("_BlinkingValue");
const int kBlinkId = Shader::PropertyToID("_Blink");
const int kRotationId = Shader::PropertyToID("_Rotation");
const int kTintId = Shader::PropertyToID("_Tint");
const int kExposureId = Shader::PropertyToID("_Exposure");
const int kAdditiveId = Shader::PropertyToID("_Additive");
const int kOutlineId = Shader::PropertyToID("_Outline");
const int kNoFogId = Shader::PropertyToID("_NoFog");
const int kOutlineColorId = Shader::PropertyToID("_OutlineColor");
constexpr int kMaxPointLights = 4;
// Ink of outlines without their own colour: a deep violet-brown, never pure black.
const Color kInk{0.17f, 0.12f, 0.18f, 1.0f};
// The screen height outline widths are given for.
constexpr float kOutlineReferenceHeight = 720.0f;
constexpr int kTransparentQueue = 2500;
constexpr float kBlinkStrength = 0.65f;
constexpr uint64_t kCollectEvery = 600;  // frames between frees of GPU copies of dead assets
// Vertex work in one draw (indices x instances) worth a flush either side: 256 cubes.
constexpr int64_t kFlushAroundIndices = 256 * 36;

// Chooses GL state only. Whether an item is batched as opaque or as transparent depends on its
// queue and on Key::dynamic, not on this.
bool IsBlended(int queue, GlProgramKind p) {
  return queue >= kTransparentQueue || p == GlProgramKind::Sprite || p == GlProgramKind::Particles;
}
}  // namespace

// ---- set-up ----

GlesRenderer::GlesRenderer() = default;

// Makes GL calls, so the context must still be current when the renderer is destroyed.
GlesRenderer::~GlesRenderer() {
  if (m_InstanceVbo) glDeleteBuffers(1, &m_InstanceVbo);
  m_Font.Release();
  m_Dynamic.Release();
  m_Cache.Release();
  m_Shaders.Release();
}

// m_Ready is set as the last step and Draw() returns at once while it is false, so a failed shader
// build leads to no drawing, with the reason in m_Error.
bool GlesRenderer::Init() {
  if (!m_Shaders.Build()) {
    m_Error = "shader build failed: " + m_Shaders.error();
    return false;
  }
  m_Cache.Init();
  m_Dynamic.Init();
  glGenBuffers(1, &m_InstanceVbo);
  m_Font.Load();

  // These stand in for items that carry no material. The line default uses the Sprite kind, so
  // lines are blended and take their colour from their vertices.
  m_DefaultLit = Material::Create(ShaderKind::Lit, "Default-Lit");
  m_DefaultSprite = Material::Create(ShaderKind::Sprite, "Default-Sprite");
  m_DefaultLine = Material::Create(ShaderKind::Sprite, "Default-Line");
  m_DefaultParticles = Material::Create(ShaderKind::Particles, "Default-Particle");
  m_DefaultParticles->SetFloat(kAdditiveId, 1.0f);
  // A soft round dot, so default particles are not squares.
  auto dot = Texture2D::Create(32, 32, "Default-Particle");
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Maps pixel centres to -1..1: x 0 gives -0.969 and x 31 gives 0.969. Alpha is the squared
      // distance left to the rim, about 0.91 in the middle and 0 from radius 1 outwards, so the
      // corners, at about 1.37, are clamped to nothing.
      const float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      dot->SetPixel(x, y, Color(1, 1, 1, a * a));
    }
  dot->wrapMode = TextureWrapMode::Clamp;
  dot->Apply();
  m_DefaultParticles->setMainTexture(dot);

  // One unit wide and centred on the origin, because the sprite case in DrawCamera() scales it by
  // the sprite's size and moves it to the sprite's centre.
  m_Quad = Mesh::Create("Sprite-Quad");
  const Vector3 v[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  const Vector3 n[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const uint32_t tri[6] = {0, 1, 2, 0, 2, 3};
  m_Quad->setVertices(v);
  m_Quad->setNormals(n);
  m_Quad->setUv(uv);
  m_Quad->setTriangles(std::span<const uint32_t>(tri, 6));
  m_Quad->RecalculateBounds();

  // The lists are cleared, not freed, between passes, so after the first frames they seldom
  // allocate.
  m_Items.reserve(1024);
  m_Visible.reserve(1024);
  m_Opaque.reserve(1024);
  m_Batches.reserve(256);
  m_Instances.reserve(1024);
  m_Cameras.reserve(8);
  m_ParticleOrder.reserve(32);

  // Equal depth must pass: the sky is drawn at depth 1.0, exactly what an untouched pixel holds
  // after the clear, and the default GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_DITHER);
  glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
  glCullFace(GL_BACK);
  m_Ready = true;
  return true;
}

// ---- frame ----

void GlesRenderer::DrawFrame(RenderSystem& rs) {
  // Without a current engine the scene is still drawn, just without a UI.
  Engine* e = Engine::currentOrNull();
  Draw(rs, e ? e->FindSystem<UiSystem>() : nullptr, Screen::width(), Screen::height());
}

void GlesRenderer::Draw(RenderSystem& rs, UiSystem* ui, int width, int height) {
  m_Stats = FrameStats{};
  if (!m_Ready) return;
  ++m_FrameNumber;
  if (m_FrameNumber % kCollectEvery == 0) m_Cache.Collect();
  m_BoundProgram = 0;
  m_Blend = m_Additive = m_DepthWrite = m_CullFace = m_Mirrored = -1;

  // Scene-wide values, read once a frame.
  const RenderSettingsState& s = rs.settings();
  m_Ambient = Vector3(s.ambientLight.r, s.ambientLight.g, s.ambientLight.b) * s.ambientIntensity;
  const Color sky = RenderSettings::AmbientFor(s, 1.0f), ground = RenderSettings::AmbientFor(s, -1.0f);
  m_AmbientSky = Vector3(sky.r, sky.g, sky.b);
  m_AmbientGround = Vector3(ground.r, ground.g, ground.b);
  m_ScreenSize = Vector2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
  m_FogColor = Vector3(s.fogColor.r, s.fogColor.g, s.fogColor.b);
  const float mode = !s.fog ? 0.0f
                     : s.fogMode == FogMode::Linear ? 1.0f
                     : s.fogMode == FogMode::Exponential ? 2.0f : 3.0f;
  m_FogParams = Vector4(mode, s.fogDensity, s.fogStartDistance, s.fogEndDistance);
  Vector4 curv(0);
  if (const auto* g = rs.FindGlobal(kCurvatureId)) curv = g->value;
  float strength = 0;
  if (const auto* g = rs.FindGlobal(kCurveStrengthId)) strength = g->value.x;
  m_Curvature = Vector4(curv.x, curv.y + 0.05f * strength, curv.z, 0);
  m_BlinkGlobal = 0;
  if (const auto* g = rs.FindGlobal(kBlinkingValueId)) m_BlinkGlobal = std::clamp(g->value.x, 0.0f, 1.0f);
  m_LightColor = Vector3(0);
  m_LightDir = Vector3(0, 1, 0);
  m_ShadowWanted = false;
  for (const Light* l : rs.lights()) {
    if (l->type != LightType::Directional || !l->isActiveAndEnabled()) continue;
    m_LightTravel = glm::normalize(l->direction());
    m_LightDir = -m_LightTravel;
    m_LightColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
    m_ShadowWanted = l->shadows != LightShadows::None && l->shadowDistance > 0 && l->shadowStrength > 0;
    m_ShadowDistance = l->shadowDistance;
    m_ShadowStrength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
    break;
  }

  WarmUpIfScenesChanged(width, height);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  rs.CamerasByDepth(m_Cameras);
  if (m_Cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A camera that fills the screen and clears its colour hides every camera before it:
  // those are not drawn at all (a menu's camera over the game's would otherwise shade
  // the whole screen twice).
  size_t first = 0;
  for (size_t i = 0; i < m_Cameras.size(); ++i) {
    const Camera& cam = *m_Cameras[i];
    if (cam.clearFlags != CameraClearFlags::SolidColor && cam.clearFlags != CameraClearFlags::Skybox) continue;
    const Rect pr = cam.pixelRect();
    if (std::lround(pr.x) <= 0 && std::lround(pr.y) <= 0 && std::lround(pr.x + pr.width) >= width &&
        std::lround(pr.y + pr.height) >= height)
      first = i;
  }
  // Nor is one whose whole view an opaque UI panel covers (a menu screen over the game):
  // the UI is drawn over every camera.
  for (size_t i = first; i < m_Cameras.size(); ++i)
    if (!ui || !ui->CoversOpaquely(m_Cameras[i]->pixelRect())) DrawCamera(rs, *m_Cameras[i]);

  if (ui) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    GlProgram& p = m_Shaders.Get(GlProgramKind::UI);
    glUseProgram(p.id);
    m_BoundProgram = 0;  // the painter switches between its two programs
    m_Stats.drawCalls += m_Ui.Paint(*ui, width, height, p, m_Shaders.Get(GlProgramKind::UIPlain), m_Cache, m_Font,
                                    m_Dynamic, Engine::current().time().unscaledTime);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
}

// ---- warm-up ----

GlProgramKind GlesRenderer::MeshProgram(const Material& m) {
  const GlProgramKind p = GlShaderLibrary::ForShader(m.shader);
  return m.mainTexture() ? p : GlShaderLibrary::Plain(p);
}

GlProgramKind GlesRenderer::SpriteProgram(const Material& m) {
  return m.shader == ShaderKind::Lit     ? GlProgramKind::Lit
         : m.shader == ShaderKind::Unlit ? GlProgramKind::Unlit
                                         : GlProgramKind::Sprite;
}

GlesRenderer::DrawState GlesRenderer::StateOf(GlProgramKind program, const Material& material, bool dynamic,
                                              GLuint texture) {
  DrawState s;
  s.program = program;
  s.dynamic = dynamic;
  s.texture = texture;
  s.blend = IsBlended(material.effectiveRenderQueue(), program);
  const bool sky = material.shader == ShaderKind::Sky;
  const bool lit = program == GlProgramKind::Lit || program == GlProgramKind::Unlit ||
                   program == GlProgramKind::LitPlain || program == GlProgramKind::UnlitPlain ||
                   program == GlProgramKind::LitShadow || program == GlProgramKind::LitPlainShadow;
  s.additive = program == GlProgramKind::Particles && material.GetFloat(kAdditiveId) > 0.5f;
  s.depthWrite = !s.blend && !sky;
  s.cull = lit && !s.blend && !sky && !dynamic;
  return s;
}

bool GlesRenderer::NoteFirstDraw(const DrawState& s) {
  const auto at = std::lower_bound(m_Drawn.begin(), m_Drawn.end(), s);
  if (at != m_Drawn.end() && *at == s) return false;
  m_Drawn.insert(at, s);
  ++m_Stats.firstDraws;
  return true;
}

// The scenes change when a scene is loaded or unloaded or templates are registered: a cheap
// signature of the loaded scenes and the object counts of the kept scene and the templates.
void GlesRenderer::WarmUpIfScenesChanged(int width, int height) {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  uint64_t sig = 1469598103934665603ull;
  auto mix = [&sig](uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
  for (const auto& s : e->loadedScenes()) mix(reinterpret_cast<uintptr_t>(s.get()));
  mix(e->loadedScenes().size());
  if (const Scene* kept = e->keptScene()) mix(kept->objectCount());
  if (const Scene* store = e->templateStore()) mix(store->objectCount());
  if (sig == m_SceneSignature) return;
  m_SceneSignature = sig;
  WarmUp(*e, width, height);
}

// Every material of every object there is, hidden ones, templates and those out of view
// included, drawn once with the state it draws with, into the bottom-left pixel (cleared
// again after): the driver builds the variants now. A state drawn before costs one draw.
// The viewport is the screen's, as the cameras' passes have it, the scissor one pixel.
void GlesRenderer::WarmUp(Engine& e, int width, int height) {
  ++m_PassStamp;
  m_ViewProj = Matrix4x4(1.0f);  // the quads below cover the whole clip space
  glViewport(0, 0, width, height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  // The CPU-built quad of lines and particles, and the mesh quad's one instance.
  m_Dynamic.Clear();
  const Color white(1, 1, 1, 1);
  m_Dynamic.AddQuad({{-2, -2, 0}, {0, 0}, white}, {{-2, 2, 0}, {0, 1}, white}, {{2, 2, 0}, {1, 1}, white},
                    {{2, -2, 0}, {1, 0}, white});
  m_Dynamic.Upload();
  m_Instances.clear();
  Instance& in = m_Instances.emplace_back();
  const Matrix4x4 cover = math::TRS(Vector3(0.0f), math::Identity(), Vector3(4.0f));
  std::memcpy(in.model, glm::value_ptr(cover), sizeof in.model);
  for (float& f : in.tint) f = 1.0f;
  in.uvRect[0] = in.uvRect[1] = 0.0f;
  in.uvRect[2] = in.uvRect[3] = 1.0f;

  // With the sun's shadow the receivers' programs read the map: bound as the passes have it.
  m_WarmShadows = m_ShadowWanted && m_ShadowMap.Ensure();
  if (m_WarmShadows) {
    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, m_ShadowMap.texture());
    glActiveTexture(GL_TEXTURE0);
  }

  auto walk = [this](const Scene* s) {
    if (!s) return;
    for (size_t i = 0; i < s->objectCount(); ++i)
      if (const GameObject* go = s->objectAt(i)) WarmUpObject(*go);
  };
  walk(e.templateStore());
  walk(e.keptScene());
  for (const auto& s : e.loadedScenes()) walk(s.get());

  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  m_DepthWrite = 1;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  m_Instances.clear();
  m_Dynamic.Clear();
}

void GlesRenderer::WarmUpObject(const GameObject& go) {
  m_WarmRenderers.clear();  // GetComponents adds to what is there
  go.GetComponents<Renderer>(m_WarmRenderers);
  for (const Renderer* r : m_WarmRenderers) {
    switch (r->kind()) {
      case RendererKind::Mesh:
        if (r->sharedMaterials().empty()) WarmUpMesh(*r, *m_DefaultLit);
        for (const MaterialPtr& m : r->sharedMaterials())
          if (m) WarmUpMesh(*r, *m);
        break;
      case RendererKind::Sprite: {
        const auto* sr = static_cast<const SpriteRenderer*>(r);
        const Sprite* sp = sr->sprite.get();
        if (!sp) break;
        const Material& m = r->sharedMaterial() ? *r->sharedMaterial() : *m_DefaultSprite;
        WarmUpDraw(StateOf(SpriteProgram(m), m, false, m_Cache.Texture(sp->texture().get())), m);
        break;
      }
      case RendererKind::Line: {
        const Material& m = r->sharedMaterial() ? *r->sharedMaterial() : *m_DefaultLine;
        WarmUpDraw(StateOf(GlProgramKind::Sprite, m, true, m_Cache.Texture(m.mainTexture().get())), m);
        break;
      }
    }
  }
  m_WarmParticles.clear();
  go.GetComponents<ParticleSystem>(m_WarmParticles);
  for (const ParticleSystem* ps : m_WarmParticles) {
    const Material& m = ps->material ? *ps->material : *m_DefaultParticles;
    WarmUpDraw(StateOf(GlProgramKind::Particles, m, true, m_Cache.Texture(m.mainTexture().get())), m);
  }
}

// A mesh's material in every pass that may draw it: its own program, the shadowed one where
// it takes the sun's shadow, its ink outline, and the casters' program into the map.
void GlesRenderer::WarmUpMesh(const Renderer& r, const Material& m) {
  const GlProgramKind own = MeshProgram(m);
  const GLuint texture = m_Cache.Texture(m.mainTexture().get());
  WarmUpDraw(StateOf(own, m, false, texture), m);
  if (!m_WarmShadows) return;
  const bool opaque = m.effectiveRenderQueue() < kTransparentQueue;
  const GlProgramKind shadowed = GlShaderLibrary::Shadowed(own);
  if (opaque && r.receiveShadows && shadowed != own) WarmUpDraw(StateOf(shadowed, m, false, texture), m);
  if (opaque && m.GetFloat(kOutlineId) > 0) WarmUpDraw(OutlineState(), m);
  if (r.castShadows && (own == GlProgramKind::Lit || own == GlProgramKind::LitPlain)) WarmUpDraw(CasterState(), m);
}

GlesRenderer::DrawState GlesRenderer::OutlineState() {
  DrawState s;
  s.program = GlProgramKind::Outline;
  s.blend = s.additive = false;
  s.depthWrite = s.cull = true;
  return s;
}

GlesRenderer::DrawState GlesRenderer::CasterState() {
  DrawState s;
  s.program = GlProgramKind::ShadowCaster;
  s.blend = s.additive = s.cull = false;
  s.depthWrite = true;
  return s;
}

void GlesRenderer::WarmUpDraw(const DrawState& s, const Material& m) {
  if (!NoteFirstDraw(s)) return;
  ++m_Stats.warmUps;
  GlProgram& p = m_Shaders.Get(s.program);
  UseProgram(p);
  SetState(s.blend, s.additive, s.depthWrite, s.cull, false);
  if (s.program != GlProgramKind::Outline && s.program != GlProgramKind::ShadowCaster) ApplyMaterial(p, &m, s.texture);
  if (s.dynamic) {
    m_Dynamic.DrawQuads(0, 1);
    return;
  }
  const GlMesh* quad = m_Cache.Mesh(*m_Quad);
  if (!quad) return;
  glBindVertexArray(quad->vao);
  Batch one{};
  one.count = 1;
  BindInstances(one);
  const GlMesh::Range& r = quad->subMeshes[0];
  // The casters draw into the shadow map, as DrawShadowMap does (the map is cleared before
  // every use: the pixel drawn here never shows).
  GLint framebuffer = 0;
  const bool caster = s.program == GlProgramKind::ShadowCaster;
  if (caster) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowMap.framebuffer());
  }
  glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(r.offset), 1);
  if (caster) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
}

// ---- camera pass ----

bool GlesRenderer::Cull(const Bounds& b, const Vector3& camPos) const {
  // True only if the box lies wholly outside one plane. A box near a corner of the frustum may be
  // kept though it is out of view, which costs a draw but never loses a visible object.
  Vector3 c = b.center, e = b.extents;
  if (m_Curvature.x != 0 || m_Curvature.y != 0 || m_Curvature.z != 0) {
    // The shader moves a point by -curvature x d^2 (horizontal distance): test the box where
    // it is drawn, grown by the spread of the bend across it.
    const Vector2 rel(c.x - camPos.x, c.z - camPos.z);
    // Across the box the horizontal distance runs up to d + r, and (d + r)^2 - d^2 is 2dr + r^2,
    // the most the bend can differ from the one at the centre. For a bend of 0.0005, d 100 and r
    // 10, the centre drops by 5 and the box grows by 1.05, which covers the true drop of 6.05 at
    // the far side.
    const float d = glm::length(rel), r = std::sqrt(e.x * e.x + e.z * e.z);
    const Vector3 k(m_Curvature);
    c -= k * (d * d);
    e += glm::abs(k) * (2.0f * d * r + r * r);
  }
  for (const Vector4& p : m_Planes) {
    // dist is the centre's signed distance and rad the box's reach along the plane normal. The
    // planes are not normalised, but both values are scaled by the same length, so the sign of
    // their sum is still right.
    const float dist = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
    const float rad = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
    if (dist + rad < 0) return true;
  }
  return false;
}

// One camera's pass: its viewport cleared, the draw list sorted into visible items with an
// instance record each, those grouped into batches, the CPU-built quads uploaded, then the
// batches drawn (opaque, sky, transparent, particles), each with its instance records.
void GlesRenderer::DrawCamera(RenderSystem& rs, Camera& cam) {
  ++m_Stats.cameras;
  ++m_PassStamp;
  const Material* sky = SetViewport(rs, cam);
  ReadCamera(cam);
  ChooseLights(rs, cam);
  Classify(rs, cam);
  const size_t opaqueBatches = BatchOpaque();
  BatchTransparent(opaqueBatches);
  if (m_ShadowOn) BuildShadowCasters();
  BuildParticles(rs, cam);
  m_Dynamic.Upload();
  // The shadow map before this camera's clear: a software rasteriser then has nothing of the
  // camera's own to flush when the framebuffer changes.
  if (m_ShadowOn) DrawShadowMap();
  Clear(cam, sky != nullptr);
  DrawBatches(opaqueBatches, sky);
}

// -- viewport --

const Material* GlesRenderer::SetViewport(RenderSystem& rs, const Camera& cam) {
  const Rect pr = cam.pixelRect();
  const int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
  const int vw = std::max(1, static_cast<int>(std::lround(pr.width)));
  const int vh = std::max(1, static_cast<int>(std::lround(pr.height)));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);

  const MaterialPtr& sky = rs.settings().skybox;
  const bool drawSky = cam.clearFlags == CameraClearFlags::Skybox && sky;
  return drawSky ? sky.get() : nullptr;
}

void GlesRenderer::Clear(const Camera& cam, bool drawSky) {
  GLbitfield clear = 0;
  if (drawSky) {
    clear = GL_DEPTH_BUFFER_BIT;  // the sky covers every pixel the scene leaves
  } else if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor) {
    const Color& bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (cam.clearFlags == CameraClearFlags::Depth) {
    clear = GL_DEPTH_BUFFER_BIT;
  }
  if (clear) {
    glDepthMask(GL_TRUE);
    m_DepthWrite = 1;
    glClear(clear);
  }
  glEnable(GL_DEPTH_TEST);
}

void GlesRenderer::ReadCamera(const Camera& cam) {
  m_ViewProj = cam.viewProjectionMatrix();
  const Transform* ct = cam.transform();
  m_CamPos = ct->position();
  m_CamRight = ct->right();
  m_CamUp = ct->up();
  // Frustum planes (Gribb and Hartmann) from the rows of the view-projection matrix.
  const Matrix4x4& m = m_ViewProj;
  auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  m_Planes[0] = row(3) + row(0);
  m_Planes[1] = row(3) - row(0);
  m_Planes[2] = row(3) + row(1);
  m_Planes[3] = row(3) - row(1);
  m_Planes[4] = row(3) + row(2);
  m_Planes[5] = row(3) - row(2);
}

// -- classify --

void GlesRenderer::Classify(RenderSystem& rs, Camera& cam) {
  rs.BuildDrawList(cam, m_Items);
  m_Stats.items += static_cast<int>(m_Items.size());
  m_Visible.clear();
  m_Opaque.clear();
  m_Batches.clear();
  m_Instances.clear();
  m_Dynamic.Clear();
  GlMesh* quad = m_Cache.Mesh(*m_Quad);
  for (const DrawItem& item : m_Items) {
    Visible v;
    v.item = &item;
    v.key.queue = item.queue;
    bool visible = false;
    switch (item.renderer->kind()) {
      case RendererKind::Mesh: visible = ClassifyMesh(item, v); break;
      case RendererKind::Sprite: visible = ClassifySprite(item, quad, v); break;
      case RendererKind::Line: visible = ClassifyLine(item, v); break;
    }
    if (visible) m_Visible.push_back(v);
  }
}

bool GlesRenderer::CulledAway(const Renderer& r) {
  if (!Cull(r.bounds(), m_CamPos)) return false;
  ++m_Stats.culled;
  return true;
}

GlesRenderer::Instance& GlesRenderer::AddInstance(Visible& v, const Matrix4x4& world) {
  v.instance = static_cast<int>(m_Instances.size());
  Instance& in = m_Instances.emplace_back();
  std::memcpy(in.model, glm::value_ptr(world), sizeof in.model);
  return in;
}

bool GlesRenderer::ClassifyMesh(const DrawItem& item, Visible& v) {
  Renderer* r = item.renderer;
  const Mesh* mesh = static_cast<MeshRenderer*>(r)->mesh();
  GlMesh* gm = mesh ? m_Cache.Mesh(*mesh) : nullptr;
  if (!gm || item.subMesh >= static_cast<int>(gm->subMeshes.size()) ||
      gm->subMeshes[static_cast<size_t>(item.subMesh)].count == 0)
    return false;
  if (CulledAway(*r)) return false;
  Key& k = v.key;
  const Material* mat = item.material ? item.material : m_DefaultLit.get();
  k.material = mat;
  k.program = MeshProgram(*mat);
  k.mesh = gm;
  k.subMesh = item.subMesh;
  k.texture = m_Cache.Texture(mat->mainTexture().get());
  if (r->shadowsOnly) {
    // Only the shadow pass wants it, and only inside the box.
    if (!m_ShadowOn || !r->castShadows || !m_ShadowMap.Overlaps(r->bounds())) return false;
    v.shadowOnly = true;
  } else if (m_ShadowOn && r->receiveShadows && item.queue < kTransparentQueue && m_ShadowMap.Overlaps(r->bounds())) {
    k.program = GlShaderLibrary::Shadowed(k.program);
  }
  const Matrix4x4& world = r->transform()->localToWorldMatrix();
  k.mirrored = glm::determinant(glm::mat3(world)) < 0;
  Instance& in = AddInstance(v, world);
  in.tint[0] = in.tint[1] = in.tint[2] = in.tint[3] = 1.0f;
  in.uvRect[0] = in.uvRect[1] = 0.0f;
  in.uvRect[2] = in.uvRect[3] = 1.0f;
  return true;
}

bool GlesRenderer::ClassifySprite(const DrawItem& item, const GlMesh* quad, Visible& v) {
  const Renderer* r = item.renderer;
  const auto* sr = static_cast<const SpriteRenderer*>(r);
  const Sprite* sp = sr->sprite.get();
  if (!sp || !quad) return false;
  if (CulledAway(*r)) return false;
  Key& k = v.key;
  const Material* mat = item.material ? item.material : m_DefaultSprite.get();
  k.material = mat;
  k.program = SpriteProgram(*mat);
  k.mesh = quad;
  k.texture = m_Cache.Texture(sp->texture().get());
  const Bounds& b = sp->bounds();
  Matrix4x4 local(1.0f);
  local[0][0] = b.extents.x * 2.0f;
  local[1][1] = b.extents.y * 2.0f;
  local[3] = Vector4(b.center, 1.0f);
  const Matrix4x4 world = r->transform()->localToWorldMatrix() * local;
  k.mirrored = false;  // sprites draw both faces
  Instance& in = AddInstance(v, world);
  in.tint[0] = sr->color.r;
  in.tint[1] = sr->color.g;
  in.tint[2] = sr->color.b;
  in.tint[3] = sr->color.a;
  Vector2 u0 = sp->uvMin(), u1 = sp->uvMax();
  if (sr->flipX) std::swap(u0.x, u1.x);
  if (sr->flipY) std::swap(u0.y, u1.y);
  in.uvRect[0] = u0.x;
  in.uvRect[1] = u0.y;
  in.uvRect[2] = u1.x - u0.x;
  in.uvRect[3] = u1.y - u0.y;
  return true;
}

bool GlesRenderer::ClassifyLine(const DrawItem& item, Visible& v) {
  const auto* lr = static_cast<const LineRenderer*>(item.renderer);
  if (lr->positionCount() < 2) return false;
  if (CulledAway(*lr)) return false;
  Key& k = v.key;
  const Material* mat = item.material ? item.material : m_DefaultLine.get();
  k.material = mat;
  k.program = GlProgramKind::Sprite;
  k.texture = m_Cache.Texture(mat->mainTexture().get());
  k.dynamic = true;
  BuildLine(*lr, m_CamPos, v);
  return true;
}

// -- batch --

// Opaque: grouped by key whatever their distance (the depth buffer sorts them out), so one
// mesh and material is one instanced draw. Instances are rewritten in group order. Returns
// the number of opaque batches (the first ones of m_Batches).
size_t GlesRenderer::BatchOpaque() {
  for (Visible& v : m_Visible)
    if (v.key.queue < kTransparentQueue && !v.key.dynamic && !v.shadowOnly) m_Opaque.push_back(&v);
  std::sort(m_Opaque.begin(), m_Opaque.end(), [](const Visible* a, const Visible* b) {
    const Key &x = a->key, &y = b->key;
    if (x.queue != y.queue) return x.queue < y.queue;
    if (x.program != y.program) return x.program < y.program;
    if (x.material != y.material) return x.material < y.material;
    if (x.mesh != y.mesh) return x.mesh < y.mesh;
    if (x.subMesh != y.subMesh) return x.subMesh < y.subMesh;
    if (x.texture != y.texture) return x.texture < y.texture;
    if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
    // Front to back inside a group: the rasteriser skips shading hidden pixels.
    return a->item->distance < b->item->distance;
  });
  // Opaque instances are copied, in group order, behind the records written above, so each
  // group's instances lie next to each other; transparent items keep their own records.
  for (Visible* v : m_Opaque) {
    const Instance copy = m_Instances[static_cast<size_t>(v->instance)];
    const int slot = static_cast<int>(m_Instances.size());
    m_Instances.push_back(copy);
    if (!m_Batches.empty() && m_Batches.back().key == v->key) {
      ++m_Batches.back().count;
    } else {
      m_Batches.push_back(Batch{v->key, slot, 1, v->item->distance});
    }
  }
  // Groups in queue order, the one with the nearest object first (less overdraw to shade).
  std::sort(m_Batches.begin(), m_Batches.end(), [](const Batch& a, const Batch& b) {
    if (a.key.queue != b.key.queue) return a.key.queue < b.key.queue;
    return a.nearest < b.nearest;
  });
  return m_Batches.size();
}

// Transparent (and lines): in the draw list's order, after the opaque batches; neighbours of
// one key merge.
void GlesRenderer::BatchTransparent(size_t opaqueBatches) {
  for (Visible& v : m_Visible) {
    if ((v.key.queue < kTransparentQueue && !v.key.dynamic) || v.shadowOnly) continue;
    const int first = v.key.dynamic ? v.firstQuad : v.instance;
    const int count = v.key.dynamic ? v.quadCount : 1;
    Batch* last = m_Batches.size() > opaqueBatches ? &m_Batches.back() : nullptr;
    if (last && last->key == v.key && last->firstInstance + last->count == first) {
      last->count += count;
    } else {
      m_Batches.push_back(Batch{v.key, first, count, v.item->distance});
    }
  }
}

// -- upload --

// Each batch's instance records go to the start of the one instance buffer, orphaned for
// each batch (so the driver never waits for an earlier draw), and the instance attributes
// of the bound vertex array point at the same place for every draw. Mesa's llvmpipe builds
// its vertex code for the vertex layout it is given, and was seen building it again (a
// stall of tens of milliseconds in the middle of play) whenever a batch's records began at
// a new place in the buffer; a ring of buffers, one per batch, brought it back as well.
void GlesRenderer::BindInstances(const Batch& b) {
  glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
  const size_t bytes = static_cast<size_t>(b.count) * sizeof(Instance);
  if (bytes > m_InstanceCapacity) m_InstanceCapacity = std::max(bytes, m_InstanceCapacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceCapacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), &m_Instances[static_cast<size_t>(b.firstInstance)]);
  const GLsizei stride = sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kAttribModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(c * 4 * sizeof(float)));
  glVertexAttribPointer(kAttribTint, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Instance, tint)));
  glVertexAttribPointer(kAttribUvRect, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Instance, uvRect)));
}

// -- draw --

// A software rasteriser (llvmpipe) bins triangles on this thread and shades them on its
// worker threads only once the commands are flushed. A batch of many vertices (instances
// x indices) is mostly vertex work here, so it is bracketed by flushes: the workers shade
// what came before it while its vertices are processed, and shade it while the rest is
// submitted. On a GPU a flush is a cheap hand-off of queued commands; the picture is the
// same either way.
void GlesRenderer::DrawBatches(size_t opaqueBatches, const Material* sky) {
  for (size_t i = 0; i < opaqueBatches; ++i) {
    const Batch& b = m_Batches[i];
    const int64_t indices = b.key.mesh->subMeshes[static_cast<size_t>(b.key.subMesh)].count;
    const bool heavy = static_cast<int64_t>(b.count) * indices >= kFlushAroundIndices;
    if (heavy && i > 0) glFlush();
    DrawBatch(b);
    if (b.key.material->GetFloat(kOutlineId) > 0) DrawOutline(b);
    if (heavy) glFlush();
  }
  if (sky) DrawSky(*sky, m_ViewProj, m_CamPos);
  for (size_t i = opaqueBatches; i < m_Batches.size(); ++i) DrawBatch(m_Batches[i]);
  DrawParticles();
  glDisable(GL_SCISSOR_TEST);
}

void GlesRenderer::DrawBatch(const Batch& b) {
  const Key& k = b.key;
  GlProgram& p = m_Shaders.Get(k.program);
  UseProgram(p);
  const DrawState st = StateOf(k.program, *k.material, k.dynamic, k.texture);
  NoteFirstDraw(st);
  SetState(st.blend, st.additive, st.depthWrite, st.cull, k.mirrored);
  ApplyMaterial(p, k.material, k.texture);
  if (k.dynamic) {
    m_Stats.drawCalls += m_Dynamic.DrawQuads(b.firstInstance, b.count);
    return;
  }
  const GlMesh* gm = k.mesh;
  glBindVertexArray(gm->vao);
  BindInstances(b);
  const GlMesh::Range& r = gm->subMeshes[static_cast<size_t>(k.subMesh)];
  glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(r.offset),
                          b.count);
  ++m_Stats.drawCalls;
  m_Stats.instances += b.count;
  m_Stats.triangles += r.count / 3 * b.count;
}

// ---- light and shadow ----

void GlesRenderer::ChooseLights(RenderSystem& rs, const Camera& cam) {
  const Vector3 fwd = cam.transform()->forward();
  // Where the player looks: a little ahead of the camera.
  const Vector3 focus = m_CamPos + fwd * 8.0f;
  m_PointCandidates.clear();
  for (const Light* l : rs.lights()) {
    if (l->type != LightType::Point || !l->isActiveAndEnabled() || l->range <= 0 || l->intensity <= 0) continue;
    const Vector3 p = l->transform()->position();
    // Nearest edge of its reach first: a wide light far off can matter more than a small near one.
    m_PointCandidates.push_back({glm::length(p - focus) - l->range, l});
  }
  const size_t n = std::min<size_t>(kMaxPointLights, m_PointCandidates.size());
  std::partial_sort(m_PointCandidates.begin(), m_PointCandidates.begin() + static_cast<std::ptrdiff_t>(n),
                    m_PointCandidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  m_PointCount = static_cast<int>(n);
  for (size_t i = 0; i < static_cast<size_t>(kMaxPointLights); ++i) {
    if (i < n) {
      const Light* l = m_PointCandidates[i].second;
      m_PointPos[i] = Vector4(l->transform()->position(), 1.0f / l->range);
      m_PointColor[i] = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
    } else {
      m_PointPos[i] = Vector4(0);
      m_PointColor[i] = Vector3(0);
    }
  }
  m_Stats.pointLights = m_PointCount;

  m_ShadowOn = m_ShadowWanted && m_ShadowMap.Ensure();
  if (m_ShadowOn) m_ShadowMap.Fit(m_CamPos, fwd, m_LightTravel, m_ShadowDistance);
}

void GlesRenderer::BuildShadowCasters() {
  m_ShadowBatches.clear();
  // m_Opaque is in key order, so casters of one mesh come together; the stand-ins that are
  // only shadows follow.
  for (Visible& v : m_Visible)
    if (v.shadowOnly) m_Opaque.push_back(&v);
  for (const Visible* v : m_Opaque) {
    const Key& k = v->key;
    const bool lit = k.program == GlProgramKind::Lit || k.program == GlProgramKind::LitPlain ||
                     k.program == GlProgramKind::LitShadow || k.program == GlProgramKind::LitPlainShadow;
    if (!lit || !v->item->renderer->castShadows) continue;
    if (!v->shadowOnly && !m_ShadowMap.Overlaps(v->item->renderer->bounds())) continue;
    const Instance copy = m_Instances[static_cast<size_t>(v->instance)];
    const int slot = static_cast<int>(m_Instances.size());
    m_Instances.push_back(copy);
    Batch* last = m_ShadowBatches.empty() ? nullptr : &m_ShadowBatches.back();
    if (last && last->key.mesh == k.mesh && last->key.subMesh == k.subMesh && last->key.mirrored == k.mirrored) {
      ++last->count;
    } else {
      Key ck;
      ck.program = GlProgramKind::ShadowCaster;
      ck.mesh = k.mesh;
      ck.subMesh = k.subMesh;
      ck.mirrored = k.mirrored;
      m_ShadowBatches.push_back(Batch{ck, slot, 1, 0});
    }
  }
}

void GlesRenderer::DrawShadowMap() {
  GLint previous = 0, viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowMap.framebuffer());
  glViewport(0, 0, GlShadowMap::kSize, GlShadowMap::kSize);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);  // without the test nothing is written to the map
  glDepthMask(GL_TRUE);
  m_DepthWrite = 1;
  glClear(GL_DEPTH_BUFFER_BIT);
  GlProgram& p = m_Shaders.Get(GlProgramKind::ShadowCaster);
  glUseProgram(p.id);
  m_BoundProgram = p.id;
  p.globalsStamp = 0;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(m_ShadowMap.viewProj()));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(m_CamPos));
  glUniform4fv(p.curvature, 1, glm::value_ptr(m_Curvature));
  SetState(false, false, true, false, false);
  if (!m_ShadowBatches.empty()) NoteFirstDraw(CasterState());
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 4.0f);
  for (const Batch& b : m_ShadowBatches) {
    const GlMesh* gm = b.key.mesh;
    glBindVertexArray(gm->vao);
    BindInstances(b);
    const GlMesh::Range& r = gm->subMeshes[static_cast<size_t>(b.key.subMesh)];
    glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(r.offset),
                            b.count);
    ++m_Stats.drawCalls;
    m_Stats.shadowCasters += b.count;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Finished here, while nothing else waits: a software rasteriser would otherwise stop
  // half-way through the camera's pass, at the first draw that reads the map, and wait for
  // the map and everything drawn before that draw (measured: 5 ms more a frame at 1280x720).
  glFinish();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
  glBindTexture(GL_TEXTURE_2D, m_ShadowMap.texture());
  glActiveTexture(GL_TEXTURE0);
}

void GlesRenderer::DrawOutline(const Batch& b) {
  const Key& k = b.key;
  GlProgram& p = m_Shaders.Get(GlProgramKind::Outline);
  UseProgram(p);
  // Inside out: the faces turned away from the camera, pushed out, show round the silhouette.
  NoteFirstDraw(OutlineState());
  SetState(false, false, true, true, k.mirrored);
  glCullFace(GL_FRONT);
  const Color ink = k.material->HasProperty(kOutlineColorId) ? k.material->GetColor(kOutlineColorId) : kInk;
  glUniform4f(p.color, ink.r, ink.g, ink.b, 1.0f);
  glUniform4f(p.texST, 1, 1, 0, 0);
  glUniform1f(p.blink, 0.0f);
  glUniform1f(p.noFog, 0.0f);
  glUniform1f(p.outlineWidth, k.material->GetFloat(kOutlineId) * m_ScreenSize.y / kOutlineReferenceHeight);
  glBindVertexArray(k.mesh->vao);
  BindInstances(b);
  const GlMesh::Range& r = k.mesh->subMeshes[static_cast<size_t>(k.subMesh)];
  glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(r.offset), b.count);
  glCullFace(GL_BACK);
  ++m_Stats.drawCalls;
  m_Stats.triangles += r.count / 3 * b.count;
}

// ---- sky ----

void GlesRenderer::DrawSky(const Material& sky, const Matrix4x4& viewProj, const Vector3& camPos) {
  const Texture2D* tex = sky.mainTexture().get();
  GlProgram& p = m_Shaders.Get(tex ? GlProgramKind::Sky : GlProgramKind::SkyPlain);
  // Binds directly because the sky needs its own set of uniforms, not the ones UseProgram()
  // uploads. m_BoundProgram is still updated, so the next batch knows to switch back.
  glUseProgram(p.id);
  m_BoundProgram = p.id;
  SetState(false, false, false, false, false);
  const Matrix4x4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(camPos));
  glUniform1f(p.skyRotation, sky.GetFloat(kRotationId));
  // A sky without a tint uses the material's colour, and one without an exposure uses 1, which
  // leaves the colour as it is.
  const Color tint = sky.HasProperty(kTintId) ? sky.GetColor(kTintId) : sky.color();
  glUniform4f(p.skyTint, tint.r, tint.g, tint.b, tint.a);
  glUniform1f(p.skyExposure, sky.HasProperty(kExposureId) ? sky.GetFloat(kExposureId) : 1.0f);
  glUniform1f(p.skyHasTex, tex ? 1.0f : 0.0f);
  glUniform3fv(p.fogColor, 1, glm::value_ptr(m_FogColor));
  glUniform4fv(p.fogParams, 1, glm::value_ptr(m_FogParams));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_Cache.Texture(tex));
  // The vertex stage computes its corners from gl_VertexID, so no attribute arrays are needed.
  glBindVertexArray(m_Dynamic.emptyVao());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++m_Stats.drawCalls;
}

// ---- particles ----

void GlesRenderer::BuildParticles(RenderSystem& rs, Camera& cam) {
  // m_ParticleOrder and m_ParticleRanges run in parallel: one range is added per system, even an
  // empty one, because DrawParticles() matches them by index.
  m_ParticleOrder.clear();
  m_ParticleRanges.clear();
  for (const ParticleSystem* ps : rs.particleSystems()) {
    if (ps->particleCount() == 0 || !cam.Draws(ps->gameObject()->layer())) continue;
    m_ParticleOrder.push_back(ps);
  }
  // Back to front by the systems' positions.
  const Vector3 camPos = m_CamPos;
  const Vector3 fwd = cam.transform()->forward();
  // Sorts whole systems by depth along the view direction. Particles inside a system keep their
  // own order.
  std::sort(m_ParticleOrder.begin(), m_ParticleOrder.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
    return glm::dot(a->transform()->position() - camPos, fwd) > glm::dot(b->transform()->position() - camPos, fwd);
  });
  for (const ParticleSystem* ps : m_ParticleOrder) {
    const int first = m_Dynamic.quadCount();
    for (const Particle& pt : ps->particles()) {
      const Vector3 c = ps->WorldPosition(pt);
      const float half = ps->ParticleSize(pt) * 0.5f;
      if (half <= 0) continue;
      const Color col = ps->ParticleColor(pt);
      Vector3 right = m_CamRight * half, up = m_CamUp * half;
      if (pt.rotation != 0) {
        const float a = pt.rotation * math::kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
        // Turns the two half-size axes within the screen plane: at 90 degrees right becomes up and
        // up becomes minus right, a counter-clockwise turn on screen.
        const Vector3 r2 = right * ca + up * sa, u2 = up * ca - right * sa;
        right = r2;
        up = u2;
      }
      m_Dynamic.AddQuad({c - right - up, {0, 0}, col}, {c - right + up, {0, 1}, col},
                        {c + right + up, {1, 1}, col}, {c + right - up, {1, 0}, col});
    }
    m_ParticleRanges.push_back({first, m_Dynamic.quadCount() - first});
  }
}

void GlesRenderer::DrawParticles() {
  for (size_t i = 0; i < m_ParticleOrder.size(); ++i) {
    const ParticleSystem* ps = m_ParticleOrder[i];
    const auto [first, count] = m_ParticleRanges[i];
    if (count == 0) continue;
    const Material* mat = ps->material ? ps->material.get() : m_DefaultParticles.get();
    GlProgram& p = m_Shaders.Get(GlProgramKind::Particles);
    UseProgram(p);
    // The default material is additive and has the soft dot.
    const GLuint tex = m_Cache.Texture(mat->mainTexture().get());
    const DrawState st = StateOf(GlProgramKind::Particles, *mat, true, tex);
    NoteFirstDraw(st);
    SetState(st.blend, st.additive, st.depthWrite, st.cull, false);
    ApplyMaterial(p, mat, tex);
    m_Stats.drawCalls += m_Dynamic.DrawQuads(first, count);
  }
}

// ---- lines ----

void GlesRenderer::BuildLine(const LineRenderer& line, const Vector3& camPos, Visible& v) {
  const int n = line.positionCount();
  // A loop has one more segment, which joins the last point to the first through the modulo below.
  const int segments = line.loop ? n : n - 1;
  v.firstQuad = m_Dynamic.quadCount();
  const float denom = static_cast<float>(std::max(1, n - 1));
  for (int i = 0; i < segments; ++i) {
    const int j = (i + 1) % n;
    const Vector3 a = line.WorldPosition(i), b = line.WorldPosition(j);
    // On the closing segment the end counts as the last point, not the first: with 4 points, i 3
    // and j 0 both give 1, so the segment keeps the end width and colour instead of fading back to
    // the start.
    const float ta = static_cast<float>(i) / denom, tb = static_cast<float>(j == 0 ? n - 1 : j) / denom;
    const float wa = line.startWidth + (line.endWidth - line.startWidth) * ta;
    const float wb = line.startWidth + (line.endWidth - line.startWidth) * tb;
    const Color ca = Color::LerpUnclamped(line.startColor, line.endColor, ta);
    const Color cb = Color::LerpUnclamped(line.startColor, line.endColor, tb);
    const Vector3 dir = b - a;
    // Perpendicular to both the segment and the line of sight to its middle, so the ribbon turns
    // its flat side to the camera.
    Vector3 side = glm::cross(dir, (a + b) * 0.5f - camPos);
    const float len = glm::length(side);
    // Too short when the points coincide or the segment points straight at the camera; skipping it
    // avoids dividing by zero.
    if (len < 1e-6f) continue;
    side /= len;
    const Vector3 sa = side * (wa * 0.5f), sb = side * (wb * 0.5f);
    m_Dynamic.AddQuad({a - sa, {ta, 0}, ca}, {a + sa, {ta, 1}, ca}, {b + sb, {tb, 1}, cb}, {b - sb, {tb, 0}, cb});
  }
  // Counted from what was added, since skipped segments leave fewer quads than segments.
  v.quadCount = m_Dynamic.quadCount() - v.firstQuad;
}

// ---- GL state ----

void GlesRenderer::UseProgram(GlProgram& p) {
  if (m_BoundProgram != p.id) {
    glUseProgram(p.id);
    m_BoundProgram = p.id;
  }
  if (p.globalsStamp == m_PassStamp) return;
  p.globalsStamp = m_PassStamp;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(m_ViewProj));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(m_CamPos));
  glUniform4fv(p.curvature, 1, glm::value_ptr(m_Curvature));
  glUniform4fv(p.fogParams, 1, glm::value_ptr(m_FogParams));
  glUniform3fv(p.fogColor, 1, glm::value_ptr(m_FogColor));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(m_LightDir));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(m_LightColor));
  glUniform3fv(p.ambient, 1, glm::value_ptr(m_Ambient));
  glUniform3fv(p.ambientSky, 1, glm::value_ptr(m_AmbientSky));
  glUniform3fv(p.ambientGround, 1, glm::value_ptr(m_AmbientGround));
  if (p.pointCount >= 0) {
    glUniform1i(p.pointCount, m_PointCount);
    glUniform4fv(p.pointPos, kMaxPointLights, glm::value_ptr(m_PointPos[0]));
    glUniform3fv(p.pointColor, kMaxPointLights, glm::value_ptr(m_PointColor[0]));
  }
  if (p.shadowViewProj >= 0) {
    glUniformMatrix4fv(p.shadowViewProj, 1, GL_FALSE, glm::value_ptr(m_ShadowMap.lookup()));
    // Off the surface by three texels along its normal.
    glUniform1f(p.shadowBias, 3.0f * m_ShadowMap.texelWorld());
    glUniform4f(p.shadowParams, 0, m_ShadowStrength, 0, 0);
  }
  if (p.screenSize >= 0) glUniform2fv(p.screenSize, 1, glm::value_ptr(m_ScreenSize));
}

void GlesRenderer::ApplyMaterial(GlProgram& p, const Material* m, GLuint texture) {
  const Color c = m->color();
  glUniform4f(p.color, c.r, c.g, c.b, c.a);
  glUniform4f(p.texST, m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x,
              m->mainTextureOffset.y);
  float blink = kBlinkStrength * std::clamp(m->GetFloat(kBlinkId), 0.0f, 1.0f) * m_BlinkGlobal;
  glUniform1f(p.blink, blink);
  glUniform1f(p.noFog, m->GetFloat(kNoFogId) > 0.5f ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : m_Cache.whiteTexture());
}

void GlesRenderer::SetState(bool blend, bool additive, bool depthWrite, bool cull, bool mirrored) {
  if (m_Blend != static_cast<int>(blend)) {
    blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    m_Blend = blend;
  }
  // The blend function matters only while blending, so an opaque draw leaves it and m_Additive
  // alone. The normal mode treats alpha separately to keep the target opaque: half-transparent
  // over alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  if (blend && m_Additive != static_cast<int>(additive)) {
    if (additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_Additive = additive;
  }
  if (m_DepthWrite != static_cast<int>(depthWrite)) {
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    m_DepthWrite = depthWrite;
  }
  if (m_CullFace != static_cast<int>(cull)) {
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    m_CullFace = cull;
  }
  if (m_Mirrored != static_cast<int>(mirrored)) {
    // A mirrored transform flips the winding on screen.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    m_Mirrored = mirrored;
  }
}

}  // namespace engine
