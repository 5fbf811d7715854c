// The rendering model: camera projections and conversions, culling by layer and draw order,
// texture pixels and upload versions, sprites, mesh normals and bounds, particles, shader
// globals, materials and fog.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct RenderFixture : ::testing::Test {
  Engine e;
  int oldW = Screen::width(), oldH = Screen::height();
  RenderFixture() { Screen::SetSize(800, 600); }
  ~RenderFixture() override { Screen::SetSize(oldW, oldH); }

  Camera* MakeCamera(const Vector3& pos, const Vector3& euler, bool ortho = false) {
    auto* go = GameObject::Create("cam");
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles(euler);
    auto* c = go->AddComponent<Camera>();
    c->orthographic = ortho;
    return c;
  }
  MeshRenderer* MakeQuad(const char* name, const Vector3& pos, int layer, MaterialPtr mat) {
    static MeshPtr quad = [] {
      auto m = Mesh::Create("quad");
      const Vector3 v[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
      const uint32_t t[] = {0, 1, 2, 0, 2, 3};
      m->setVertices(v);
      m->setTriangles(std::span<const uint32_t>(t));
      m->RecalculateBounds();
      return m;
    }();
    auto* go = GameObject::Create(name);
    go->setLayer(layer);
    go->transform()->setPosition(pos);
    go->AddComponent<MeshFilter>(quad);
    auto* r = go->AddComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(mat));
    return r;
  }
};

}  // namespace

// ---- camera ----

TEST_F(RenderFixture, PerspectiveCameraConvertsBothWaysWithTheGamesAxes) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->fieldOfView = 60;
  EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);

  // Straight ahead is the screen centre; +x is to the right and +y up on screen; the top of
  // the frustum at depth 10 is the top edge.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {400, 300, 10}, 1e-3f, "centre");
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 400.0f);
  const float top = 10 * std::tan(30 * math::kDeg2Rad);
  ExpectNear(cam->WorldToScreenPoint({0, top, 10}), {400, 600, 10}, 1e-2f, "top edge");
  ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 10}), {top * 800.0f / 600.0f, 0, 10}, 1e-4f, "right edge");

  // A turned, moved camera: world -> screen -> world returns the point, for a table of points.
  Camera* turned = MakeCamera({3, 2, -10}, {15, -30, 0});
  turned->fieldOfView = 50;
  const Vector3 points[] = {{0, 0, 0}, {3, 2, 5}, {-4, 1, 2}, {10, -3, 20}};
  for (const Vector3& p : points) {
    const Vector3 s = turned->WorldToScreenPoint(p);
    ExpectNear(turned->ScreenToWorldPoint(s), p, 1e-3f, "round trip");
    // The matrices the backend uses agree with the conversions.
    const Vector4 clip = turned->projectionMatrix() * turned->worldToCameraMatrix() * Vector4(p, 1);
    EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 800, s.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 600, s.y, 1e-2f);
    EXPECT_NEAR(clip.w, s.z, 1e-3f);  // w is the view depth
    // The ray through the screen point starts on the near plane and passes through p.
    const Ray ray = turned->ScreenPointToRay(Vector3(s.x, s.y, 0));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(ray.origin - turned->transform()->position(), turned->transform()->forward()),
                turned->nearClipPlane, 1e-4f);
    const float along = glm::dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 1e-3f, "ray");
  }
  // Near and far planes map to clip depth -1 and 1.
  const Matrix4x4 pv = cam->projectionMatrix() * cam->worldToCameraMatrix();
  const Vector4 n = pv * Vector4(0, 0, cam->nearClipPlane, 1), f = pv * Vector4(0, 0, cam->farClipPlane, 1);
  EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
  EXPECT_NEAR(f.z / f.w, 1.0f, 1e-3f);
}

TEST_F(RenderFixture, OrthographicCameraRaysAreParallel) {
  Camera* cam = MakeCamera({2, 1, -10}, {0, 0, 0}, true);
  cam->orthographicSize = 5;
  ExpectNear(cam->ScreenToWorldPoint({400, 300, 10}), {2, 1, 0}, 1e-4f, "centre");
  ExpectNear(cam->ScreenToWorldPoint({800, 600, 10}), {2 + 5 * 800.0f / 600.0f, 6, 0}, 1e-4f, "corner");
  const Vector3 s = cam->WorldToScreenPoint({3, -1, 4});
  ExpectNear(cam->ScreenToWorldPoint(s), {3, -1, 4}, 1e-4f, "round trip");
  EXPECT_NEAR(s.z, 14, 1e-4f);

  const Ray a = cam->ScreenPointToRay(Vector2(100, 100));
  const Ray b = cam->ScreenPointToRay(Vector2(700, 500));
  ExpectNear(a.direction, {0, 0, 1}, 1e-6f, "forward");
  ExpectNear(b.direction, {0, 0, 1}, 1e-6f, "forward");
  EXPECT_NEAR(a.origin.z, -10 + cam->nearClipPlane, 1e-5f);
  EXPECT_LT(a.origin.x, b.origin.x);
  ExpectNear(cam->ScreenToWorldPoint({100, 100, 5}), a.GetPoint(5 - cam->nearClipPlane), 1e-4f, "on ray");
}

TEST_F(RenderFixture, MainCameraIsTheFirstLiveOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
  a->gameObject()->setTag("MainCamera");
  b->gameObject()->setTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  a->setEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  a->setEnabled(true);
  EXPECT_EQ(Camera::main(), a);
  EXPECT_EQ(Camera::allCamerasCount(), 2);  // untagged and a
  (void)untagged;
}

// ---- culling and draw order ----

TEST_F(RenderFixture, CullingMaskSelectsLayersAndDrawOrderFollowsQueues) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  auto opaque = Material::Create(ShaderKind::Lit, "opaque");
  auto glass = Material::Create(ShaderKind::Unlit, "glass");
  glass->renderQueue = 3000;
  MeshRenderer* farOpaque = MakeQuad("farOpaque", {0, 0, 20}, 0, opaque);
  MeshRenderer* nearOpaque = MakeQuad("nearOpaque", {0, 0, 5}, 0, opaque);
  MeshRenderer* farGlass = MakeQuad("farGlass", {0, 0, 15}, 0, glass);
  MeshRenderer* nearGlass = MakeQuad("nearGlass", {0, 0, 2}, 0, glass);
  MeshRenderer* ui = MakeQuad("ui", {0, 0, 1}, 5, opaque);

  std::vector<DrawItem> list;
  cam->cullingMask = ~(1u << 5);
  RenderSystem::Get().BuildDrawList(*cam, list);
  std::vector<Renderer*> order;
  for (const auto& d : list) order.push_back(d.renderer);
  // Opaque front to back, then transparent back to front; layer 5 is culled.
  EXPECT_EQ(order, (std::vector<Renderer*>{nearOpaque, farOpaque, farGlass, nearGlass}));

  cam->cullingMask = 1u << 5;
  RenderSystem::Get().BuildDrawList(*cam, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].renderer, ui);
  EXPECT_TRUE(ui->IsInCullingMask(1u << 5));
  EXPECT_FALSE(ui->IsInCullingMask(~(1u << 5)));

  // A disabled renderer or an inactive object is not drawn; moving to a layer re-culls.
  cam->cullingMask = 0xFFFFFFFFu;
  nearOpaque->setEnabled(false);
  farOpaque->gameObject()->SetActive(false);
  ui->gameObject()->setLayer(31);
  RenderSystem::Get().BuildDrawList(*cam, list);
  EXPECT_EQ(list.size(), 3u);
  cam->cullingMask = ~(1u << 31);
  RenderSystem::Get().BuildDrawList(*cam, list);
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(RenderFixture, SpritesSortByOrderThenDistance) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
  auto tex = Texture2D::Create(4, 4);
  auto sprite = Sprite::Create(tex, Rect(0, 0, 4, 4));
  auto make = [&](const char* name, float z, int order) {
    auto* go = GameObject::Create(name);
    go->transform()->setPosition({0, 0, z});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    return r;
  };
  auto* back = make("back", 0, 0);
  auto* front = make("front", 5, 2);  // farther away but drawn last by its order
  auto* middle = make("middle", -1, 1);
  std::vector<DrawItem> list;
  RenderSystem::Get().BuildDrawList(*cam, list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].renderer, back);
  EXPECT_EQ(list[1].renderer, middle);
  EXPECT_EQ(list[2].renderer, front);
}

// ---- textures and sprites ----

TEST(RenderTexture, PixelsReadBackWhatWasWrittenAndApplyBumpsTheVersion) {
  Engine e;
  Texture2D t(4, 3);
  EXPECT_EQ(t.GetPixel(2, 1), Color::white());
  const uint32_t v0 = t.version();
  t.SetPixel(1, 2, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(t.version(), v0);  // written on the CPU copy only
  EXPECT_EQ(t.GetPixel32(1, 2), Color32(255, 0, 0, 128));
  t.Apply();
  EXPECT_GT(t.version(), v0);

  // Rows run from the bottom: index = x + width * y.
  std::vector<Color> px = t.GetPixels();
  ASSERT_EQ(px.size(), 12u);
  EXPECT_EQ(Color32(px[1 + 4 * 2]), Color32(255, 0, 0, 128));

  // A block write is clipped to the image; out-of-range single writes are ignored.
  std::vector<Color> block(4, Color::clear());
  t.SetPixels(3, 2, 2, 2, block);
  EXPECT_EQ(t.GetPixel(3, 2), Color::clear());
  t.SetPixel(-1, 0, Color::black());
  t.SetPixel(4, 0, Color::black());
  EXPECT_EQ(t.GetPixel(0, 0), Color::white());

  // Reads outside the image follow the wrap mode.
  t.SetPixel(0, 0, Color::black());
  t.wrapMode = TextureWrapMode::Repeat;
  EXPECT_EQ(t.GetPixel(4, 3), Color::black());
  t.wrapMode = TextureWrapMode::Clamp;
  EXPECT_EQ(t.GetPixel(-5, -5), Color::black());
  t.wrapMode = TextureWrapMode::Mirror;
  EXPECT_EQ(t.GetPixel(-1, -1), Color::black());

  // A whole-image write of the wrong size is refused with an error.
  Debug::ClearLines();
  t.SetPixels(std::vector<Color>(5, Color::black()));
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "SetPixels"));
  EXPECT_EQ(t.GetPixel(2, 1), Color::white());
  std::vector<Color> all(12, Color::green());
  t.SetPixels(all);
  EXPECT_EQ(t.GetPixels(), all);
}

TEST(RenderTexture, AnUploaderIsToldTheBoxWrittenSinceItsCopy) {
  Engine e;
  using R = Texture2D::Region;
  const R whole{0, 0, 8, 6};
  struct Case {
    const char* name;
    void (*write)(Texture2D&);
    R sent;
  };
  const Case cases[] = {
      {"nothing written: nothing to send", [](Texture2D&) {}, R{}},
      {"one pixel", [](Texture2D& t) { t.SetPixel(3, 2, Color::red()); }, R{3, 2, 1, 1}},
      {"two pixels: the box around both",
       [](Texture2D& t) {
         t.SetPixel32(1, 4, Color32(0, 0, 0, 0));
         t.SetPixel(6, 1, Color::red());
       },
       R{1, 1, 6, 4}},
      {"writes outside the image change nothing", [](Texture2D& t) { t.SetPixel(8, 0, Color::red()); }, R{}},
      {"a block clipped to the image",
       [](Texture2D& t) { t.SetPixels(6, -1, 3, 3, std::vector<Color>(9, Color::clear())); }, R{6, 0, 2, 2}},
      {"a block wholly outside", [](Texture2D& t) { t.SetPixels(9, 9, 2, 2, std::vector<Color>(4, Color::clear())); },
       R{}},
      {"a fill", [](Texture2D& t) { t.Fill(Color::blue()); }, whole},
      {"the writable raw pixels", [](Texture2D& t) { t.rawData()[0] = Color32(1, 2, 3, 4); }, whole},
      {"a new size", [](Texture2D& t) { t.Reinitialize(8, 6); }, whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D t(8, 6);
    EXPECT_EQ(t.ChangedSince(0), whole) << "an uploader with no copy gets everything";
    t.MarkUploaded();
    const uint32_t uploaded = t.version();
    c.write(t);
    t.Apply();
    EXPECT_EQ(t.ChangedSince(uploaded), c.sent);
    // A second uploader whose copy predates the last upload gets the whole image; once the
    // box is taken it starts empty again.
    EXPECT_EQ(t.ChangedSince(uploaded - 1), whole);
    t.MarkUploaded();
    EXPECT_EQ(t.ChangedSince(t.version()), R{});
    EXPECT_EQ(t.ChangedSince(uploaded), whole);
  }
}

TEST(RenderTexture, SpriteRectPivotAndBounds) {
  Engine e;
  auto tex = Texture2D::Create(200, 100);
  auto s = Sprite::Create(tex, Rect(0, 0, 200, 100), {0.5f, 0.5f}, 100);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->texture(), tex);
  ExpectNear(s->bounds().size(), {2, 1, 0}, 1e-6f);
  ExpectNear(s->bounds().center, {0, 0, 0}, 1e-6f);
  EXPECT_EQ(s->pivot(), Vector2(100, 50));

  // A pivot at the lower-left corner puts the box up and right of the origin; the uv rect
  // follows the pixel rect.
  auto corner = Sprite::Create(tex, Rect(100, 50, 100, 50), {0, 0}, 50);
  ExpectNear(corner->bounds().center, {1, 0.5f, 0}, 1e-6f);
  EXPECT_EQ(corner->uvMin(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(corner->uvMax(), Vector2(1, 1));

  // A rect reaching outside is clipped; no texture is an error and no sprite.
  auto clipped = Sprite::Create(tex, Rect(150, 0, 100, 100));
  EXPECT_EQ(clipped->rect(), Rect(150, 0, 50, 100));
  EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1)), nullptr);
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Sprite::Create needs a texture"));
}

// ---- meshes ----

TEST(RenderMesh, NormalsAndBoundsAreRecalculated) {
  Engine e;
  auto m = Mesh::Create();
  // A quad facing the camera (-z), wound clockwise as seen from there, and a lone triangle
  // facing up.
  const Vector3 v[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {5, -2, 3}, {5, -2, 4}, {6, -2, 3}};
  const uint32_t t[] = {0, 1, 2, 0, 2, 3, 4, 5, 6};
  const uint32_t v0 = m->version();
  m->setVertices(v);
  m->setTriangles(std::span<const uint32_t>(t));
  EXPECT_GT(m->version(), v0);
  m->RecalculateNormals();
  ASSERT_EQ(m->normals().size(), 7u);
  for (int i = 0; i < 4; ++i) ExpectNear(m->normals()[static_cast<size_t>(i)], {0, 0, -1}, 1e-6f, "quad");
  ExpectNear(m->normals()[4], {0, 1, 0}, 1e-6f, "up");
  m->RecalculateBounds();
  ExpectNear(m->bounds().min(), {0, -2, 0}, 1e-6f);
  ExpectNear(m->bounds().max(), {6, 1, 4}, 1e-6f);

  // Bad index lists are refused and the mesh keeps its triangles.
  Debug::ClearLines();
  const uint32_t bad[] = {0, 1, 99};
  const uint32_t notTriples[] = {0, 1};
  m->setTriangles(std::span<const uint32_t>(bad));
  m->setTriangles(std::span<const uint32_t>(notTriples));
  EXPECT_EQ(m->triangles(), std::vector<uint32_t>(std::begin(t), std::end(t)));
  EXPECT_EQ(Debug::Count(LogLevel::Error), 2);

  // Sub-meshes keep their own lists; triangles() joins them in order.
  m->setSubMeshCount(2);
  const uint32_t second[] = {4, 6, 5};
  m->SetTriangles(second, 1);
  EXPECT_EQ(m->indexCount(), 12);
  EXPECT_EQ(m->GetTriangles(1), std::vector<uint32_t>(std::begin(second), std::end(second)));
  EXPECT_EQ(m->triangles().back(), 5u);

  // The renderer's world bounds follow its transform.
  auto* go = GameObject::Create("mesh");
  go->transform()->setPosition({10, 0, 0});
  go->transform()->setLocalScale({2, 2, 2});
  go->AddComponent<MeshFilter>(m);
  auto* r = go->AddComponent<MeshRenderer>();
  ExpectNear(r->bounds().min(), {10, -4, 0}, 1e-5f);
  ExpectNear(r->bounds().max(), {22, 2, 8}, 1e-5f);

  // Cleared: no vertex or triangle, one empty sub-mesh, a zero box, and a new version.
  const uint32_t before = m->version();
  m->Clear();
  EXPECT_TRUE(m->vertices().empty());
  EXPECT_TRUE(m->normals().empty());
  EXPECT_EQ(m->subMeshCount(), 1);
  EXPECT_EQ(m->indexCount(), 0);
  EXPECT_EQ(m->bounds().center, Vector3(0));
  EXPECT_EQ(m->bounds().extents, Vector3(0));
  EXPECT_GT(m->version(), before);
}

// ---- particles ----

TEST(RenderParticles, EmitForTheDurationThenStop) {
  Engine e;
  auto* go = GameObject::Create("fx");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = 1.0f;
  ps->main.loop = false;
  ps->main.startLifetime = 0.45f;
  ps->main.startSpeed = 2.0f;
  ps->emission.rateOverTime = 60;
  ps->emission.bursts.push_back({0.0f, 10});
  ps->shape.shapeType = ParticleSystemShapeType::Point;
  EXPECT_TRUE(ps->isStopped());
  go->SetActive(true);  // playOnAwake
  EXPECT_TRUE(ps->isPlaying());

  const float dt = 1.0f / 30;
  for (int i = 0; i < 15; ++i) e.Frame(dt);  // 0.5 s
  // The burst of the first frame has died; the 2 per frame of the last 0.45 s live.
  EXPECT_NEAR(ps->particleCount(), 28, 2);
  // Particles move along +z (point shape) at their start speed.
  for (const Particle& p : ps->particles()) EXPECT_NEAR(ps->WorldPosition(p).z, 2.0f * p.age, 1e-4f);

  for (int i = 0; i < 18; ++i) e.Frame(dt);  // 1.1 s: emission is over, the last still live
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  for (int i = 0; i < 15; ++i) e.Frame(dt);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());

  // A looping system keeps emitting; Stop lets the living finish, or clears them.
  ps->main.loop = true;
  ps->Play();
  for (int i = 0; i < 60; ++i) e.Frame(dt);
  EXPECT_TRUE(ps->isEmitting());
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  for (int i = 0; i < 20; ++i) e.Frame(dt);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  e.Frame(dt);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(RenderParticles, FrozenByTimeScaleAndIndependentOfTheGlobalRandom) {
  Engine e;
  auto* go = GameObject::Create("fx");
  auto* child = GameObject::Create("sparks", go->transform());
  auto* ps = go->AddComponent<ParticleSystem>();
  auto* sparks = child->AddComponent<ParticleSystem>();
  ps->main.randomSeed = 7;
  ps->main.startSpeed = ParticleValue(1.0f, 3.0f);
  ps->shape.shapeType = ParticleSystemShapeType::Sphere;
  ps->Stop();
  EXPECT_TRUE(sparks->isStopped());  // children follow
  ps->Play();
  EXPECT_TRUE(sparks->isPlaying());

  Random::InitState(42);
  const float expected = [] {
    Random::InitState(42);
    return Random::value();
  }();
  Random::InitState(42);
  for (int i = 0; i < 10; ++i) e.Frame(1.0f / 30);
  EXPECT_EQ(Random::value(), expected);  // effects never draw from the game's generator

  const int count = ps->particleCount();
  EXPECT_GT(count, 0);
  Time::setTimeScale(0.0f);
  const Vector3 before = ps->particles()[0].position;
  for (int i = 0; i < 10; ++i) e.Frame(1.0f / 30);
  EXPECT_EQ(ps->particleCount(), count);
  EXPECT_EQ(ps->particles()[0].position, before);
  Time::setTimeScale(1.0f);
}

// ---- shader values, materials, fog ----

TEST(RenderShader, GlobalValuesByNameAndIdBelongToTheEngine) {
  {
    Engine e;
    const int curvature = Shader::PropertyToID("_Curvature");
    EXPECT_EQ(Shader::PropertyToID("_Curvature"), curvature);
    EXPECT_NE(Shader::PropertyToID("_CurveStrength"), curvature);
    EXPECT_EQ(Shader::IdToName(curvature), "_Curvature");

    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_BlinkingValue"), 0.0f);  // never set
    Shader::SetGlobalFloat("_BlinkingValue", 0.75f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_BlinkingValue")), 0.75f);
    Shader::SetGlobalVector(curvature, Vector4(0, 0.0005f, 0, 0));
    EXPECT_EQ(Shader::GetGlobalVector("_Curvature"), Vector4(0, 0.0005f, 0, 0));
    Shader::SetGlobalColor("_Tint", Color::red());
    EXPECT_EQ(Shader::GetGlobalColor("_Tint"), Color::red());
    EXPECT_TRUE(Shader::HasGlobal(curvature));
  }
  Engine fresh;
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_BlinkingValue"), 0.0f);
  EXPECT_FALSE(Shader::HasGlobal(Shader::PropertyToID("_Curvature")));
}

TEST(RenderShader, MaterialValuesAndPerRendererInstances) {
  Engine e;
  auto sky = Material::Create(ShaderKind::Sky, "sky");
  EXPECT_EQ(sky->color(), Color::white());
  EXPECT_FALSE(sky->HasProperty("_Rotation"));
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 0.0f);
  sky->SetFloat("_Rotation", 90.0f);
  EXPECT_TRUE(sky->HasProperty("_Rotation"));
  EXPECT_FLOAT_EQ(sky->GetFloat(Shader::PropertyToID("_Rotation")), 90.0f);
  sky->SetColor("_Color", Color::blue());  // the same value as color()
  EXPECT_EQ(sky->color(), Color::blue());
  auto tex = Texture2D::Create(2, 2);
  sky->setMainTexture(tex);
  EXPECT_EQ(sky->GetTexture("_MainTex"), tex);
  EXPECT_EQ(sky->effectiveRenderQueue(), 1000);

  RenderSettings::setSkybox(sky);
  RenderSettings::skybox()->SetFloat("_Rotation", 45.0f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 45.0f);

  // material() gives the renderer its own copy; the shared one stays untouched.
  auto shared = Material::Create(ShaderKind::Lit, "ground");
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  a->setSharedMaterial(shared);
  b->setSharedMaterial(shared);
  a->material()->setColor(Color::red());
  EXPECT_EQ(a->material(), a->material());
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(a->material()->color(), Color::red());
}

TEST(RenderShader, FogSettingsAndFactor) {
  Engine e;
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::FogFactor(100), 1.0f);
  RenderSettings::setFog(true);
  RenderSettings::setFogMode(FogMode::Linear);
  RenderSettings::setFogStartDistance(10);
  RenderSettings::setFogEndDistance(30);
  struct Case { float d, f; } linear[] = {{0, 1}, {10, 1}, {20, 0.5f}, {30, 0}, {50, 0}};
  for (const auto& c : linear) EXPECT_NEAR(RenderSettings::FogFactor(c.d), c.f, 1e-6f) << c.d;
  RenderSettings::setFogMode(FogMode::Exponential);
  RenderSettings::setFogDensity(0.1f);
  EXPECT_NEAR(RenderSettings::FogFactor(10), std::exp(-1.0f), 1e-6f);
}

TEST(RenderLine, PositionsAndBounds) {
  Engine e;
  auto* line = GameObject::Create("path")->AddComponent<LineRenderer>();
  line->setPositionCount(3);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {1, 2, 0});
  line->SetPosition(2, {4, -1, 0});
  line->SetPosition(3, {9, 9, 9});  // out of range: logged, ignored
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "out of bounds"));
  line->setWidth(0.2f);
  EXPECT_EQ(line->positionCount(), 3);
  ExpectNear(line->bounds().min(), {-0.1f, -1.1f, -0.1f}, 1e-6f);
  ExpectNear(line->bounds().max(), {4.1f, 2.1f, 0.1f}, 1e-6f);
  line->setPositionCount(1);
  EXPECT_EQ(line->GetPosition(0), Vector3(0));
}
