// Sections: tile templates; the raft and the gull; the scene.

#include "content/minis/RiverScene.h"

#include <string>

#include "content/minis/KeySteer.h"
#include "content/minis/MiniArt.h"
#include "content/minis/MiniSceneUi.h"
#include "content/minis/MinisContent.h"
#include "content/minis/RiverStatus.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "minis/CameraController1.h"
#include "minis/camera.h"
#include "minis/colorlerp.h"
#include "minis/dragobject.h"
#include "minis/ground.h"
#include "minis/lerp.h"
#include "minis/move.h"
#include "minis/paddel.h"
#include "minis/playermove.h"
#include "minis/skyboxscript.h"
#include "minis/water.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "track/WorldCurver.h"

using namespace engine;
using SB = ShapeBuilder;

namespace {

constexpr float L = RiverScene::kTileLength;
constexpr float HW = RiverScene::kRiverHalfWidth;

// ---- tile templates ----

// Water: a surface from z = 0 to 30, with ripples and lily pads placed by kind.
GameObject* WaterTile(const char* key) {
  // The key's last character picks the variant: "Minis.Water2" gives kind 2. The key must be
  // non-empty and end in a single digit; one ending in 10 would read as kind 0.
  const int kind = key[std::string(key).size() - 1] - '0';
  GameObject* t = GameObject::CreateTemplate(key);
  // Surface, ripples and pads sit at y -0.15, -0.13 and -0.12, because flat pieces sharing one
  // plane would flicker where they overlap.
  SB::Part(t->transform(), "Surface", PrimitiveMeshes::Quad(), SB::Lit({0.20f, 0.45f, 0.70f}), {0, -0.15f, L * 0.5f},
           {HW * 2, 1, L});
  // The kind shifts the ripples by 1 along z and 0.4 across, so tiles of different kinds do not
  // look alike. The last ripple of kind 2 lies at 3 + 24 + 2 = 29, still inside the 30-unit tile.
  for (int i = 0; i < 5; ++i) {
    const float z = 3 + static_cast<float>(i) * 6 + static_cast<float>(kind);
    const float x = (i % 2 == 0 ? -1.5f : 1.8f) + 0.4f * static_cast<float>(kind);
    SB::Part(t->transform(), "Ripple", PrimitiveMeshes::Quad(), SB::Lit({0.45f, 0.68f, 0.88f}), {x, -0.13f, z},
             {1.8f, 1, 0.12f});
  }
  // Pads alternate between the two sides and move closer together as they multiply: kind 1 puts
  // two at z 5 and 16, kind 2 puts four at 5, 10.5, 16 and 21.5. Kind 0 stays open water.
  if (kind > 0)
    for (int i = 0; i < 2 * kind; ++i)
      SB::Part(t->transform(), "LilyPad", PrimitiveMeshes::Disc(), SB::Lit({0.25f, 0.60f, 0.25f}),
               {(i % 2 == 0 ? -3.2f : 3.1f), -0.12f, 5 + static_cast<float>(i) * 11.0f / kind}, {0.9f, 1, 0.9f});
  return t;
}

// `at` is the foot of the tree. Offsets and scales all grow with size, and the trunk's centre is
// raised by half its 1.2 height, so a larger tree still stands on the ground.
void Tree(Transform* parent, Vector3 at, float size) {
  SB::Part(parent, "Trunk", PrimitiveMeshes::Cylinder(), SB::Lit({0.45f, 0.30f, 0.18f}), at + Vector3(0, 0.6f * size, 0),
           Vector3(0.3f, 1.2f, 0.3f) * size);
  SB::Part(parent, "Crown", PrimitiveMeshes::Sphere(), SB::Lit({0.18f, 0.45f, 0.20f}), at + Vector3(0, 1.7f * size, 0),
           Vector3(1.5f) * size);
}

void House(Transform* parent, Vector3 at, Color wall) {
  SB::Part(parent, "Walls", PrimitiveMeshes::Cube(), SB::Lit(wall), at + Vector3(0, 1, 0), {3, 2, 3});
  // The roof is a cube turned 45 degrees about z, so one edge becomes the ridge and the lower part
  // sinks into the walls. Its diagonal, 2.3 x 1.41 or about 3.25, slightly exceeds the 3-unit
  // walls and leaves small eaves.
  SB::Part(parent, "Roof", PrimitiveMeshes::Cube(), SB::Lit({0.65f, 0.22f, 0.18f}), at + Vector3(0, 2.3f, 0),
           {2.3f, 2.3f, 3.1f}, {0, 0, 45});
}

// Banks: a meadow slab on each side (each tagged "ground" and tinted by the seasons), with
// trees or a house by kind.
GameObject* BankTile(const char* key) {
  const int kind = key[std::string(key).size() - 1] - '0';
  GameObject* t = GameObject::CreateTemplate(key);
  for (float side : {-1.0f, 1.0f}) {
    // Each slab is 16 wide and centred 8 beyond the water's edge, so it spans 4 to 20 units from
    // the middle. Its top is at y = 0, the height at which trees and houses are placed, just above
    // the water.
    GameObject* slab = SB::Part(t->transform(), side < 0 ? "LeftBank" : "RightBank", PrimitiveMeshes::Cube(),
                                SB::Lit({0.40f, 0.68f, 0.32f}), {side * (HW + 8), -0.5f, L * 0.5f}, {16, 1, L});
    slab->setTag(colorlerp::kGroundTag);
  }
  Transform* tr = t->transform();
  // Each x is measured outward from the river's edge and each z stays within the tile's 30 units,
  // so the scenery belongs wholly to its tile. The default case serves kind 2 and also catches
  // other digits.
  switch (kind) {
    case 0:
      Tree(tr, {-HW - 2.5f, 0, 6}, 1.0f);
      Tree(tr, {HW + 3.0f, 0, 20}, 1.3f);
      break;
    case 1:
      House(tr, {HW + 5, 0, 12}, {0.95f, 0.90f, 0.78f});
      Tree(tr, {-HW - 3, 0, 18}, 0.9f);
      Tree(tr, {-HW - 6, 0, 8}, 1.2f);
      break;
    default:
      House(tr, {-HW - 5, 0, 16}, {0.80f, 0.85f, 0.95f});
      Tree(tr, {HW + 2.5f, 0, 4}, 1.1f);
      Tree(tr, {HW + 6, 0, 24}, 1.4f);
      break;
  }
  return t;
}

// ---- the raft and the gull ----

GameObject* Raft() {
  GameObject* raft = GameObject::Create("Raft");
  raft->setTag("Player");
  for (int i = 0; i < 5; ++i)
    SB::Part(raft->transform(), "Log", PrimitiveMeshes::Cylinder(), SB::Lit({0.55f, 0.38f, 0.22f}),
             {-0.9f + 0.45f * static_cast<float>(i), 0.1f, 0}, {0.42f, 3.0f, 0.42f}, {90, 0, 0});
  SB::Part(raft->transform(), "Paddler", PrimitiveMeshes::Cylinder(), SB::Lit({0.95f, 0.55f, 0.15f}), {0, 0.75f, -0.4f},
           {0.5f, 1.0f, 0.5f});
  SB::Part(raft->transform(), "Head", PrimitiveMeshes::Sphere(), SB::Lit({0.98f, 0.85f, 0.70f}), {0, 1.5f, -0.4f},
           {0.45f, 0.45f, 0.45f});
  SB::Part(raft->transform(), "Paddle", PrimitiveMeshes::Cube(), SB::Lit({0.40f, 0.26f, 0.14f}), {0.5f, 0.8f, -0.2f},
           {0.08f, 0.08f, 1.8f}, {40, 0, 0});
  raft->AddComponent<BoxCollider>(Vector3(0, 0.1f, 0), Vector3(2.2f, 0.4f, 3.0f));
  Rigidbody* rb = raft->AddComponent<Rigidbody>();
  rb->setUseGravity(false);  // it floats
  rb->setDrag(RiverScene::kDrag);
  // Rotation and height are locked so that a bump cannot tip, turn or sink the raft; x stays free
  // for steering and z for the push.
  rb->setConstraints(kFreezeRotation | kFreezePositionY);
  raft->AddComponent<paddel>()->speed = RiverScene::kPush;
  dragobject* d = raft->AddComponent<dragobject>();
  d->speedModifier = 0.012f;
  d->minX = -(HW - 1);
  d->maxX = HW - 1;
  KeySteer* keys = raft->AddComponent<KeySteer>();
  keys->speed = 4;
  // The keys copy the drag's limits, -3 to 3, so both ways of steering stop at the same place. The
  // drag's bounds have to be set before this.
  keys->minX = d->minX;
  keys->maxX = d->maxX;
  raft->AddComponent<playermove>();
  return raft;
}

GameObject* Gull(GameObject* raft) {
  GameObject* gull = GameObject::Create("Gull");
  gull->transform()->setPosition({1.6f, 4.2f, 4.5f});
  SB::Part(gull->transform(), "Body", PrimitiveMeshes::Sphere(), SB::Lit({0.95f, 0.95f, 0.95f}), {0, 0, 0},
           {0.35f, 0.3f, 0.7f});
  for (float side : {-1.0f, 1.0f})
    SB::Part(gull->transform(), "Wing", PrimitiveMeshes::Cube(), SB::Lit({0.85f, 0.86f, 0.90f}), {side * 0.55f, 0.1f, 0},
             {0.9f, 0.05f, 0.35f}, {0, 0, side * -18});
  CameraController1* follow = gull->AddComponent<CameraController1>();
  follow->player = raft;
  gull->AddComponent<move>();
  return gull;
}

}  // namespace

// ---- the scene ----

void RiverScene::Build() {
  const Color horizon{0.80f, 0.86f, 0.92f, 1};
  RenderSettings::setFog(true);
  RenderSettings::setFogMode(FogMode::Linear);
  RenderSettings::setFogColor(horizon);
  // Fog is complete at 135, well inside the camera's far plane at 220, so distant tiles fade into
  // the horizon colour before they could be cut off.
  RenderSettings::setFogStartDistance(45);
  RenderSettings::setFogEndDistance(135);
  RenderSettings::setAmbientLight({0.45f, 0.48f, 0.55f});
  MaterialPtr sky = Material::Create(ShaderKind::Sky, "RiverSky");
  sky->setMainTexture(MiniArt::SkyPanorama(512, 256));
  sky->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  RenderSettings::setSkybox(sky);
  GameObject::Create("SkyTurn")->AddComponent<skyboxscript>()->srota = 4;

  // The sun rises from low on the left to high over the river in ten seconds.
  GameObject* dawn = GameObject::Create("Dawn");
  dawn->transform()->setEulerAngles({6, -60, 0});
  GameObject* noon = GameObject::Create("Noon");
  noon->transform()->setEulerAngles({55, -25, 0});
  GameObject* sun = GameObject::Create("Sun");
  // lerp is given two Transforms, so Dawn and Noon are empty objects that only hold the end
  // rotations. The sun takes dawn's at once, so it does not start from another angle before lerp
  // first runs.
  sun->transform()->setRotation(dawn->transform()->rotation());
  Light* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.95f, 0.85f};
  light->intensity = 1.1f;
  lerp* rise = sun->AddComponent<lerp>();
  rise->from = dawn->transform();
  rise->to = noon->transform();

  GameObject* raft = Raft();
  Gull(raft);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->farClipPlane = 220;
  camera->clearFlags = CameraClearFlags::Skybox;
  cam->transform()->setPosition({0, 4.8f, -9});
  cam->transform()->setEulerAngles({16, 0, 0});
  // The leading :: is needed because the local variable camera hides the class of that name. The
  // tag must match the one Raft() sets, since no pointer to the raft is passed here.
  cam->AddComponent<::camera>()->tag = "Player";

  water* river = GameObject::Create("River")->AddComponent<water>();
  ground* banks = GameObject::Create("Banks")->AddComponent<ground>();
  for (int k = 0; k < 3; ++k) {
    const std::string w = "Minis.Water" + std::to_string(k), b = "Minis.Bank" + std::to_string(k);
    river->tile.emplace_back(MinisContent::Template(w.c_str(), WaterTile));
    banks->tile.emplace_back(MinisContent::Template(b.c_str(), BankTile));
  }
  // Both layers must use the length the templates are built with, or the laid tiles would leave
  // gaps or overlap.
  river->tileLength = banks->tileLength = kTileLength;
  river->numberOfTiles = banks->numberOfTiles = kTilesAhead;
  river->Player = banks->Player = raft->transform();
  banks->addnum = 0;

  colorlerp* seasons = GameObject::Create("Seasons")->AddComponent<colorlerp>();
  seasons->lerpTime = 0.1f;
  // The first colour repeats the one BankTile gives its slabs, so the two need changing together.
  seasons->mycolors = {{0.40f, 0.68f, 0.32f, 1}, {0.62f, 0.70f, 0.25f, 1}, {0.80f, 0.52f, 0.20f, 1},
                       {0.92f, 0.94f, 0.97f, 1}, {0.50f, 0.75f, 0.45f, 1}};

  GameObject::Create("Bend")->AddComponent<WorldCurver>()->curveStrength = 0.02f;

  MiniSceneUi::Parts ui = MiniSceneUi::Build("Steer the raft with a drag or the arrow keys; the river never ends.");
  RiverStatus* status = GameObject::Create("RiverStatus")->AddComponent<RiverStatus>();
  status->raft = raft->transform();
  status->river = river;
  status->banks = banks;
  status->status = ui.status;
}
