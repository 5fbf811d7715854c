// Sections: shared pieces (frame rate, light, camera, ground, screen); the game; the
// straight tails; the path snake; the breadcrumb follower.

#include "content/snake/SnakeScenes.h"

#include <functional>
#include <string>
#include <vector>

#include "content/menus/MenuWidgets.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "content/snake/SnakeContent.h"
#include "minis/BackOnEscape.h"
#include "minis/ButtonNavigator.h"
#include "minis/LevelLoader1.h"
#include "minis/MainMenu.h"
#include "minis/reloadobj.h"
#include "content/audio/GameAudio.h"
#include "content/track/ThemeLook.h"
#include "content/track/TrackContent.h"
#include "minis/vsync.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "snake/FramingCamera.h"
#include "snake/LeaderMover.h"
#include "snake/Player.h"
#include "snake/SnakeHud.h"
#include "snake/SnakeTail.h"
#include "snake/WrapAround.h"
#include "snake/moverotation.h"
#include "snake/snake.h"

using namespace engine;
using W = MenuWidgets;

namespace {

// ---- shared pieces ----

constexpr const char* kMenuScene = "MenuScene";
// Shared by the band and by CornerButton, which stacks its button and key label above it. A change
// here moves all three together.
constexpr float kHintBandHeight = 92;
const Color kStone{0.62f, 0.52f, 0.40f};
const Color kDarkGround{0.24f, 0.42f, 0.20f};

// Screen pieces the scenes fill in.
struct Screen {
  // These are plain pointers for use while a scene is being built. Callbacks that live on
  // afterwards hold a Handle instead.
  Transform* canvas = nullptr;
  Transform* overlay = nullptr;  // a canvas above the screen, for the loading screen
  FramingCamera* camera = nullptr;
  GameObject* controls = nullptr;  // carries the scene's BackOnEscape and MainMenu
};

Screen Common(const char* title, const std::string& hint, float halfExtent) {
  Screen out;
  // The frame-rate setting, one copy kept across scene switches.
  GameObject* rate = GameObject::Create("FrameRate");
  rate->AddComponent<vsync>();
  rate->AddComponent<reloadobj>();

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setEulerAngles({58, -35, 0});
  Light* light = sun->AddComponent<Light>();
  // The day's light (docs/art.md): warm sun with a soft shadow, sky light and bounce.
  ThemeLook::For(TrackContent::kDayTheme).ApplyLight(light, 14.0f);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->farClipPlane = 200.0f;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.16f, 0.26f, 0.18f, 1.0f};
  cam->AddComponent<AudioListener>();
  out.camera = cam->AddComponent<FramingCamera>();
  out.camera->halfExtent = halfExtent;
  out.camera->heightExtra = 1.6f;  // the title row above, the hint band below
  out.camera->pitch = 70.0f;

  out.canvas = W::Canvas("Screen", 10);
  out.overlay = W::Canvas("Overlay", 50);
  RectTransform* head = W::Box("Title", out.canvas, {0, 1}, {24, -16}, {700, 56});
  // Outlined: the board under some scenes' titles is light grass.
  Text* titleText = W::Label(head, title, 40, TextAnchor::MiddleLeft, Color::white());
  titleText->outlineColor = W::kOutline;
  titleText->outlineWidth = 3;
  RectTransform* band = RectTransform::Create("HintBand", out.canvas);
  band->anchorMin = {0, 0};
  band->anchorMax = {1, 0};
  band->pivot = {0.5f, 0};
  band->anchoredPosition = {0, 12};
  // Three lines of the longest hint fit on a portrait phone's 720 units.
  band->sizeDelta = {-24, kHintBandHeight};
  W::Panel(band, {0, 0, 0, 0.45f})->raycastTarget = false;
  Text* hintText = W::Label(W::Fill("Hint", band->transform()), hint, 24, TextAnchor::MiddleCenter, W::kSoftText);
  hintText->wrap = true;

  out.controls = GameObject::Create("Controls");
  BackOnEscape* back = out.controls->AddComponent<BackOnEscape>();
  back->backScene = kMenuScene;
  Handle<MainMenu> menu(out.controls->AddComponent<MainMenu>());
  W::MakeButton("MenuButton", out.canvas, {1, 1}, {-20, -16}, {150, 64}, "Menu",
                [menu] {
                  if (MainMenu* m = menu.get()) m->LoadScene(kMenuScene);
                },
                W::Style::Secondary);
  return out;
}

// A button in the bottom-right corner over the hint band that Space, Return or a gamepad's
// A press too (said above it), for a player without a pointer.
void CornerButton(const Screen& screen, const char* name, const char* caption, float width, std::function<void()> onClick) {
  // The label's offset is 76 more than the button's: the button's height of 72 and a gap of 4.
  // Change them together.
  Button* b = W::MakeButton(name, screen.canvas, {1, 0}, {-20, kHintBandHeight + 20}, {width, 72}, caption,
                            std::move(onClick));
  // Outlined: readable over the light grass too.
  Text* keys = W::Label(W::Box("Keys", screen.canvas, {1, 0}, {-20, kHintBandHeight + 96}, {width, 30}), "Space or A",
                        22, TextAnchor::MiddleCenter, Color::white());
  keys->outlineColor = {0.04f, 0.08f, 0.04f, 0.9f};
  keys->outlineWidth = 2;
  // The navigator goes on the scene's controls object, and its list holds this one button. The
  // game scene does not come through here and puts its navigator on the game-over panel.
  ButtonNavigator* nav = screen.controls->AddComponent<ButtonNavigator>();
  nav->buttons = {b};
}

// A flat quad of ground `size` across at height y.
GameObject* Ground(const char* name, float size, float y, const MaterialPtr& material) {
  GameObject* g = ShapeBuilder::Part(nullptr, name, PrimitiveMeshes::Quad(), material, {0, y, 0}, {size, 1, size});
  return g;
}

// Where new and reset parts wait, beside the play area: a burrow in the grass.
void Burrow() {
  // Drawn 0.02 above the grass so that the two flat shapes do not share a plane. This is just a
  // picture at x = 10, outside the parade's limit of 8, and it does not itself place any part
  // there.
  ShapeBuilder::Part(nullptr, "Burrow", PrimitiveMeshes::Disc(), ShapeBuilder::Lit({0.22f, 0.15f, 0.09f}),
                     {10.0f, 0.02f, 0.0f}, {1.3f, 1.0f, 1.3f});
}

// Places a copy of a catalog template. When there is no such template it returns an empty object
// named after the key, so callers can go on adding components without a null test.
GameObject* Spawn(const char* key, const Vector3& position, const Quaternion& rotation = math::Identity(),
                  Transform* parent = nullptr) {
  GameObject* t = SnakeContent::Template(key);
  return t ? Instantiate(t, position, rotation, parent) : GameObject::Create(key);
}

}  // namespace

// ---- the game ----

Player* SnakeScenes::BuildGame() {
  Screen screen = Common("Snake", "Steer: ← → or A D  ·  gamepad stick or d-pad  ·  hold the left or right half of the screen",
                         7.0f);
  screen.camera->centre = {0.0f, 0.0f, 0.3f};

  Ground("Grass", 2 * kWallInside, 0.0f, SnakeContent::GrassFloor(2 * kWallInside));
  Ground("Field", 60.0f, -0.01f, ShapeBuilder::Lit(kDarkGround));
  Burrow();
  // The walls: inner faces kWallInside from the centre, 0.5 thick.
  const float mid = kWallInside + 0.25f, span = 2 * kWallInside + 1.0f;
  struct WallBox {
    const char* name;
    Vector3 at, size;
  };
  const WallBox walls[] = {{"WallNorth", {0, 0.3f, mid}, {span, 0.6f, 0.5f}},
                            {"WallSouth", {0, 0.3f, -mid}, {span, 0.6f, 0.5f}},
                            {"WallEast", {mid, 0.3f, 0}, {0.5f, 0.6f, span}},
                            {"WallWest", {-mid, 0.3f, 0}, {0.5f, 0.6f, span}}};
  for (const WallBox& w : walls) {
    GameObject* wall = ShapeBuilder::Part(nullptr, w.name, PrimitiveMeshes::Cube(), ShapeBuilder::Lit(kStone), w.at, w.size);
    wall->setTag("Wall");
    wall->AddComponent<BoxCollider>();
  }

  GameObject* bone = SnakeContent::Template(SnakeContent::kBoneKey);
  const Vector3 start = bone ? bone->transform()->position() : Vector3(0, SnakeContent::kHeight, 0);
  GameObject* headObj = Spawn(SnakeContent::kHeadKey, start);
  headObj->setName("Player");
  Rigidbody* body = headObj->AddComponent<Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  // The mouth: ahead of the head's centre, so the part just behind it is never touched.
  SphereCollider* mouth = headObj->AddComponent<SphereCollider>(Vector3(0.0f, 0.0f, 0.32f), 0.14f);
  mouth->setIsTrigger(true);
  Player* player = headObj->AddComponent<Player>();
  player->speed = kSpeed;
  player->bonesDistance = kBonesDistance;
  player->bonePrefab = bone;
  player->foodPrefab = SnakeContent::Template(SnakeContent::kFoodKey);
  for (int i = 1; i <= kStartParts; ++i)
    player->tails.emplace_back(
        Spawn(SnakeContent::kBoneKey, start - Vector3(0, 0, kBonesDistance * static_cast<float>(i)))->transform());

  // The screen: lives and food on backing bands, the flash, the game-over panel.
  Transform* c = screen.canvas;
  RectTransform* livesBand = W::Box("LivesBand", c, {0.5f, 1}, {0, -14}, {360, 60});
  W::Panel(livesBand, {0, 0, 0, 0.45f})->raycastTarget = false;
  player->livesText = W::Label(W::Fill("Lives", livesBand->transform()), "", 36, TextAnchor::MiddleCenter, W::kAccent);
  RectTransform* foodBand = W::Box("FoodBand", c, {0.5f, 1}, {0, -80}, {220, 46});
  W::Panel(foodBand, {0, 0, 0, 0.35f})->raycastTarget = false;
  Text* eaten = W::Label(W::Fill("Food", foodBand->transform()), "", 28, TextAnchor::MiddleCenter, Color::white());

  RectTransform* flash = W::Fill("Flash", c);
  Image* flashImage = W::Panel(flash, {0.9f, 0.1f, 0.1f, 0.0f});
  flashImage->raycastTarget = false;
  flash->gameObject()->SetActive(false);

  RectTransform* panel = W::Box("GameOver", c, {0.5f, 0.5f}, {0, 20}, {640, 440});
  W::Panel(panel, W::kPanel);
  Transform* p = panel->transform();
  W::Label(W::Box("Heading", p, {0.5f, 1}, {0, -24}, {600, 90}), "GAME OVER", 72, TextAnchor::MiddleCenter, W::kAccent);
  Text* result = W::Label(W::Box("Result", p, {0.5f, 1}, {0, -120}, {600, 50}), "", 34, TextAnchor::MiddleCenter);
  Text* countdown =
      W::Label(W::Box("Countdown", p, {0.5f, 1}, {0, -172}, {600, 40}), "", 26, TextAnchor::MiddleCenter, W::kSoftText);

  // Play again goes through a loading screen of its own (LevelLoader1) over everything.
  W::LoadingScreen loading = W::MakeLoadingScreen(screen.overlay, "Three lives. Apples make you longer.");
  GameObject* loaderObj = GameObject::Create("Loader");
  LevelLoader1* loader = loaderObj->AddComponent<LevelLoader1>();
  loader->loadingScreen = loading.screen;
  loader->slider = loading.slider;
  loader->sceneNameText = loading.caption;
  Handle<LevelLoader1> again(loader);
  Button* playAgain = W::MakeButton("PlayAgain", p, {0.5f, 0}, {0, 130}, {400, 84}, "Play again", [again] {
    LevelLoader1* l = again.get();
    Scene* here = SceneManager::GetActiveScene();
    if (l && here) l->LoadLevel(here->buildIndex());
  });
  Handle<MainMenu> menu(screen.controls->GetComponent<MainMenu>());
  Button* toMenu = W::MakeButton("ToMenu", p, {0.5f, 0}, {0, 30}, {400, 80}, "Menu",
                                 [menu] {
                                   if (MainMenu* m = menu.get()) m->LoadScene(kMenuScene);
                                 },
                                 W::Style::Secondary);
  ButtonNavigator* nav = panel->gameObject()->AddComponent<ButtonNavigator>();
  nav->buttons = {playAgain, toMenu};
  nav->highlight = W::Highlight(p);
  screen.controls->GetComponent<BackOnEscape>()->blockWhileActive = loading.screen;

  SnakeHud* hud = GameObject::Create("Hud")->AddComponent<SnakeHud>();
  hud->player = player;
  hud->eatenText = eaten;
  hud->flash = flashImage;
  hud->gameOverPanel = panel->gameObject();
  hud->resultText = result;
  hud->countdownText = countdown;
  AudioSource* audio = hud->gameObject()->AddComponent<AudioSource>();
  audio->playOnAwake = false;
  GameAudio::Route(hud->gameObject(), GameAudio::kEffectsGroup);
  hud->audio = audio;
  hud->eatSound = SnakeContent::EatSound();
  hud->dieSound = SnakeContent::DieSound();
  hud->gameOverSound = SnakeContent::GameOverSound();
  return player;
}

// ---- the straight tails ----

void SnakeScenes::BuildTailScene() {
  Screen screen = Common("Snake parade",
                         "Each part jumps into the spot ahead once that spot is a part's length away. "
                         "\"Add a part\": a new one waits in the burrow until the chain takes it.",
                         7.5f);
  // One number sets both the grass, 16 units across, and the WrapAround limit, so the heads wrap
  // at the edge of what is drawn.
  constexpr float kLimit = 8.0f;
  Ground("Grass", 2 * kLimit, 0.0f, SnakeContent::GrassFloor(2 * kLimit));
  Ground("Field", 60.0f, -0.01f, ShapeBuilder::Lit(kDarkGround));
  Burrow();

  struct Runner {
    const char* bone;
    Vector3 start;
    float heading;  // degrees about the vertical
    // Being per frame, the pace follows the frame rate: 0.05 is 3 units a second at 60 frames and
    // half that at 30.
    float speed;    // world units per frame
  };
  const Runner runners[] = {{SnakeContent::kBoneKey, {-6, SnakeContent::kHeight, 3}, 90, 0.05f},
                            {SnakeContent::kBoneOrangeKey, {6, SnakeContent::kHeight, -0.5f}, -90, 0.035f},
                            {SnakeContent::kBoneBlueKey, {-2, SnakeContent::kHeight, -6}, 30, 0.045f}};
  std::vector<Handle<SnakeTail>> heads;
  for (const Runner& r : runners) {
    const Quaternion rot = math::Euler(0, r.heading, 0);
    GameObject* headObj = Spawn(SnakeContent::kHeadKey, r.start, rot);
    SnakeTail* tail = headObj->AddComponent<SnakeTail>();
    tail->speed = r.speed;  // different paces show the ripple at different rates
    tail->bonesDistance = kBonesDistance;
    tail->bonePrefab = SnakeContent::Template(r.bone);
    // Turns "one spacing behind" into the runner's own direction. At a heading of 90 degrees
    // forward is +x, so the parts trail towards -x from the start point.
    const Vector3 back = rot * Vector3(0, 0, -kBonesDistance);
    // The parts get the head's rotation too, so the chain starts straight with its ridges in line.
    for (int i = 1; i <= 8; ++i) tail->tails.emplace_back(Spawn(r.bone, r.start + back * static_cast<float>(i), rot)->transform());
    headObj->AddComponent<WrapAround>()->limit = kLimit;
    heads.emplace_back(tail);
  }
  // The lambda copies the handles, as the local vector is gone by the time of a press. One press
  // adds a part to each runner whose tail still exists.
  CornerButton(screen, "AddPart", "Add a part", 260, [heads] {
    for (const Handle<SnakeTail>& h : heads)
      if (SnakeTail* t = h.get()) t->AddTail();
  });
}

// ---- the path snake ----

void SnakeScenes::BuildPathScene() {
  Screen screen = Common("Long snake",
                         "Steer: ← → or A D  ·  stick or d-pad  ·  hold a half of the screen. "
                         "The body follows the path the head took.",
                         6.0f);
  constexpr float kFloor = 40.0f;
  // The floor is kept in a variable, unlike in the other scenes, because the camera is handed it
  // along with the head to follow.
  GameObject* floor = Ground("Grass", kFloor, 0.0f, SnakeContent::GrassFloor(kFloor));

  GameObject* headObj = Spawn(SnakeContent::kHeadKey, {0, SnakeContent::kHeight, 0});
  moverotation* mover = headObj->AddComponent<moverotation>();
  mover->moveSpeed = 4.0f;
  mover->steerSpeed = 160.0f;
  mover->Gap = 8;
  // The body prefab is handed over here, but this builder spawns no parts itself.
  mover->bodyprefab = SnakeContent::Template(SnakeContent::kBoneOrangeKey);
  screen.camera->target = headObj->transform();
  screen.camera->floor = floor->transform();
  // Equal to the 2 units that one repeat of the grass covers, so a floor shifted by whole tiles
  // looks as if it had not moved. Change it together with GrassFloor.
  screen.camera->floorTile = 2.0f;
  Handle<moverotation> m(mover);
  CornerButton(screen, "Grow", "Grow", 200, [m] {
    if (moverotation* r = m.get()) r->GrowSnake();
  });
}

// ---- the breadcrumb follower ----

void SnakeScenes::BuildBreadcrumbScene() {
  // The returned Screen is not needed: this scene adds nothing to the canvas and keeps the camera
  // as Common set it.
  Common("Follow the leader",
                         "Move the leader with the arrow keys, WASD or the stick, or hold the mouse or a finger "
                         "where it should go. Left alone it wanders.",
                         7.5f);
  Ground("Grass", 16.0f, 0.0f, SnakeContent::GrassFloor(16.0f));
  Ground("Field", 60.0f, -0.01f, ShapeBuilder::Lit(kDarkGround));

  GameObject* leader = Spawn(SnakeContent::kHeadKey, {0, SnakeContent::kHeight, 0});
  leader->setName("Leader");
  leader->AddComponent<LeaderMover>();
  // The chain has its own object and the segments are spawned without a parent, so moving the
  // leader does not drag them along rigidly.
  GameObject* chain = GameObject::Create("Breadcrumbs");
  snake* body = chain->AddComponent<snake>();
  body->head = leader->transform();
  body->segmentSpacing = 0.5f;
  // The segments start 0.5 apart, equal to segmentSpacing, so the chain is already at its proper
  // spacing when it begins to follow. The sixteenth stands at z = -8, the edge of the 16 unit
  // grass.
  for (int i = 1; i <= 16; ++i)
    body->segments.emplace_back(
        Spawn(SnakeContent::kBoneBlueKey, {0, SnakeContent::kHeight, -0.5f * static_cast<float>(i)})->transform());
}
