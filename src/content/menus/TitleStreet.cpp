#include "content/menus/TitleStreet.h"

#include <vector>

#include "content/track/SkyDome.h"
#include "content/track/StreetAtlas.h"
#include "content/track/StreetBuilder.h"
#include "content/track/StreetDresser.h"
#include "content/track/ThemeLook.h"
#include "content/track/TrackContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {
constexpr float kLength = 70.0f;  // the street's length, past the fog's end
const Color kHorizon{0.78f, 0.86f, 0.93f, 1.0f};
}  // namespace

void TitleStreet::Build(Camera* camera) {
  const ThemeLook& day = ThemeLook::For(TrackContent::kDayTheme);
  GameObject* sun = GameObject::Create("Sun");
  Light* light = sun->AddComponent<Light>();
  day.Apply(light);
  // A shorter view than a run's: the street's end is far enough behind the name.
  RenderSettings::setFogStartDistance(25.0f);
  RenderSettings::setFogEndDistance(62.0f);
  RenderSettings::setFogColor(kHorizon);
  RenderSettings::setFog(true);

  std::vector<Vector3> path;
  for (float z = 0; z <= kLength + 1e-3f; z += 2.5f) path.push_back({0.0f, 0.0f, z});
  const StreetBuilder::Result street = StreetBuilder::Build("TitleStreet", 1, StreetBuilder::Look::Alley, path);
  GameObject* root = GameObject::Create("TitleAlley");
  StreetDresser::MakeHolder(root->transform(), street);

  // Over the road, looking down the street a little from above.
  Transform* ct = camera->transform();
  ct->setPosition({0.0f, 3.6f, -1.0f});
  ct->setEulerAngles({10.0f, 0.0f, 0.0f});
  camera->fieldOfView = 62.0f;
  camera->farClipPlane = 66.0f;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = kHorizon;
  GameObject* sky = GameObject::Create("Sky");
  sky->AddComponent<MeshFilter>(SkyDome::Build(day.zenith, kHorizon));
  auto* r = sky->AddComponent<MeshRenderer>();
  r->setSharedMaterial(SkyDome::Material());
  r->castShadows = r->receiveShadows = false;
  sky->transform()->setPosition(ct->position());
}
