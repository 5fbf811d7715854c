/*
 * Makes the snake scenes' shared assets and puts the object templates in the catalog under fixed
 * keys. Each Register method returns early when its key is present, so the preparation steps and
 * the on-demand path in Template can both call them in any order. Templates are filled in
 * completely before they are registered. The grass picture lives in a function static instead, and
 * floor materials of different sizes share it.
 */
#include "content/snake/SnakeContent.h"

#include <cmath>
#include <string>

#include "content/audio/GameSounds.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Texture2D.h"

using namespace engine;

namespace {

const Color kSkin{0.30f, 0.72f, 0.28f};
const Color kSkinDark{0.20f, 0.55f, 0.20f};

// The position stored in a template is more than a default: BuildGame reads it from the bone
// template to place the head and the first parts.
GameObject* NewTemplate(const char* key, const Vector3& position) {
  GameObject* t = GameObject::CreateTemplate(key);
  t->transform()->setPosition(position);
  return t;
}

// The body variants differ in key and colour alone. The collider sits on the root beside the tag,
// while the two visible shapes are children without volumes.
void AddBone(const char* key, const Color& color) {
  if (Addressables::Contains(key)) return;
  GameObject* t = NewTemplate(key, {0.0f, SnakeContent::kHeight, 0.0f});
  t->setTag("Tail");
  t->AddComponent<SphereCollider>(Vector3(0.0f), SnakeContent::kPartRadius);
  ShapeBuilder::Part(t->transform(), "Body", PrimitiveMeshes::Sphere(), ShapeBuilder::Lit(color), {0, 0, 0},
                     {0.56f, 0.48f, 0.60f});
  // A darker ridge along the back shows which way the part faces.
  ShapeBuilder::Part(t->transform(), "Ridge", PrimitiveMeshes::Sphere(),
                     ShapeBuilder::Lit(color * Color(0.7f, 0.7f, 0.7f, 1.0f)), {0, 0.18f, 0}, {0.20f, 0.14f, 0.50f});
  Addressables::RegisterTemplate(key, t);
}

}  // namespace

// The results of these calls are dropped. They are made for what they leave behind: the static
// picture and the catalog entries that later calls find ready.
std::vector<std::function<void()>> SnakeContent::Preparation() {
  return {
      [] { Grass(); },
      [] { RegisterHead(); },
      [] { RegisterBones(); },
      [] { RegisterFood(); },
      [] {
        EatSound();
        DieSound();
        GameOverSound();
      },
  };
}

// A missing key triggers all three registrations, which skip what is already there. The result can
// be null for an unknown key or an entry that is not a GameObject, so callers should test it.
GameObject* SnakeContent::Template(const char* key) {
  if (!Addressables::Contains(key)) {
    RegisterHead();
    RegisterBones();
    RegisterFood();
  }
  return dynamic_cast<GameObject*>(Addressables::Peek(key));
}

TexturePtr SnakeContent::Grass() {
  // The static is initialised by the first call, and later calls return the same picture.
  static const TexturePtr tex = [] {
    constexpr int kSize = 64;
    std::shared_ptr<Texture2D> tex = Texture2D::Create(kSize, kSize, "SnakeGrass");
    tex->wrapMode = TextureWrapMode::Repeat;
    const Color a{0.47f, 0.74f, 0.33f}, b{0.41f, 0.67f, 0.29f};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Splits the picture into four squares of 32 pixels. Pixel (10, 10) gives 0 + 0 and is
        // light, (40, 10) gives 1 + 0 and is dark, (40, 40) gives 2 and is light again.
        const bool light = ((x * 2 / kSize) + (y * 2 / kSize)) % 2 == 0;
        // A soft speckle so the grass is not flat colour.
        const float n = 0.04f * std::sin(static_cast<float>(x * 7 + y * 13)) * std::cos(static_cast<float>(x * 3 - y * 5));
        // The speckle shifts red and green by at most 0.04, so the channels stay between 0.37 and
        // 0.78 and need no clamping.
        Color c = light ? a : b;
        c.r += n;
        c.g += n;
        tex->SetPixel(x, y, c);
      }
    tex->Apply();
    return tex;
  }();
  return tex;
}

MaterialPtr SnakeContent::GrassFloor(float size) {
  MaterialPtr mat = Material::Create(ShaderKind::Lit, "SnakeGrass");
  mat->setMainTexture(Grass());
  // One repeat covers 2 units, so a floor of 16 gets 8 repeats each way and squares of 1 unit. The
  // scale belongs to the material, which is why each call makes a new one.
  mat->mainTextureScale = {size / 2.0f, size / 2.0f};
  return mat;
}

void SnakeContent::RegisterHead() {
  if (Addressables::Contains(kHeadKey)) return;
  GameObject* t = NewTemplate(kHeadKey, {0.0f, kHeight, 0.0f});
  Transform* r = t->transform();
  const MeshPtr sphere = PrimitiveMeshes::Sphere();
  ShapeBuilder::Part(r, "Skull", sphere, ShapeBuilder::Lit(kSkinDark), {0, 0, 0.03f}, {0.70f, 0.55f, 0.78f});
  // Mirrors the eyes across x. The pupils are centred further forward than the eyeballs, 0.30
  // against 0.21, so that they show on the front.
  for (float side : {-1.0f, 1.0f}) {
    ShapeBuilder::Part(r, side < 0 ? "EyeL" : "EyeR", sphere, ShapeBuilder::Lit({0.97f, 0.97f, 0.95f}),
                       {side * 0.19f, 0.16f, 0.21f}, {0.21f, 0.21f, 0.21f});
    ShapeBuilder::Part(r, side < 0 ? "PupilL" : "PupilR", sphere, ShapeBuilder::Lit({0.05f, 0.05f, 0.08f}),
                       {side * 0.20f, 0.19f, 0.30f}, {0.10f, 0.10f, 0.10f});
  }
  ShapeBuilder::Part(r, "Tongue", PrimitiveMeshes::Cube(), ShapeBuilder::Lit({0.85f, 0.15f, 0.2f}),
                     {0, -0.05f, 0.45f}, {0.06f, 0.025f, 0.18f});
  Addressables::RegisterTemplate(kHeadKey, t);
}

void SnakeContent::RegisterBones() {
  AddBone(kBoneKey, kSkin);
  AddBone(kBoneOrangeKey, {0.95f, 0.55f, 0.18f});
  AddBone(kBoneBlueKey, {0.25f, 0.55f, 0.95f});
}

void SnakeContent::RegisterFood() {
  if (Addressables::Contains(kFoodKey)) return;
  GameObject* t = NewTemplate(kFoodKey, {0.0f, kHeight, 0.0f});
  t->setTag("Food");
  auto* volume = t->AddComponent<SphereCollider>(Vector3(0.0f), kFoodRadius);
  // As a trigger the apple reports being touched without blocking the snake.
  volume->setIsTrigger(true);
  Transform* r = t->transform();
  ShapeBuilder::Part(r, "Apple", PrimitiveMeshes::Sphere(), ShapeBuilder::Lit({0.88f, 0.12f, 0.14f}), {0, 0, 0},
                     {0.56f, 0.50f, 0.56f});
  ShapeBuilder::Part(r, "Stem", PrimitiveMeshes::Cylinder(), ShapeBuilder::Lit({0.45f, 0.30f, 0.15f}),
                     {0, 0.30f, 0}, {0.05f, 0.15f, 0.05f});
  ShapeBuilder::Part(r, "Leaf", PrimitiveMeshes::Sphere(), ShapeBuilder::Lit({0.30f, 0.75f, 0.25f}),
                     {0.10f, 0.32f, 0}, {0.20f, 0.04f, 0.10f}, {0, 0, 20});
  Addressables::RegisterTemplate(kFoodKey, t);
}

AudioClipPtr SnakeContent::EatSound() { return GameSounds::Fishbone(); }
AudioClipPtr SnakeContent::DieSound() { return GameSounds::Hit(); }
AudioClipPtr SnakeContent::GameOverSound() { return GameSounds::Death(); }
