#include "content/track/SkyDome.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/shapes/UvSphere.h"
#include "platform/core/Transform.h"

using namespace engine;

MeshPtr SkyDome::Build(const Color& zenith, const Color& horizon) {
  MeshPtr dome = UvSphere::Build(16, 10, Vector3(kRadius));
  std::vector<Color> colours;
  colours.reserve(dome->vertices().size());
  for (const Vector3& v : dome->vertices()) {
    // The horizon's colour holds a little above the horizon and all the way below it.
    const float up = std::clamp(v.y / kRadius * 1.6f - 0.05f, 0.0f, 1.0f);
    const float t = up * (2.0f - up);
    colours.push_back(Color::Lerp(horizon, zenith, t));
  }
  dome->setColors(colours);
  // Seen from inside: every triangle turned round. Only the part above the horizon: the
  // street covers the rest, and the camera clears to the horizon's colour under it (every
  // pixel the dome covers is paid for, hidden or not).
  const std::vector<uint32_t> all = dome->triangles();
  std::vector<uint32_t> tri;
  for (size_t i = 0; i + 2 < all.size(); i += 3) {
    const auto& v = dome->vertices();
    if (v[all[i]].y < -2.0f && v[all[i + 1]].y < -2.0f && v[all[i + 2]].y < -2.0f) continue;
    tri.insert(tri.end(), {all[i], all[i + 2], all[i + 1]});
  }
  dome->setTriangles(std::span<const uint32_t>(tri));
  return dome;
}

const MaterialPtr& SkyDome::Material() {
  static const MaterialPtr m = [] {
    // A sky material: drawn first, writing no depth, so the street simply paints over it
    // (a dome drawn after the street would test every hidden pixel of it again).
    MaterialPtr mat = Material::Create(ShaderKind::Sky, "SkyDome");
    // The fog would paint the far dome in the fog's colour: its own colours reach the
    // horizon already.
    mat->SetFloat("_NoFog", 1.0f);
    return mat;
  }();
  return m;
}

void FollowPosition::LateUpdate() {
  if (Transform* t = target.get()) transform()->setPosition(t->position());
}
