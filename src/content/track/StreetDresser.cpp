#include "content/track/StreetDresser.h"

#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "content/track/StreetAtlas.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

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

void StreetDresser::SetMeshes(Transform* holder, const StreetBuilder::Result& look) {
  const MeshPtr* meshes[3] = {&look.mesh, &look.ground, &look.shadow};
  for (int i = 0; i < holder->childCount() && i < 3; ++i)
    if (MeshFilter* f = holder->GetChild(i)->gameObject()->GetComponent<MeshFilter>()) f->sharedMesh = *meshes[i];
}

GameObject* StreetDresser::MakeHolder(Transform* parent, const StreetBuilder::Result& look) {
  GameObject* street = GameObject::Create("Street", parent);
  GameObject* fronts = GameObject::Create("Fronts", street->transform());
  fronts->AddComponent<MeshFilter>(look.mesh);
  auto* fr = fronts->AddComponent<MeshRenderer>();
  fr->setSharedMaterials(StreetAtlas::Materials());
  fr->receiveShadows = false;  // the ground takes the shadows; the fronts have their shade baked
  fr->castShadows = false;     // their stand-ins throw it
  GameObject* ground = GameObject::Create("Ground", street->transform());
  ground->AddComponent<MeshFilter>(look.ground);
  auto* gr = ground->AddComponent<MeshRenderer>();
  gr->setSharedMaterial(StreetAtlas::GroundMaterial());
  gr->castShadows = false;
  GameObject* shadow = GameObject::Create("Shadow", street->transform());
  shadow->AddComponent<MeshFilter>(look.shadow);
  auto* sr = shadow->AddComponent<MeshRenderer>();
  sr->setSharedMaterial(StreetAtlas::GroundMaterial());
  sr->shadowsOnly = true;
  return street;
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
  SetMeshes(holder, look);
  // Under a mirrored segment the holder mirrors back, so the street shows as it was built.
  holder->setLocalScale({mirrored ? -1.0f : 1.0f, 1.0f, 1.0f});
  for (const Vector3& at : look.lamps) {
    if (!StreetBuilder::IsNight(looks->look())) break;
    GameObject* lamp = GameObject::Create("StreetLamp", holder);
    lamp->transform()->setLocalPosition(at);
    Light* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1.0f, 0.78f, 0.48f};
    light->intensity = 1.4f;
    light->range = 7.0f;
  }
}
