#include "content/shapes/ShapeBuilder.h"

#include <map>
#include <tuple>

#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

GameObject* ShapeBuilder::Part(Transform* parent, std::string name, const MeshPtr& mesh,
                               const MaterialPtr& material, const Vector3& position,
                               const Vector3& scale, const Vector3& euler) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  go->transform()->setLocalPosition(position);
  go->transform()->setLocalEulerAngles(euler);
  go->transform()->setLocalScale(scale);
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>()->setSharedMaterial(material);
  return go;
}

GameObject* ShapeBuilder::Pivot(Transform* parent, std::string name, const Vector3& position) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  go->transform()->setLocalPosition(position);
  return go;
}

namespace {
MaterialPtr Shared(ShaderKind kind, const Color& c) {
  static std::map<std::tuple<int, float, float, float, float>, MaterialPtr> cache;
  auto key = std::make_tuple(static_cast<int>(kind), c.r, c.g, c.b, c.a);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MaterialPtr m = Material::Create(kind, "Shape");
  m->setColor(c);
  cache.emplace(key, m);
  return m;
}
}  // namespace

MaterialPtr ShapeBuilder::Lit(const Color& color) { return Shared(ShaderKind::Lit, color); }
MaterialPtr ShapeBuilder::Unlit(const Color& color) { return Shared(ShaderKind::Unlit, color); }
MaterialPtr ShapeBuilder::Transparent(const Color& color) { return Shared(ShaderKind::Sprite, color); }
