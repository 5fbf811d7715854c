// Sections: the room, the crates, the player, the scene.

#include "content/mesh/ShatterScene.h"

#include <cmath>

#include "content/mesh/FollowCamera.h"
#include "content/mesh/MeshSceneUi.h"
#include "content/mesh/ShatterRoom.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "content/track/ThemeLook.h"
#include "content/track/TrackContent.h"
#include "mesh/Explosion.h"
#include "mesh/PlayerScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// The corridor runs diagonally between forward (+z) and left (-x), the two ways the player
// can run, from the origin.
const Vector3 kAlong = glm::normalize(Vector3(-1, 0, 1));
const Vector3 kAcross = glm::normalize(Vector3(1, 0, 1));  // to the corridor's right
constexpr float kLength = 52, kHalfWidth = 5;
constexpr float kYaw = -45;  // turns +z onto kAlong

// ---- the room ----

GameObject* Slab(const char* name, float along, float across, float y, Vector3 size, const Color& color) {
  const Vector3 at = kAlong * along + kAcross * across + Vector3(0, y, 0);
  GameObject* go =
      ShapeBuilder::Part(nullptr, name, PrimitiveMeshes::Cube(), ShapeBuilder::Lit(color), at, size, {0, kYaw, 0});
  go->AddComponent<BoxCollider>();
  return go;
}

void BuildRoom() {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setEulerAngles({50, 20, 0});
  Light* light = sun->AddComponent<Light>();
  // The day's light (docs/art.md): warm sun with a soft shadow, sky light and bounce.
  ThemeLook::For(TrackContent::kDayTheme).ApplyLight(light, 14.0f);

  const float mid = kLength * 0.5f;
  Slab("Floor", mid, 0, -0.1f, {2 * kHalfWidth + 1.2f, 0.2f, kLength + 8}, {0.62f, 0.60f, 0.58f});
  // Stripes across the floor every 4 units show the speed.
  for (float d = 2; d < kLength + 2; d += 4)
    ShapeBuilder::Part(nullptr, "Stripe", PrimitiveMeshes::Cube(), ShapeBuilder::Lit({0.55f, 0.53f, 0.52f}),
                       kAlong * d + Vector3(0, 0.002f, 0), {2 * kHalfWidth, 0.004f, 0.4f}, {0, kYaw, 0});
  const Color wall{0.78f, 0.70f, 0.62f};
  Slab("WallLeft", mid, -kHalfWidth - 0.4f, 1.0f, {0.4f, 2.0f, kLength + 8}, wall);
  Slab("WallRight", mid, kHalfWidth + 0.4f, 1.0f, {0.4f, 2.0f, kLength + 8}, wall);
  Slab("WallBack", -4.2f, 0, 1.0f, {2 * kHalfWidth + 1.2f, 2.0f, 0.4f}, wall);
  Slab("WallEnd", kLength + 4.2f, 0, 1.0f, {2 * kHalfWidth + 1.2f, 2.0f, 0.4f}, {0.35f, 0.62f, 0.38f});
}

// ---- the crates ----

// A crate of 5 x 5 x 5 cubes of 0.2: the block the explosion leaves lies half a cube below
// and behind the object's position on every axis (from -0.6 to +0.4), so the crate's look
// and its trigger sit there too, and the object stands 0.6 up so the block rests on the
// floor.
Explosion* Crate(float along, float across, const Color& color) {
  const MaterialPtr material = ShapeBuilder::Lit(color);
  GameObject* go = GameObject::Create("Crate");
  go->transform()->setPosition(kAlong * along + kAcross * across + Vector3(0, 0.6f, 0));
  Explosion* ex = go->AddComponent<Explosion>();
  ex->pieceMaterial = material;
  const float half = ex->cubeSize * 0.5f;
  const float edge = ex->cubeSize * static_cast<float>(ex->cubesInRow);
  auto* trigger = go->AddComponent<BoxCollider>(Vector3(-half), Vector3(edge));
  trigger->setIsTrigger(true);
  ShapeBuilder::Part(go->transform(), "Look", PrimitiveMeshes::Cube(), material, Vector3(-half), Vector3(edge));
  // Planks: darker bands on the look.
  const MaterialPtr band = ShapeBuilder::Lit({color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1});
  for (float y : {-0.42f, 0.22f})
    ShapeBuilder::Part(go->transform(), "Band", PrimitiveMeshes::Cube(), band, {-half, y, -half},
                       {edge + 0.02f, 0.08f, edge + 0.02f});
  return ex;
}

// ---- the player ----

PlayerScript* BuildPlayer() {
  GameObject* go = GameObject::Create(Explosion::kPlayerName);
  go->AddComponent<BoxCollider>(Vector3(0, 0.6f, 0), Vector3(0.6f, 1.2f, 0.6f));
  go->AddComponent<Rigidbody>()->setIsKinematic(true);
  PlayerScript* p = go->AddComponent<PlayerScript>();
  p->speed = 4.5f;
  const MaterialPtr suit = ShapeBuilder::Lit({0.95f, 0.45f, 0.12f});
  ShapeBuilder::Part(go->transform(), "Body", PrimitiveMeshes::Cylinder(), suit, {0, 0.5f, 0}, {0.5f, 0.8f, 0.5f});
  ShapeBuilder::Part(go->transform(), "Head", PrimitiveMeshes::Sphere(), ShapeBuilder::Lit({0.98f, 0.82f, 0.66f}),
                     {0, 1.08f, 0}, {0.42f, 0.42f, 0.42f});
  ShapeBuilder::Part(go->transform(), "Nose", PrimitiveMeshes::Cube(), suit, {0, 1.08f, 0.22f},
                     {0.1f, 0.1f, 0.1f});
  return p;
}

}  // namespace

// ---- the scene ----

ShatterScene::Parts ShatterScene::Build() {
  BuildRoom();
  PlayerScript* player = BuildPlayer();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.55f, 0.72f, 0.88f, 1};
  FollowCamera* follow = cam->AddComponent<FollowCamera>();
  follow->target = player->transform();
  follow->offset = -kAlong * 6.5f + Vector3(0, 6.0f, 0);
  follow->lookAhead = kAlong * 2.5f + Vector3(0, 0.4f, 0);

  GameObject* roomObj = GameObject::Create("Room");
  ShatterRoom* room = roomObj->AddComponent<ShatterRoom>();
  room->player = player;
  room->along = kAlong;
  room->length = kLength;
  room->halfWidth = kHalfWidth - 0.3f;
  const Color colors[] = {{0.72f, 0.50f, 0.28f}, {0.60f, 0.40f, 0.22f}, {0.80f, 0.60f, 0.34f}};
  for (int k = 0; k < kCrates; ++k) {
    // Every other crate on the other side of the middle, a little off a straight line.
    const float across = (k % 2 == 0 ? -1.4f : 1.4f) + 0.5f * std::sin(static_cast<float>(k) * 1.7f);
    room->crates.push_back(Crate(4.0f + 2.6f * static_cast<float>(k), across, colors[k % 3]));
  }

  MeshSceneUi::Parts ui =
      MeshSceneUi::Build("Tap, click or Space: run, then turn between forward and left - smash the crates!");
  room->status = ui.status;
  Text* message = nullptr;
  Handle<ShatterRoom> h(room);
  room->endPanel = MeshSceneUi::Panel(ui.canvas, "EndPanel", &message, "Run again", [h] {
    if (ShatterRoom* r = h.get()) r->RunAgain();
  });
  room->endMessage = message;
  return {room};
}
