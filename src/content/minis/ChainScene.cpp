#include "content/minis/ChainScene.h"

#include <cmath>

#include "content/minis/ChainLeash.h"
#include "content/minis/KeyLook.h"
#include "content/minis/MiniSceneUi.h"
#include "content/minis/MinisContent.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "minis/FPSDisplay.h"
#include "minis/MouseLookSimple.h"
#include "minis/tilesmanager.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

using namespace engine;
using SB = ShapeBuilder;

namespace {

constexpr float kLength = ChainScene::kPieceLength;

// A bridge piece from its origin to (dx, dy, kLength): the attach point at the far end
// first (End/Attach), then the deck, its rails and a pillar at each end.
GameObject* Piece(const char* key, float dx, float dy, Color deck) {
  GameObject* t = GameObject::CreateTemplate(key);
  t->setTag(ChainScene::kTileTag);
  const Vector3 end(dx, dy, kLength);
  GameObject* endObj = SB::Pivot(t->transform(), "End", end);
  SB::Pivot(endObj->transform(), "Attach", {0, 0, 0});
  // The sloped length, longer than kLength. For the rising piece (14, 7, 80) it is about 81.5,
  // with a yaw of about 9.9 degrees and a pitch of about -4.9.
  const float run = glm::length(end);
  const float yaw = std::atan2(dx, kLength) * math::kRad2Deg;
  const float pitch = -std::asin(dy / run) * math::kRad2Deg;
  // The span's origin is the midpoint of the slope, so parts centred on it reach equally toward
  // both ends.
  GameObject* span = SB::Pivot(t->transform(), "Span", end * 0.5f);
  span->transform()->setLocalEulerAngles({pitch, yaw, 0});
  // The extra 0.6 carries the deck 0.3 past each end, which covers the joint where two slopes
  // meet.
  SB::Part(span->transform(), "Deck", PrimitiveMeshes::Cube(), SB::Lit(deck), {0, -0.4f, 0}, {7, 0.8f, run + 0.6f});
  for (float side : {-1.0f, 1.0f})
    SB::Part(span->transform(), "Rail", PrimitiveMeshes::Cube(), SB::Lit({0.90f, 0.88f, 0.80f}), {side * 3.3f, 0.6f, 0},
             {0.25f, 0.25f, run});
  // A child of the piece and not of the tilted span, so it stays upright whatever the slope.
  SB::Part(t->transform(), "Pillar", PrimitiveMeshes::Cylinder(), SB::Lit({0.70f, 0.66f, 0.60f}), {0, -75.8f, 0},
           {2.2f, 150, 2.2f});
  return t;
}

// The two sloped pieces differ in sideways and vertical shift but share the same advance along z.
GameObject* Rising(const char* key) { return Piece(key, 14, 7, {0.85f, 0.45f, 0.25f}); }
GameObject* Falling(const char* key) { return Piece(key, -14, -5, {0.30f, 0.55f, 0.80f}); }
GameObject* Landing(const char* key) { return Piece(key, 0, 0, {0.55f, 0.55f, 0.58f}); }

}  // namespace

void ChainScene::Build() {
  RenderSettings::setFog(true);
  RenderSettings::setFogMode(FogMode::Linear);
  RenderSettings::setFogColor({0.78f, 0.85f, 0.95f, 1});
  RenderSettings::setFogStartDistance(120);
  RenderSettings::setFogEndDistance(520);
  RenderSettings::setAmbientLight({0.5f, 0.52f, 0.6f});
  MaterialPtr sky = Material::Create(ShaderKind::Sky, "BridgeSky");
  sky->SetColor("_Tint", {0.50f, 0.70f, 0.95f, 1});
  RenderSettings::setSkybox(sky);

  // The sea far below, where the pillars stand.
  SB::Part(GameObject::Create("Sea")->transform(), "Water", PrimitiveMeshes::Quad(), SB::Lit({0.16f, 0.32f, 0.52f}),
           {0, -70, 600}, {4000, 1, 4000});

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setEulerAngles({40, -30, 0});
  sun->AddComponent<Light>()->intensity = 1.1f;

  // The landing the chain starts from: a copy in the scene, so the chain's first piece is
  // the scene's own.
  GameObject* first = Instantiate(MinisContent::Template("Minis.BridgeLanding", Landing));
  tilesmanager* chain = GameObject::Create("Chain")->AddComponent<tilesmanager>();
  chain->tilesprefabs = {Handle<GameObject>(MinisContent::Template("Minis.BridgeRising", Rising)),
                         Handle<GameObject>(MinisContent::Template("Minis.BridgeFalling", Falling))};
  chain->currenttiles = first;

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->farClipPlane = 900;
  cam->transform()->setPosition({0, 3, 6});
  MouseLookSimple* look = cam->AddComponent<MouseLookSimple>();
  look->lockPointer = true;
  cam->AddComponent<KeyLook>()->look = look;
  cam->AddComponent<FPSDisplay>();

  MiniSceneUi::Parts ui = MiniSceneUi::Build(
      "Click to look with the mouse (Esc lets go), a finger or the arrows; hold a key to fly.", 64);
  ChainLeash* leash = cam->AddComponent<ChainLeash>();
  leash->tileTag = kTileTag;
  leash->status = ui.status;
}
