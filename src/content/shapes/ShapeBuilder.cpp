#include "content/shapes/ShapeBuilder.h"

#include <map>
#include <vector>
#include <tuple>

#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

// Position, rotation and scale are all relative to the parent.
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

// All submeshes end up in one triangle list, so the result takes a single material. Pieces without
// a mesh are skipped.
MeshPtr ShapeBuilder::Combine(std::string name, std::span<const Piece> pieces) {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> tri;
  for (const Piece& p : pieces) {
    if (!p.mesh) continue;
    const Matrix4x4 m = math::TRS(p.position, math::Euler(p.euler), p.scale);
    // The inverse transpose keeps normals perpendicular under uneven scale; it needs every scale
    // axis to be non-zero.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const Mesh& src = *p.mesh;
    // Shifts the piece's indices past the vertices already present: after a 24-vertex cube, the
    // next piece's index 0 becomes 24.
    const auto base = static_cast<uint32_t>(v.size());
    // A source whose counts do not match gets upward normals or zero uv, so the output arrays stay
    // equally long.
    const bool hasN = src.normals().size() == src.vertices().size();
    const bool hasUv = src.uv().size() == src.vertices().size();
    for (size_t i = 0; i < src.vertices().size(); ++i) {
      v.push_back(Vector3(m * Vector4(src.vertices()[i], 1.0f)));
      n.push_back(hasN ? glm::normalize(nm * src.normals()[i]) : Vector3(0, 1, 0));
      uv.push_back(hasUv ? src.uv()[i] : Vector2(0));
    }
    for (int s = 0; s < src.subMeshCount(); ++s)
      for (uint32_t i : src.GetTriangles(s)) tri.push_back(base + i);
  }
  MeshPtr out = Mesh::Create(std::move(name));
  out->setVertices(v);
  out->setNormals(n);
  out->setUv(uv);
  out->setTriangles(std::span<const uint32_t>(tri));
  out->RecalculateBounds();
  return out;
}

GameObject* ShapeBuilder::Pivot(Transform* parent, std::string name, const Vector3& position) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  go->transform()->setLocalPosition(position);
  return go;
}

namespace {
// Ink outlines this many pixels wide on a 720-line screen.
constexpr float kInkWidth = 2.5f;

MaterialPtr Shared(ShaderKind kind, const Color& c, bool inked = false) {
  static std::map<std::tuple<int, float, float, float, float, bool>, MaterialPtr> cache;
  auto key = std::make_tuple(static_cast<int>(kind), c.r, c.g, c.b, c.a, inked);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MaterialPtr m = Material::Create(kind, "Shape");
  m->setColor(c);
  if (inked) m->SetFloat("_Outline", kInkWidth);
  cache.emplace(key, m);
  return m;
}
}  // namespace

MaterialPtr ShapeBuilder::Lit(const Color& color) { return Shared(ShaderKind::Lit, color); }
MaterialPtr ShapeBuilder::Unlit(const Color& color) { return Shared(ShaderKind::Unlit, color); }
MaterialPtr ShapeBuilder::Inked(const Color& color) { return Shared(ShaderKind::Lit, color, true); }
MaterialPtr ShapeBuilder::Transparent(const Color& color) { return Shared(ShaderKind::Sprite, color); }
