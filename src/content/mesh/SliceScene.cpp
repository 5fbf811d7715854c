// Sections: fruit, the room, the sword and its swings, the scene.

#include "content/mesh/SliceScene.h"

#include <memory>

#include "content/mesh/BladeAim.h"
#include "content/mesh/CameraFit.h"
#include "content/mesh/FruitBowl.h"
#include "content/mesh/MeshSceneUi.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "content/shapes/UvSphere.h"
#include "content/track/ThemeLook.h"
#include "content/track/TrackContent.h"
#include "mesh/MoveSword.h"
#include "mesh/Slicer.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// ---- fruit ----

// Convex fruit: ellipsoids of a few sizes and colours, made once per process.
std::vector<FruitBowl::Kind> Fruit() {
  struct FruitShape {
    const char* name;
    Vector3 radii;
    Color color;
    int segments, rings;
  };
  static const FruitShape shapes[] = {
      {"Apple", {0.34f, 0.30f, 0.34f}, {0.82f, 0.12f, 0.10f}, 20, 12},
      {"Orange", {0.33f, 0.33f, 0.33f}, {1.00f, 0.55f, 0.06f}, 20, 12},
      {"Lemon", {0.24f, 0.24f, 0.37f}, {0.98f, 0.87f, 0.20f}, 20, 12},
      {"Melon", {0.52f, 0.42f, 0.52f}, {0.36f, 0.68f, 0.26f}, 28, 16},
      {"Plum", {0.22f, 0.22f, 0.22f}, {0.46f, 0.16f, 0.48f}, 16, 10},
      {"Kiwi", {0.22f, 0.22f, 0.29f}, {0.56f, 0.40f, 0.20f}, 16, 10},
  };
  static const std::vector<FruitBowl::Kind> kinds = [] {
    std::vector<FruitBowl::Kind> k;
    for (const FruitShape& s : shapes)
      k.push_back({s.name, UvSphere::Build(s.segments, s.rings, s.radii), ShapeBuilder::Lit(s.color)});
    return k;
  }();
  return kinds;
}

// ---- the room ----

GameObject* Solid(const char* name, const Vector3& at, const Vector3& size, const Color& color) {
  GameObject* go = ShapeBuilder::Part(nullptr, name, PrimitiveMeshes::Cube(), ShapeBuilder::Lit(color), at, size);
  go->AddComponent<BoxCollider>();
  return go;
}

void BuildRoom() {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setEulerAngles({55, -30, 0});
  Light* light = sun->AddComponent<Light>();
  // The day's light (docs/art.md): warm sun with a soft shadow, sky light and bounce.
  ThemeLook::For(TrackContent::kDayTheme).ApplyLight(light, 9.0f);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.93f, 0.88f, 0.78f, 1};
  cam->transform()->setEulerAngles({45, 0, 0});
  CameraFit* fit = cam->AddComponent<CameraFit>();
  fit->focus = {0, SliceScene::kTableTop + 0.3f, 0.45f};
  fit->halfWidth = 3.8f;
  fit->halfHeight = 2.0f;

  Solid("Floor", {0, -0.1f, 2}, {30, 0.2f, 30}, {0.55f, 0.42f, 0.32f});
  Solid("Wall", {0, 3, 6}, {30, 6, 0.3f}, {0.92f, 0.86f, 0.74f});
  const Vector3 top(6.0f, 0.12f, 3.0f);
  Solid("Table", {0, SliceScene::kTableTop - top.y * 0.5f, 0.4f}, top, {0.80f, 0.62f, 0.40f});
  for (float x : {-2.8f, 2.8f})
    for (float z : {-0.9f, 1.7f})
      ShapeBuilder::Part(nullptr, "Leg", PrimitiveMeshes::Cube(), ShapeBuilder::Lit({0.55f, 0.38f, 0.22f}),
                         {x, (SliceScene::kTableTop - top.y) * 0.5f, z}, {0.14f, SliceScene::kTableTop - top.y, 0.14f});
  // A board on the table where the sword chops.
  ShapeBuilder::Part(nullptr, "Board", PrimitiveMeshes::Cube(), ShapeBuilder::Lit({0.90f, 0.78f, 0.55f}),
                     {0, SliceScene::kTableTop + 0.005f, 0.4f}, {5.4f, 0.01f, 2.6f});
}

// ---- the sword and its swings ----

using P = AnimatedProperty;

// The pivot's idle pose: above and behind the aim, the blade raised.
constexpr float kPivotY = 1.4f, kPivotZ = -0.75f, kRaised = -30.0f;

void Key(AnimationClip& c, P p, std::initializer_list<Keyframe> keys) { c.SetCurve("", p, AnimationCurve(keys)); }

std::shared_ptr<AnimationClip> IdleClip() {
  auto c = std::make_shared<AnimationClip>("Idle");
  c->setLooping(true);
  Key(*c, P::LocalPositionX, {{0, 0}});
  Key(*c, P::LocalPositionY, {{0, kPivotY}, {1, kPivotY + 0.04f}, {2, kPivotY}});
  Key(*c, P::LocalPositionZ, {{0, kPivotZ}});
  Key(*c, P::LocalEulerX, {{0, kRaised}, {1, kRaised + 3}, {2, kRaised}});
  Key(*c, P::LocalEulerY, {{0, 0}});
  Key(*c, P::LocalEulerZ, {{0, 0}});
  return c;
}

// Wind up, chop down through the aim into the board, hold, back up: 0.75 s. The chop
// turns about 12 degrees a frame at 30 frames a second, so even a plum meets the blade.
std::shared_ptr<AnimationClip> OverheadClip() {
  auto c = std::make_shared<AnimationClip>("OverheadSwing");
  Key(*c, P::LocalPositionX, {{0, 0}});
  Key(*c, P::LocalPositionY, {{0, kPivotY}});
  Key(*c, P::LocalPositionZ, {{0, kPivotZ}});
  Key(*c, P::LocalEulerX, {{0, kRaised}, {0.12f, -50}, {0.40f, 55}, {0.50f, 55}, {0.75f, kRaised}});
  Key(*c, P::LocalEulerY, {{0, 0}});
  Key(*c, P::LocalEulerZ, {{0, 0}});
  return c;
}

// Out to the side and flat while still high, down to fruit height, a slash across the aim,
// back up: 0.8 s. The blade comes down beside the aim, not onto the fruit aimed at: coming
// down flat onto a fruit it would only shove it, the blade's plane still above it.
std::shared_ptr<AnimationClip> SideClip() {
  auto c = std::make_shared<AnimationClip>("SideSwing");
  Key(*c, P::LocalPositionX, {{0, 0}});
  Key(*c, P::LocalPositionY, {{0, kPivotY}, {0.15f, 0.22f}, {0.55f, 0.22f}, {0.8f, kPivotY}});
  Key(*c, P::LocalPositionZ, {{0, kPivotZ}});
  Key(*c, P::LocalEulerX, {{0, kRaised}, {0.15f, 0}, {0.55f, 0}, {0.8f, kRaised}});
  Key(*c, P::LocalEulerY, {{0, 0}, {0.08f, 75}, {0.15f, 75}, {0.45f, -75}, {0.55f, -75}, {0.8f, 0}});
  Key(*c, P::LocalEulerZ, {{0, 0}, {0.08f, 90}, {0.55f, 90}, {0.8f, 0}});
  return c;
}

std::shared_ptr<AnimatorController> SwordController() {
  static const std::shared_ptr<AnimatorController> controller = [] {
    auto ctl = std::make_shared<AnimatorController>("Sword");
    ctl->AddTrigger(MoveSword::kOverheadSwing);
    ctl->AddTrigger(MoveSword::kSideSwing);
    AnimatorState* idle = ctl->AddState("Idle", IdleClip());
    AnimatorState* overhead = ctl->AddState("Overhead", OverheadClip());
    AnimatorState* side = ctl->AddState("Side", SideClip());
    ctl->AddAnyStateTransition(overhead)->AddCondition(AnimatorConditionMode::If, 0, MoveSword::kOverheadSwing);
    ctl->AddAnyStateTransition(side)->AddCondition(AnimatorConditionMode::If, 0, MoveSword::kSideSwing);
    overhead->AddTransition(idle, true)->exitTime = 1;
    side->AddTransition(idle, true)->exitTime = 1;
    return ctl;
  }();
  return controller;
}

// The sword: its root follows the aim on the table top; the pivot swings; the blade is a
// steel plate along the pivot's forward axis, standing on its edge, so its own plane (its
// right and up directions, where the cut runs) is the plane it swings in.
Slicer* BuildSword() {
  GameObject* root = GameObject::Create("Sword");
  root->transform()->setPosition({0, SliceScene::kTableTop, 0.4f});
  BladeAim* aim = root->AddComponent<BladeAim>();
  aim->tableTop = SliceScene::kTableTop;
  aim->centre = {0, 0.4f};
  aim->halfSize = {2.85f, 1.35f};  // all of the table top a fruit can roll to
  ShapeBuilder::Part(root->transform(), "Marker", PrimitiveMeshes::Disc(),
                     ShapeBuilder::Transparent({0.15f, 0.10f, 0.05f, 0.35f}), {0, 0.02f, 0}, {0.45f, 1, 0.45f});

  GameObject* pivot = GameObject::Create("Pivot", root->transform());
  pivot->transform()->setLocalPosition({0, kPivotY, kPivotZ});
  pivot->transform()->setLocalEulerAngles({kRaised, 0, 0});
  pivot->AddComponent<Animator>()->setController(SwordController());
  pivot->AddComponent<MoveSword>();
  const MaterialPtr grip = ShapeBuilder::Lit({0.30f, 0.18f, 0.10f});
  ShapeBuilder::Part(pivot->transform(), "Grip", PrimitiveMeshes::Cylinder(), grip, {0, 0, 0.05f},
                     {0.07f, 0.34f, 0.07f}, {90, 0, 0});
  ShapeBuilder::Part(pivot->transform(), "Guard", PrimitiveMeshes::Cube(), ShapeBuilder::Lit({0.75f, 0.62f, 0.25f}),
                     {0, 0, 0.24f}, {0.07f, 0.46f, 0.07f});

  GameObject* blade = ShapeBuilder::Part(pivot->transform(), "Blade", PrimitiveMeshes::Cube(),
                                         ShapeBuilder::Lit({0.82f, 0.86f, 0.92f}), {0, 0, 1.06f},
                                         {1.6f, 0.26f, 0.03f}, {0, -90, 0});
  // The volume is thicker than the steel so a fast swing cannot pass a fruit between steps.
  blade->AddComponent<BoxCollider>()->setSize({1, 1.1f, 1});
  blade->AddComponent<Rigidbody>()->setIsKinematic(true);
  // Rays skip the sword's layer, so aiming through it finds the fruit behind.
  for (GameObject* part : {root, pivot, blade}) part->setLayer(2);
  for (int i = 0; i < pivot->transform()->childCount(); ++i) pivot->transform()->GetChild(i)->gameObject()->setLayer(2);
  return blade->AddComponent<Slicer>();
}

}  // namespace

// ---- the scene ----

SliceScene::Parts SliceScene::Build() {
  BuildRoom();
  Parts parts;
  parts.blade = BuildSword();
  MeshSceneUi::Parts ui = MeshSceneUi::Build(
      "Aim: pointer or arrows - chop: click, tap, Space, A - slash: right click, 2 fingers, X");
  GameObject* bowlObj = GameObject::Create("FruitBowl");
  FruitBowl* bowl = bowlObj->AddComponent<FruitBowl>();
  bowl->kinds = Fruit();
  bowl->areaCentre = {0, kTableTop, 0.45f};
  bowl->areaHalfSize = {2.2f, 0.95f};
  bowl->status = ui.status;
  ui.status->text = "Slices: 0";
  parts.bowl = bowl;
  return parts;
}
