#include "content/runner/RunnerScene.h"

#include <memory>

#include "character/CharacterInputController.h"
#include "character/ConsumableDatabase.h"
#include "content/audio/GameMusic.h"
#include "content/runner/CharacterRig.h"
#include "content/runner/GameOverScreen.h"
#include "content/runner/LoadoutScreen.h"
#include "content/runner/MenuPanels.h"
#include "content/runner/RunScreen.h"
#include "content/runner/ThemeLighting.h"
#include "content/track/NightTheme.h"
#include "content/track/SkyDome.h"
#include "content/track/ThemeLook.h"
#include "content/track/TrackContent.h"
#include "content/shapes/ShapeBuilder.h"
#include "flow/GameManager.h"
#include "flow/GameOverState.h"
#include "flow/GameState.h"
#include "flow/LoadoutState.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "replay/RunRecorder.h"
#include "track/CurvedWorld.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"
#include "track/TrackSpawner.h"

using namespace engine;

void RunnerScene::BuildScene() { BuildAll(); }

RunnerScene::Parts RunnerScene::Build() {
  // The sun, from high behind the left shoulder, casting soft shadows over the near street;
  // its colour, the sky light and the fog follow the theme shown (ThemeLighting).
  GameObject* sun = GameObject::Create("Sun");
  Light* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->shadowDistance = 32.0f;
  const ThemeLook& day = ThemeLook::For(TrackContent::kDayTheme);
  day.Apply(light);

  // The camera follows the rig once a run has begun (the run set-up hangs it under the
  // controller); until then it looks at the starting point.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  // Nothing past the fog's end is drawn.
  camera->farClipPlane = 125.0f;
  cam->AddComponent<AudioListener>();
  cam->transform()->setPosition({0.0f, 3.1f, -2.6f});
  cam->transform()->setEulerAngles({18.0f, 0.0f, 0.0f});

  GameObject* sky = GameObject::Create("Sky");
  MeshFilter* skyFilter = sky->AddComponent<MeshFilter>();
  // The theme's sky dome, kept round the camera; the camera clears to the horizon's colour
  // under it (a sky shader over the whole screen would shade every pixel of the street
  // once more).
  auto* skyRenderer = sky->AddComponent<MeshRenderer>();
  skyRenderer->setSharedMaterial(SkyDome::Material());
  skyRenderer->castShadows = skyRenderer->receiveShadows = false;
  sky->AddComponent<FollowPosition>()->target = cam->transform();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.72f, 0.8f, 0.9f, 1.0f};
  GameObject* clouds = GameObject::Create("Clouds");
  // The street bends down and away with distance (the reduced-motion setting flattens it).
  GameObject::Create("WorldBending")->AddComponent<CurvedWorld>()->Curvature = {0, kCurvature, 0};

  CharacterRig::Parts rig = CharacterRig::Build();

  GameObject* trackObj = GameObject::Create("TrackManager");
  TrackManager* track = trackObj->AddComponent<TrackManager>();
  TrackSpawner* spawner = trackObj->AddComponent<TrackSpawner>();
  track->characterController = rig.controller;
  track->minSpeed = kMinSpeed;
  track->maxSpeed = kMaxSpeed;
  track->speedStep = kSpeedStep;
  track->laneOffset = kLaneOffset;
  track->skyMeshFilter = skyFilter;
  track->parallaxRoot = clouds->transform();
  track->tutorialThemeData = dynamic_cast<ThemeData*>(Addressables::Peek(kTutorialThemeKey));
  if (!track->tutorialThemeData)
    Debug::LogWarning(std::string("The tutorial theme ") + kTutorialThemeKey +
                      " is not in the catalog; a first run cannot start.");
  trackObj->SetActive(false);  // its per-frame step needs a run's theme

  auto* db = dynamic_cast<ConsumableDatabase*>(Addressables::Peek(kConsumableDatabaseKey));
  if (!db)
    db = Addressables::Register<ConsumableDatabase>(
        kConsumableDatabaseKey, std::make_unique<ConsumableDatabase>(kConsumableDatabaseKey));
  spawner->consumableDatabase = db;

  GameObject* states = GameObject::Create("GameManager");
  GameState* game = GameObject::Create("Game", states->transform())->AddComponent<GameState>();
  game->trackManager = track;
  game->gameTheme = GameMusic::RunLayer(0);
  // The night street's runs have a beat of their own under the same upper layers.
  if (auto* night = dynamic_cast<ThemeData*>(Addressables::Peek(NightTheme::kThemeKey)))
    night->gameTheme = GameMusic::NightBeat();
  RunScreen::Build(game, rig.controller);
  GameManager* manager = states->AddComponent<GameManager>();
  manager->m_ConsumableDatabase = db;
  manager->states = {game};
  // Every run is kept as a replay (not the runs played on a stand-in record).
  RunRecorder* recorder = states->AddComponent<RunRecorder>();
  recorder->gameState = game;
  recorder->trackManager = track;
  ThemeLighting* lighting = sun->AddComponent<ThemeLighting>();
  lighting->sun = light;
  lighting->track = track;
  lighting->cameras.emplace_back(camera);
  Parts parts{manager, game, track, rig.controller};
  parts.lighting = lighting;
  return parts;
}

RunnerScene::Parts RunnerScene::BuildAll() {
  Parts parts = Build();
  AddMenus(parts);
  return parts;
}

void RunnerScene::AddMenus(Parts& parts) {
  MenuPanels::RegisterTemplates();
  Transform* states = parts.manager->transform();

  LoadoutState* loadout = GameObject::Create("Loadout", states)->AddComponent<LoadoutState>();
  loadout->menuTheme = GameMusic::MenuTheme();
  LoadoutScreen::Build(loadout);
  GameOverState* gameOver = GameObject::Create("GameOver", states)->AddComponent<GameOverState>();
  gameOver->trackManager = parts.track;
  gameOver->gameOverTheme = GameMusic::GameOverTheme();
  GameOverScreen::Build(gameOver);
  if (GameObject* stage = loadout->stage.get(); stage && parts.lighting) {
    std::vector<Camera*> stageCameras;
    stage->GetComponentsInChildren(stageCameras, true);
    for (Camera* c : stageCameras) parts.lighting->cameras.emplace_back(c);
    std::vector<Light*> stageLights;
    stage->GetComponentsInChildren(stageLights, true);
    for (Light* l : stageLights)
      if (l->type == LightType::Point) parts.lighting->nightLamps.emplace_back(l);
  }

  // The loadout comes first: only it starts a run with the player's choices.
  parts.manager->states = {loadout, parts.game, gameOver};
  parts.loadout = loadout;
  parts.gameOver = gameOver;
}
