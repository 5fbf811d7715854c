// Sections: helpers; the stations (chase, wheel, tilt, words, switches, hop); the scene.

#include "content/minis/PlaygroundScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/menus/MenuWidgets.h"
#include "content/minis/BallDropper.h"
#include "content/minis/ChaseStatus.h"
#include "content/minis/EventCount.h"
#include "content/minis/HopBall.h"
#include "content/minis/KeySteer.h"
#include "content/minis/KeyTilt.h"
#include "content/minis/LampBoard.h"
#include "content/minis/MiniArt.h"
#include "content/minis/MiniSceneUi.h"
#include "content/minis/MinisContent.h"
#include "content/minis/OrthoFit.h"
#include "content/minis/SeatControl.h"
#include "content/minis/SetupStatus.h"
#include "content/minis/Spin.h"
#include "content/minis/StationTabs.h"
#include "content/minis/WavePhase.h"
#include "content/minis/WindowSizer.h"
#include "content/minis/WrapX.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "minis/Accelerometer.h"
#include "minis/ButtonNavigator.h"
#include "minis/FPSDisplay.h"
#include "minis/HashTableSortKeysfromValues.h"
#include "minis/Spaceship.h"
#include "minis/audiolist.h"
#include "minis/clamp.h"
#include "minis/convertGtoT.h"
#include "minis/detachchild.h"
#include "minis/distbyspeed.h"
#include "minis/drag.h"
#include "minis/dragobject.h"
#include "minis/enablecom.h"
#include "minis/enablecomcir.h"
#include "minis/fb.h"
#include "minis/ga.h"
#include "minis/jump.h"
#include "minis/record.h"
#include "minis/rotate.h"
#include "minis/sinemovimento.h"
#include "minis/stringcompare.h"
#include "minis/test.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;
using SB = ShapeBuilder;

namespace {

// ---- helpers ----

struct Ctx {
  // What the station builders share while the scene is being built: the overlay, the parent of the
  // station roots, and the tab list that Open appends to. Build fills it before it calls the first
  // station.
  MiniSceneUi::Parts ui;
  Transform* stations = nullptr;
  StationTabs* tabs = nullptr;
};

// Makes a sprite object whose position and turn about z are relative to the parent. A higher order
// is drawn over a lower one, which is how overlapping pieces at the same depth are layered.
SpriteRenderer* Flat(const char* name, Transform* parent, SpritePtr sprite, Vector3 at, Color c, int order = 0,
                     float degrees = 0) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->setLocalPosition(at);
  go->transform()->setLocalEulerAngles({0, 0, degrees});
  SpriteRenderer* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(sprite);
  sr->color = c;
  sr->sortingOrder = order;
  return sr;
}

// A ball that physics moves within the scene's plane. The collider's radius is in local units and
// grows with the object's scale: a radius of 0.3 gives a scale of 0.6, and 0.5 * 0.6 is 0.3 again,
// so mesh and collider agree.
GameObject* Ball(const char* name, Transform* parent, Vector3 at, float radius, Color c) {
  GameObject* b = SB::Part(parent, name, PrimitiveMeshes::Sphere(), SB::Lit(c), at, Vector3(radius * 2));
  b->AddComponent<SphereCollider>(Vector3(0), 0.5f);
  Rigidbody* rb = b->AddComponent<Rigidbody>();
  rb->setConstraints(kFreezePositionZ);
  return b;
}

// A side barrier with a collider and no mesh of its own. It is 0.4 thick, so a wall at x = 7.6 has
// its inner face at 7.4.
GameObject* Wall(Transform* parent, float x) {
  GameObject* w = SB::Pivot(parent, "Wall", {x, 0, 0});
  w->AddComponent<BoxCollider>(Vector3(0), Vector3(0.4f, 14, 4));
  return w;
}

// The two halves of a station: objects in the world under root, buttons on the canvas under
// widgets. They hang in separate trees, so both have to be switched to show or hide a station.
struct Station {
  Transform* root;
  Transform* widgets;
};

// Starts a station and enters it in the tab list. The order of these calls is therefore the order
// of the tabs from left to right. The tab button stays null here, because its width depends on how
// many stations there are; Build fills it in once they are known.
Station Open(Ctx& c, const char* name, const char* hint) {
  Station s{GameObject::Create(name, c.stations)->transform(), MiniSceneUi::Group(c.ui, name)};
  c.tabs->stations.push_back({s.root->gameObject(), s.widgets->gameObject(), nullptr, hint});
  return s;
}

// The arrows or the d-pad move a highlight over a station's own buttons (rows of
// `columns`), Return or A press it; only while the station is shown.
void Keys(const Station& s, std::vector<Handle<Button>> buttons, int columns) {
  // Sits on the widgets' object, so it is switched on and off together with the buttons it steers.
  ButtonNavigator* nav = s.widgets->gameObject()->AddComponent<ButtonNavigator>();
  nav->buttons = std::move(buttons);
  nav->columns = columns;
  nav->highlight = MenuWidgets::Highlight(s.widgets);
}

// ---- the stations ----

void Chase(Ctx& c) {
  Station s = Open(c, "Chase", "Move the pointer: the kite follows it (kept below the clouds), the bird chases the kite.");
  for (int i = 0; i < 4; ++i)
    Flat("Hill", s.root, MiniArt::Disc(128, 30), {-6.0f + 4.2f * static_cast<float>(i), -5.4f, 1},
         {0.50f, 0.74f, 0.42f, 1}, -2);
  // Centred at y = -24 and 40 high after scaling, so the upper edge is at -24 + 20 = -4.
  SpriteRenderer* meadow = Flat("Meadow", s.root, MiniArt::Block(8, 8, 8), {0, -24, 1}, {0.47f, 0.70f, 0.40f, 1}, -1);
  meadow->transform()->setLocalScale({40, 40, 1});  // from y = -4 down, out of every view
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k)
      Flat("Cloud", s.root, MiniArt::Disc(128, 110 - 20 * (k % 2)),
           {-5.8f + 3.8f * static_cast<float>(i) + 0.8f * static_cast<float>(k), 4.0f + 0.15f * (k % 2) + 0.2f * (i % 2), 1},
           {1, 1, 1, 0.95f}, -1);
  // The visible pieces are children of an empty object, so the behaviours added to it below move
  // sail, spar and tail as one.
  GameObject* kite = GameObject::Create("Kite", s.root);
  Flat("Sail", kite->transform(), MiniArt::Block(48, 48, 70), {0, 0, 0}, {0.90f, 0.25f, 0.30f, 1}, 3, 45);
  Flat("Spar", kite->transform(), MiniArt::Block(4, 92, 100), {0, 0, 0}, {0.35f, 0.2f, 0.1f, 1}, 4);
  for (int i = 1; i <= 4; ++i)
    Flat("Tail", kite->transform(), MiniArt::Block(12, 12, 100), {0.08f * static_cast<float>(i % 2), -0.25f - 0.22f * static_cast<float>(i), 0},
         {0.98f, 0.80f, 0.2f, 1}, 3, 45);
  kite->AddComponent<drag>();  // no dot to stamp: it only follows the pointer
  clamp* band = kite->AddComponent<clamp>();
  band->minY = -1.8f;
  band->maxY = 3.0f;
  GameObject* bird = GameObject::Create("Bird", s.root);
  bird->transform()->setPosition({-5, 1, 0});
  Flat("Body", bird->transform(), MiniArt::Disc(64, 120), {0, 0, 0}, {0.20f, 0.22f, 0.30f, 1}, 3);
  Flat("Wing", bird->transform(), MiniArt::Disc(64, 110), {-0.1f, 0.15f, 0}, {0.30f, 0.32f, 0.42f, 1}, 4, 20);
  Flat("Beak", bird->transform(), MiniArt::Block(16, 8, 100), {0.3f, 0.02f, 0}, {0.98f, 0.65f, 0.1f, 1}, 2);
  // The chase is kept on the station's root rather than on the bird, and is told which object
  // pursues and which is pursued.
  distbyspeed* chase = s.root->gameObject()->AddComponent<distbyspeed>();
  chase->Object1 = bird;
  chase->Object2 = kite;
  chase->Speed = 2.5f;
  ChaseStatus* status = s.root->gameObject()->AddComponent<ChaseStatus>();
  status->chase = chase;
  status->status = c.ui.status;
}

void Wheel(Ctx& c) {
  Station s = Open(c, "Wheel", "Drag sideways to turn the wheel (a screen's width is one turn); the wave runs with it.");
  GameObject* wheel = SB::Pivot(s.root, "Wheel", {-3.8f, 0.8f, 0});
  // A cylinder stands along y, so it is turned 90 degrees about x to face the camera. The smaller
  // face lies nearer to the camera than the rim, which leaves the rim showing as a ring.
  SB::Part(wheel->transform(), "Rim", PrimitiveMeshes::Cylinder(), SB::Lit({0.30f, 0.30f, 0.35f}), {0, 0, 0.1f},
           {3.4f, 0.2f, 3.4f}, {90, 0, 0});
  SB::Part(wheel->transform(), "Face", PrimitiveMeshes::Cylinder(), SB::Lit({0.95f, 0.90f, 0.75f}), {0, 0, 0},
           {3.0f, 0.22f, 3.0f}, {90, 0, 0});
  // A bar runs right through the middle, so six of them 30 degrees apart (0 to 150) look like
  // twelve spokes; a seventh at 180 would cover the first. The red one lets the player see how far
  // the wheel has turned.
  for (int i = 0; i < 6; ++i)
    SB::Part(wheel->transform(), "Spoke", PrimitiveMeshes::Cube(),
             SB::Lit(i == 0 ? Color(0.90f, 0.25f, 0.25f) : Color(0.45f, 0.35f, 0.25f)), {0, 0, -0.15f},
             {0.14f, 2.8f, 0.1f}, {0, 0, 30.0f * static_cast<float>(i)});
  SB::Part(wheel->transform(), "Hub", PrimitiveMeshes::Sphere(), SB::Lit({0.25f, 0.25f, 0.3f}), {0, 0, -0.2f}, Vector3(0.5f));
  wheel->AddComponent<rotate>();

  // The wave: 27 dots along the holder's z, which the holder turns onto the screen's x.
  GameObject* holder = SB::Pivot(s.root, "Wave", {-0.8f, 0.8f, 0});
  holder->transform()->setLocalEulerAngles({0, 90, 0});
  holder->transform()->setLocalScale(Vector3(0.28f));
  sinemovimento* wave = holder->AddComponent<sinemovimento>();
  wave->waveDotPrefab = MinisContent::WaveDot();
  // In the holder's local units: with its scale of 0.28 the wave rises 5 * 0.28 = 1.4 in the
  // world.
  wave->amplitude = 5;
  wave->waveLength = 9.42f;  // a wave and a half across the row
  // Ties the two together: it is given the wheel's transform to read and the wave to drive, so
  // both must exist by now.
  WavePhase* link = holder->AddComponent<WavePhase>();
  link->wheel = wheel->transform();
  link->wave = wave;
}

void Tilt(Ctx& c) {
  Station s = Open(c, "Tilt", "Tilt the phone or the gamepad (or hold the arrow keys): the marble rolls, the ship slides.");
  SB::Part(s.root, "Shelf", PrimitiveMeshes::Cube(), SB::Lit({0.55f, 0.45f, 0.35f}), {0, -2.1f, 0}, {15, 0.3f, 1});
  // The marble gets no collider or body here, so its height has to be right from the start: the
  // shelf's top is at -2.1 + 0.15 = -1.95, and a marble of radius 0.45 resting there has its
  // middle at -1.5.
  GameObject* marble = SB::Part(s.root, "Marble", PrimitiveMeshes::Sphere(), SB::Lit({0.25f, 0.55f, 0.95f}),
                                {0, -1.5f, 0}, Vector3(0.9f));
  marble->AddComponent<Accelerometer>();
  marble->AddComponent<WrapX>();
  GameObject* ship = SB::Pivot(s.root, "Ship", {0, 1.6f, 0});
  SB::Part(ship->transform(), "Hull", PrimitiveMeshes::Sphere(), SB::Lit({0.85f, 0.85f, 0.90f}), {0, 0, 0},
           {1.6f, 0.6f, 0.6f});
  SB::Part(ship->transform(), "Cabin", PrimitiveMeshes::Sphere(), SB::Lit({0.35f, 0.75f, 0.95f}), {0, 0.25f, -0.1f},
           Vector3(0.5f));
  SB::Part(ship->transform(), "Fin", PrimitiveMeshes::Cube(), SB::Lit({0.90f, 0.30f, 0.25f}), {0, -0.35f, 0},
           {1.0f, 0.15f, 0.2f});
  // The hull, cabin and fin are just looks; this one sphere on the unscaled parent stands for the
  // whole ship in collisions.
  ship->AddComponent<SphereCollider>(Vector3(0), 0.7f);
  Rigidbody* rb = ship->AddComponent<Rigidbody>();
  rb->setUseGravity(false);
  // Leaves movement along x as the ship's one freedom, so a bump against a wall cannot tip it or
  // push it out of line. With the walls' inner faces at 7.4 and a radius of 0.7, its middle stops
  // at about x = 6.7.
  rb->setConstraints(kFreezeRotation | kFreezePositionY | kFreezePositionZ);
  ship->AddComponent<Spaceship>();
  Wall(s.root, -7.6f);
  Wall(s.root, 7.6f);
  s.root->gameObject()->AddComponent<KeyTilt>();
}

void Words(Ctx& c) {
  Station s = Open(c, "Words", "Pick a word: the lamp of every colour it names lights up.");
  stringcompare* words = s.root->gameObject()->AddComponent<stringcompare>();
  // A word may stand in several lists: "apple" is in red and green, so it names two colours.
  // "stone", offered as a button below, is in none of them.
  words->red = {"cherry", "apple", "tomato", "fire"};
  words->green = {"apple", "leaf", "frog", "grass"};
  words->blue = {"sky", "sea", "whale"};
  words->yellow = {"sun", "lemon", "banana"};
  words->brown = "chestnut";
  LampBoard* board = s.root->gameObject()->AddComponent<LampBoard>();
  board->words = words;
  board->status = c.ui.status;
  // Pointers to the board's own fields, so the loop below can fill them by index. Their order is
  // the order of the lamps from left to right, x = -5 to 5 in steps of 2.5.
  Handle<Renderer>* lamps[] = {&board->red, &board->green, &board->blue, &board->yellow, &board->brown};
  for (int i = 0; i < 5; ++i) {
    GameObject* stand = SB::Part(s.root, "Stand", PrimitiveMeshes::Cylinder(), SB::Lit({0.35f, 0.35f, 0.38f}),
                                 {-5.0f + 2.5f * static_cast<float>(i), 0.6f, 0.3f}, {0.25f, 1.6f, 0.25f});
    (void)stand;
    // Unlit, so a lamp's colour shows as it is whatever the sun does; the dark grey is its look
    // before a word is picked.
    GameObject* lamp = SB::Part(s.root, "Lamp", PrimitiveMeshes::Sphere(), SB::Unlit({0.2f, 0.2f, 0.2f}),
                                {-5.0f + 2.5f * static_cast<float>(i), 1.9f, 0}, Vector3(1.3f));
    *lamps[i] = lamp->GetComponent<MeshRenderer>();
  }
  const std::vector<std::string> row1 = {"cherry", "apple", "leaf", "frog", "sky"};
  const std::vector<std::string> row2 = {"sea", "lemon", "sun", "chestnut", "stone"};
  Handle<LampBoard> b(board);
  std::vector<Handle<Button>> rows[2];
  for (int r = 0; r < 2; ++r) {
    // Rows are counted upwards from the hint, so the lower one is built first and takes row2. Row
    // 0 belongs to the station tabs, hence r + 1 below.
    const std::vector<std::string>& row = r == 0 ? row2 : row1;
    for (int i = 0; i < 5; ++i) {
      // A copy, captured by value: the word lists are locals that are gone by the time a button is
      // clicked.
      const std::string word = row[static_cast<size_t>(i)];
      rows[r].emplace_back(MiniSceneUi::RowButton(c.ui, i, 5, word, [b, word] {
        if (LampBoard* lb = b.get()) lb->SetWord(word);
      }, r + 1, s.widgets));
    }
  }
  // The arrows (or the d-pad) and Return (or A) pick a word too: the upper row first.
  std::vector<Handle<Button>> buttons = rows[1];
  buttons.insert(buttons.end(), rows[0].begin(), rows[0].end());
  Keys(s, std::move(buttons), 5);
}

// Builder handed to MinisContent::Template in Switches; its signature must match the function
// pointer expected there.
GameObject* ScreenSetup(const char* key) {
  GameObject* t = GameObject::CreateTemplate(key);
  t->AddComponent<test>();
  return t;
}

void Switches(Ctx& c) {
  Station s = Open(c, "Switches", "Switch the crate off and the balls fall through; let the seat go; resize the window.");
  GameObject* crate = SB::Part(s.root, "Crate", PrimitiveMeshes::Cube(), SB::Lit({0.75f, 0.55f, 0.30f}),
                               {-3.6f, 1.5f, 0}, {2.6f, 0.6f, 1.2f});
  crate->AddComponent<BoxCollider>();
  // Both switches sit on the crate itself, beside the renderer and the collider.
  enablecom* switches = crate->AddComponent<enablecom>();
  crate->AddComponent<enablecomcir>();
  GameObject* balls = SB::Pivot(s.root, "Balls", {0, 0, 0});
  BallDropper* dropper = balls->AddComponent<BallDropper>();
  // The drop range lies within the crate, which spans x = -4.9 to -2.3. Even at the ends a ball of
  // radius 0.3 reaches no further than -4.7 or -2.5, so it lands on the crate while that is on.
  dropper->minX = -4.4f;
  dropper->maxX = -2.8f;
  dropper->topY = 4.6f;
  dropper->floorY = -1.2f;  // out of sight behind the buttons: back to the top
  const Color colours[3] = {{0.95f, 0.35f, 0.3f}, {0.3f, 0.6f, 0.95f}, {0.95f, 0.8f, 0.25f}};
  for (int i = 0; i < 3; ++i)
    Ball("Ball", balls->transform(), {-4.2f + 0.7f * static_cast<float>(i), 3.0f + 0.8f * static_cast<float>(i), 0}, 0.3f,
         colours[i]);

  // The carousel: an arm turning about its middle, the seat (with a rider) at one end.
  GameObject* arm = SB::Part(s.root, "Arm", PrimitiveMeshes::Cube(), SB::Lit({0.4f, 0.4f, 0.45f}), {3.5f, 2.0f, 0},
                             {4.2f, 0.18f, 0.18f});
  arm->AddComponent<Spin>()->degreesPerSecond = 50;
  SB::Part(s.root, "Post", PrimitiveMeshes::Cylinder(), SB::Lit({0.3f, 0.3f, 0.32f}), {3.5f, 0.2f, 0.3f},
           {0.3f, 3.6f, 0.3f});
  // The seat hangs under the arm but does not take on its stretched scale.
  GameObject* hook = SB::Pivot(s.root, "Hook", {3.5f, 2.0f, 0});
  // Must be the same speed as the arm's, about the same middle: nothing else keeps the seat in
  // line with the arm, and different speeds would make them drift apart.
  hook->AddComponent<Spin>()->degreesPerSecond = 50;
  // Relative to the hook: 1.9 is just inside the arm's end at 4.2 / 2 = 2.1, and the negative z
  // brings the seat in front of the arm.
  const Vector3 onArm(1.9f, 0, -0.2f);
  GameObject* seat = SB::Part(hook->transform(), "Seat", PrimitiveMeshes::Cube(), SB::Lit({0.95f, 0.45f, 0.55f}), onArm,
                              Vector3(0.6f));
  // A child of the seat, so it goes along when the seat is let go. The seat's scale of 0.6 applies
  // to it: it sits 0.8 * 0.6 = 0.48 above the seat's middle and is 0.42 across.
  SB::Part(seat->transform(), "Rider", PrimitiveMeshes::Sphere(), SB::Lit({0.98f, 0.85f, 0.65f}), {0, 0.8f, 0},
           Vector3(0.7f));
  detachchild* detacher = s.root->gameObject()->AddComponent<detachchild>();
  convertGtoT* converter = s.root->gameObject()->AddComponent<convertGtoT>();
  SeatControl* control = s.root->gameObject()->AddComponent<SeatControl>();
  control->seat = seat;
  // The hook, not the visible arm, because the hook is the seat's parent; under the arm the seat
  // would be stretched by the arm's scale.
  control->arm = hook->transform();
  control->detacher = detacher;
  control->converter = converter;
  control->status = c.ui.status;
  // The same offset the seat was built with, so that its place on the arm is defined once.
  control->seatOnArm = onArm;
  SetupStatus* setup = s.root->gameObject()->AddComponent<SetupStatus>();
  setup->status = c.ui.status;
  setup->seat = control;
  WindowSizer* sizer = s.root->gameObject()->AddComponent<WindowSizer>();
  // Goes through the catalog, so entering the scene again finds the template already registered.
  sizer->setupTemplate = MinisContent::Template("Minis.ScreenSetup", ScreenSetup);

  Handle<enablecom> sw(switches);
  Handle<SeatControl> seatH(control);
  Handle<WindowSizer> sizeH(sizer);
  std::vector<Handle<Button>> buttons;
  // Four buttons in the upper row and three in the lower. The list must stay in reading order,
  // with the upper row full, since Keys breaks it into rows of 4: entries 0 to 3, then 4 to 6. The
  // actions go through handles, so a click after the component is gone does nothing.
  buttons.emplace_back(MiniSceneUi::RowButton(c.ui, 0, 4, "Crate off", [sw] { if (enablecom* e = sw.get()) e->disable(); }, 2, s.widgets));
  buttons.emplace_back(MiniSceneUi::RowButton(c.ui, 1, 4, "Crate on", [sw] { if (enablecom* e = sw.get()) e->enable(); }, 2, s.widgets));
  buttons.emplace_back(MiniSceneUi::RowButton(c.ui, 2, 4, "Let go", [seatH] { if (SeatControl* k = seatH.get()) k->LetGo(); }, 2, s.widgets));
  buttons.emplace_back(MiniSceneUi::RowButton(c.ui, 3, 4, "Catch", [seatH] { if (SeatControl* k = seatH.get()) k->Catch(); }, 2, s.widgets));
  buttons.emplace_back(MiniSceneUi::RowButton(c.ui, 0, 3, "960 x 540", [sizeH] { if (WindowSizer* w = sizeH.get()) w->Ask(960, 540); }, 1, s.widgets));
  buttons.emplace_back(MiniSceneUi::RowButton(c.ui, 1, 3, "1280 x 720", [sizeH] { if (WindowSizer* w = sizeH.get()) w->Ask(1280, 720); }, 1, s.widgets));
  buttons.emplace_back(MiniSceneUi::RowButton(c.ui, 2, 3, "540 x 960", [sizeH] { if (WindowSizer* w = sizeH.get()) w->Ask(540, 960); }, 1, s.widgets));
  Keys(s, std::move(buttons), 4);
}

void Hop(Ctx& c) {
  Station s = Open(c, "Hop", "Drag, or use the arrow keys, to move the pad: the balls hop after it.");
  // The top is at -2.75 + 0.25 = -2.5, the level that the heights of the pad and the balls below
  // are worked out from.
  GameObject* floor = SB::Part(s.root, "Floor", PrimitiveMeshes::Cube(), SB::Lit({0.45f, 0.62f, 0.40f}), {0, -2.75f, 0},
                               {16, 0.5f, 2});
  floor->AddComponent<BoxCollider>();
  Wall(s.root, -7.6f);
  Wall(s.root, 7.6f);
  GameObject* pad = SB::Part(s.root, "Pad", PrimitiveMeshes::Cylinder(), SB::Lit({0.98f, 0.75f, 0.2f}), {0, -2.45f, 0},
                             {1.8f, 0.1f, 1.2f});
  dragobject* slide = pad->AddComponent<dragobject>();
  slide->speedModifier = 0.015f;
  slide->minX = -6.5f;
  slide->maxX = 6.5f;
  KeySteer* keys = pad->AddComponent<KeySteer>();
  keys->speed = 5;
  // Copied from the drag's limits, so both ways of moving the pad stop at the same places. The
  // limits must be set on slide before this.
  keys->minX = slide->minX;
  keys->maxX = slide->maxX;
  jump* relay = pad->AddComponent<jump>();
  // Must be the same text as the tag set on the balls below.
  relay->tag = "Ball";
  const Color colours[4] = {{0.9f, 0.3f, 0.3f}, {0.3f, 0.5f, 0.95f}, {0.3f, 0.8f, 0.4f}, {0.85f, 0.4f, 0.85f}};
  const float xs[4] = {-6, -3.5f, 3.5f, 6};
  for (int i = 0; i < 4; ++i) {
    GameObject* b = Ball("Ball", s.root, {xs[i], -2.0f, 0}, 0.5f, colours[i]);
    b->setTag("Ball");
    HopBall* hop = b->AddComponent<HopBall>();
    hop->pad = pad->transform();
    // The height of a ball's middle at rest, not of the floor: the floor's top at -2.5 plus the
    // radius of 0.5. The balls are created at this height, so it has to change with the radius or
    // the floor.
    hop->floorY = -2.0f;
  }
  s.root->gameObject()->AddComponent<EventCount>()->status = c.ui.status;
}

}  // namespace

// ---- the scene ----

void PlaygroundScene::Build() {
  // Gravity, fog and ambient light are static settings outside any scene object, so they are set
  // here and do not depend on what was in force before.
  Physics::setGravity({0, -9.81f, 0});
  RenderSettings::setFog(false);
  RenderSettings::setAmbientLight({0.55f, 0.55f, 0.6f});

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.93f, 0.91f, 0.84f, 1};
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 50;
  // OrthoFit moves the camera in x and y but leaves this z alone. With the clip planes below 50,
  // the view covers z = -19.7 to 30.
  cam->transform()->setPosition({0, 0, -20});
  OrthoFit* fit = cam->AddComponent<OrthoFit>();
  // With the default top margin of 0.12 the free band is 1 - 0.12 - 0.24 = 0.64 of the height. On
  // a 16:9 screen the height decides: 4.0 / 0.64 = 6.25, and the camera sits at y = 0.4 - 0.12 *
  // 6.25 = -0.35. On a 9:16 screen the width decides: 7.8 / 0.5625 is about 13.9.
  fit->focus = {0, 0.4f};
  fit->halfWidth = 7.8f;
  fit->halfHeight = 4.0f;
  fit->bottomMargin = 0.24f;

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setEulerAngles({35, 25, 0});
  sun->AddComponent<Light>()->intensity = 0.9f;

  // Set-up steps and the catalogue's markers, on for the whole scene.
  GameObject* setup = GameObject::Create("Setup");
  setup->AddComponent<fb>();
  setup->AddComponent<ga>();
  setup->AddComponent<FPSDisplay>();
  setup->AddComponent<record>();
  setup->AddComponent<HashTableSortKeysfromValues>();
  audiolist* sounds = setup->AddComponent<audiolist>();
  for (float hz : {440.0f, 660.0f}) {
    // 2205 samples at 22050 a second last a tenth of a second. That holds 44 whole waves at 440 Hz
    // and 66 at 660 Hz, so the tone ends close to zero, without a click.
    std::vector<float> tone(2205);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = 0.2f * std::sin(6.2831853f * hz * static_cast<float>(i) / 22050.0f);
    auto clip = AudioClip::Create("Tone", static_cast<int>(tone.size()), 1, 22050);
    clip->SetData(tone);
    sounds->list.push_back(clip);
  }

  Ctx c;
  // Needed before the stations, which put their buttons on this canvas and keep its status text.
  // The 64 lowers the status line and the "Menu" button to clear the frame-time display. The hint
  // starts empty, as the tabs get the hint label and a text for each station.
  c.ui = MiniSceneUi::Build("", 64);
  c.stations = GameObject::Create("Stations")->transform();
  GameObject* tabsObj = GameObject::Create("Tabs");
  c.tabs = tabsObj->AddComponent<StationTabs>();
  c.tabs->hint = c.ui.hint;
  c.tabs->status = c.ui.status;
  Chase(c);
  Wheel(c);
  Tilt(c);
  Words(c);
  Switches(c);
  Hop(c);
  // Counted after the last station is added, because the count sets the width and place of the
  // tabs. Six of them are about 105 wide, the first at x = -283.
  const int n = static_cast<int>(c.tabs->stations.size());
  Handle<StationTabs> tabs(c.tabs);
  for (int i = 0; i < n; ++i) {
    // The reference holds because nothing is added to the list in this loop. The click handler
    // captures the index instead, which does not depend on where the list's storage lies.
    StationTabs::Station& st = c.tabs->stations[static_cast<size_t>(i)];
    // Made directly under the canvas rather than in a station's group, so the tabs stay in view
    // whichever station is shown.
    st.tab = MiniSceneUi::RowButton(c.ui, i, n, st.root->name(), [tabs, i] {
      if (StationTabs* t = tabs.get()) t->Select(i);
    });
  }
}
