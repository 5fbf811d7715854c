#include "content/track/StreetDresser.h"

#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"

using namespace engine;

const StreetBuilder::Result& StreetLooks::Get(int variant, bool mirrored) {
  const int v = ((variant % kVariants) + kVariants) % kVariants;
  StreetBuilder::Result& r = m_Built[v][mirrored ? 1 : 0];
  if (!r.mesh) {
    std::vector<Vector3> path = m_Path;
    if (mirrored)
      for (Vector3& p : path) p.x = -p.x;
    r = StreetBuilder::Build(m_Name, v, m_Look, path);
  }
  return r;
}

int StreetDresser::VariantAt(const Vector3& position) {
  // Whole decimetres of where it stands, hashed.
  const auto x = static_cast<int32_t>(std::lround(position.x * 10.0f));
  const auto z = static_cast<int32_t>(std::lround(position.z * 10.0f));
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  h ^= h >> 13;
  return static_cast<int>(h % static_cast<uint32_t>(StreetLooks::kVariants));
}

void StreetDresser::Start() {
  Transform* holder = street.get();
  if (!looks || !holder) return;
  const bool mirrored = glm::determinant(glm::mat3(transform()->localToWorldMatrix())) < 0;
  const StreetBuilder::Result& look = looks->Get(VariantAt(transform()->position()), mirrored);
  if (MeshFilter* f = holder->gameObject()->GetComponent<MeshFilter>()) f->sharedMesh = look.mesh;
  // Under a mirrored segment the holder mirrors back, so the street shows as it was built.
  holder->setLocalScale({mirrored ? -1.0f : 1.0f, 1.0f, 1.0f});
  for (const Vector3& at : look.lamps) {
    GameObject* lamp = GameObject::Create("StreetLamp", holder);
    lamp->transform()->setLocalPosition(at);
    Light* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1.0f, 0.78f, 0.48f};
    light->intensity = StreetBuilder::IsNight(looks->look()) ? 1.4f : 0.0f;
    light->range = 7.0f;
  }
}
