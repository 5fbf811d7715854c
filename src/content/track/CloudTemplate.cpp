#include "content/track/CloudTemplate.h"

#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Transform.h"

using namespace engine;

GameObject* CloudTemplate::Register(const char* name, int puffs, const Look& look) {
  GameObject* root = GameObject::CreateTemplate(name);
  const MaterialPtr material = ShapeBuilder::Unlit(look.color);
  for (int i = 0; i < puffs; ++i) {
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(puffs - 1)) * look.spacing;
    const float s = look.size + look.sizeStep * static_cast<float>((i * look.sizeStride) % 3);
    ShapeBuilder::Part(root->transform(), "Puff", PrimitiveMeshes::Sphere(), material,
                       {x, look.rise * static_cast<float>(i % 2), 0.0f}, {s, s * look.flatness, s});
  }
  Addressables::RegisterTemplate(name, root);
  return root;
}
