#include "content/runner/LoadoutScreen.h"

// Sections: pictures; widget helpers; the stage; the screen's parts (the top bar, the
// character's and the run's choices, the actions, the tutorial's cover, the run, the
// panels, the keys); the builder.

#include <cmath>
#include <functional>
#include <string>

#include "content/menus/MenuWidgets.h"
#include "content/menus/SettingsPanel.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/MenuPanels.h"
#include "content/runner/OrientationLayout.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/render/Light.h"
#include "content/track/SkyDome.h"
#include "content/track/StreetAtlas.h"
#include "content/track/StreetBuilder.h"
#include "content/runner/RunScreenArt.h"
#include "content/runner/RunnerScene.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/SpriteArt.h"
#include "flow/LoadoutState.h"
#include "menus/Leaderboard.h"
#include "menus/MissionUI.h"
#include "menus/SettingPopup.h"
#include "minis/BackOnEscape.h"
#include "minis/ButtonNavigator.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using W = MenuWidgets;
using P = OrientationLayout::Placement;

namespace {

// ---- pictures ----

SpritePtr Disc() {
  static const SpritePtr s =
      SpriteArt::Coverage("Disc", {1, 1, 1, 1}, [](float x, float y) { return x * x + y * y <= 0.95f; });
  return s;
}

// The empty power-up slot: a dashed ring.
SpritePtr EmptySlot() {
  static const SpritePtr s = SpriteArt::Coverage("EmptySlot", {1, 1, 1, 0.55f}, [](float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x);
    return r > 0.72f && r < 0.88f && std::fmod(a + 3.2f, 0.6f) < 0.38f;
  });
  return s;
}

// ---- widget helpers ----

// A label that reads over the stage's sky and ground.
Text* Outlined(RectTransform* r, std::string text, int size, TextAnchor align, Color color = Color::white()) {
  Text* t = W::Label(r, std::move(text), size, align, color);
  t->outlineColor = W::kOutline;
  t->outlineWidth = 2.5f;
  t->wrap = false;
  return t;
}

// The parts of a selector row that Build hands on to the state. The choice between `row` and
// `arrows` matters: Build gives the state the whole row for the accessory and the power-up, which
// can then vanish with name and icon, but just the arrows for the character and the theme, whose
// name stays in view.
struct Selector {
  RectTransform* row = nullptr;     // the whole row
  RectTransform* arrows = nullptr;  // the two arrow buttons (shown only with a choice)
  Button* previous = nullptr;
  Button* next = nullptr;
};

// A row `width` wide with "<" at its left end and ">" at its right, stepping by -1 and +1.
Selector MakeSelector(const char* name, Transform* parent, Vector2 pos, float width, float height,
                      std::function<void(int)> step) {
  Selector s;
  s.row = W::Box(name, parent, {0.5f, 1}, pos, {width, height});
  // The arrows get a box of their own over the whole row, so one SetActive on it hides both and
  // leaves the row's other children alone.
  s.arrows = W::Fill("Arrows", s.row->transform());
  // The arrow buttons are squares as tall as the row. In a row 480 wide and 64 tall they leave 480
  // - 2 * 64 = 352 between them, which holds the name's backing of 480 - 150 = 330 with 11 to
  // spare on either side.
  s.previous = W::MakeButton("Previous", s.arrows->transform(), {0, 0.5f}, {0, 0}, {height, height}, "<",
                             [step] { step(-1); }, W::Style::Secondary);
  s.next = W::MakeButton("Next", s.arrows->transform(), {1, 0.5f}, {0, 0}, {height, height}, ">",
                         [step] { step(1); }, W::Style::Secondary);
  W::CaptionOf(s.previous)->fontSize = 34;
  W::CaptionOf(s.next)->fontSize = 34;
  return s;
}

// ---- the stage ----

struct Stage {
  // `root` carries the whole stage and is the one object to switch on or off; `camera` is passed
  // out so that the layout can reframe it.
  GameObject* root = nullptr;
  Transform* camera = nullptr;
};

Stage BuildStage(LoadoutState* state) {
  const int ui = LayerMask::NameToLayer("UI");
  Stage st;
  // Far behind the start of the track, where no run camera looks; shown with the loadout.
  st.root = GameObject::Create("LoadoutStage");
  st.root->transform()->setPosition({0.0f, 0.0f, -300.0f});
  Transform* root = st.root->transform();

  GameObject* cam = GameObject::Create("LoadoutCamera", root);
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 40.0f;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 200.0f;
  camera->depth = 1.0f;  // over the main camera, which sees nothing here
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.55f, 0.72f, 0.90f, 1.0f};
  camera->cullingMask = 1u << ui;
  st.camera = cam->transform();

  GameObject* stand = GameObject::Create("CharacterStand", root);
  state->charPosition = stand->transform();

  // The chosen theme's street (its stage mesh): the model stands on the far pavement in
  // front of a shop, the road between it and the camera; the sun throws its shadow there.
  GameObject* ground = GameObject::Create("Ground", root);
  ground->setLayer(ui);
  ground->transform()->setLocalPosition({0.0f, -StreetBuilder::kKerbHeight, 0.0f});
  state->UIGroundFilter = ground->AddComponent<MeshFilter>(PrimitiveMeshes::Quad());
  ground->AddComponent<MeshRenderer>()->setSharedMaterials(StreetAtlas::StageMaterials());
  // A shop's lamp that lights the model on a night street (ThemeLighting turns it on).
  GameObject* lamp = GameObject::Create("StageLamp", root);
  lamp->transform()->setLocalPosition({1.2f, 2.6f, -1.6f});
  Light* lampLight = lamp->AddComponent<Light>();
  lampLight->type = LightType::Point;
  lampLight->color = {1.0f, 0.8f, 0.52f};
  lampLight->range = 7.0f;
  lampLight->intensity = 0.0f;
  // A soft contact shadow under the model, under the sun's.
  GameObject* shadow = GameObject::Create("Shadow", root);
  shadow->setLayer(ui);
  shadow->transform()->setLocalPosition({0.0f, 0.01f, 0.0f});
  shadow->transform()->setLocalScale({0.9f, 1.0f, 0.9f});
  shadow->AddComponent<MeshFilter>(PrimitiveMeshes::Disc());
  shadow->AddComponent<MeshRenderer>()->setSharedMaterial(ShapeBuilder::Transparent({0.1f, 0.08f, 0.12f, 0.3f}));

  GameObject* sky = GameObject::Create("Sky", root);
  sky->setLayer(ui);
  state->skyMeshFilter = sky->AddComponent<MeshFilter>();
  sky->AddComponent<MeshRenderer>()->setSharedMaterial(SkyDome::Material());
  sky->AddComponent<FollowPosition>()->target = cam->transform();

  state->stage = st.root;
  st.root->SetActive(false);
  return st;
}

// ---- the screen's parts, in the order they are made (later ones draw over earlier ones) ----

// What every part builds on.
struct Screen {
  LoadoutState* state = nullptr;
  Transform* canvas = nullptr;
  OrientationLayout* layout = nullptr;
};

// Escape back to the title, and the balances.
void BuildTopBar(const Screen& screen) {
  LoadoutState* state = screen.state;
  Transform* c = screen.canvas;
  auto* back = c->gameObject()->AddComponent<BackOnEscape>();
  back->backScene = LoadoutScreen::kTitleScene;
  back->setEnabled(false);  // the loadout reads the keys itself (a panel closes first)
  state->back = back;

  RectTransform* balances = W::Box("Balances", c, {1, 1}, {-20, -20}, {320, 64});
  W::Panel(balances, {0.08f, 0.1f, 0.16f, 0.7f})->raycastTarget = false;
  W::Panel(W::Box("FishboneIcon", balances->transform(), {0, 0.5f}, {10, 0}, {44, 44}), Color::white())->sprite =
      RunScreenArt::Fishbone();
  state->coinsDisplay = W::Label(W::Box("Fishbones", balances->transform(), {0, 0.5f}, {60, 0}, {110, 56}), "0", 30,
                                 TextAnchor::MiddleLeft);
  W::Panel(W::Box("PremiumIcon", balances->transform(), {0, 0.5f}, {180, 0}, {38, 38}), Color::white())->sprite =
      RunScreenArt::Premium();
  state->premiumDisplay = W::Label(W::Box("Premium", balances->transform(), {0, 0.5f}, {226, 0}, {90, 56}), "0", 30,
                                   TextAnchor::MiddleLeft);
}

constexpr float kSelectorWidth = 480;
const Color kBacking{0.08f, 0.1f, 0.16f, 0.6f};

struct CharacterSelectors {
  Selector character, accessory;
};

// The character's name and its accessory, each between its arrows.
CharacterSelectors BuildCharacterChoice(const Screen& screen) {
  LoadoutState* state = screen.state;
  Handle<LoadoutState> st(state);
  RectTransform* who = W::Box("CharacterGroup", screen.canvas, {0.5f, 1}, {0, -100}, {kSelectorWidth, 150});
  screen.layout->Add(who, P{{0.5f, 1}, {0, -100}, {kSelectorWidth, 150}},
                     P{{0, 0.5f}, {30, 150}, {kSelectorWidth, 150}});
  W::Panel(W::Box("NameBack", who->transform(), {0.5f, 1}, {0, 0}, {kSelectorWidth - 150, 64}), kBacking)->raycastTarget =
      false;
  CharacterSelectors out;
  out.character = MakeSelector("CharacterSelect", who->transform(), {0, 0}, kSelectorWidth, 64, [st](int d) {
    if (LoadoutState* s = st.get()) s->ChangeCharacter(d);
  });
  state->charSelect = out.character.arrows;
  state->charNameDisplay =
      Outlined(W::Box("CharacterName", who->transform(), {0.5f, 1}, {0, 0}, {kSelectorWidth - 150, 64}), "", 40,
               TextAnchor::MiddleCenter);
  out.accessory = MakeSelector("AccessorySelect", who->transform(), {0, -80}, kSelectorWidth, 60, [st](int d) {
    if (LoadoutState* s = st.get()) s->ChangeAccessory(d);
  });
  const Selector& accessory = out.accessory;
  state->accessoriesSelector = accessory.row;
  W::Panel(W::Box("AccessoryBack", accessory.row->transform(), {0.5f, 0.5f}, {0, 0}, {kSelectorWidth - 150, 60}), kBacking)
      ->raycastTarget = false;
  Image* accessoryIcon = W::Panel(W::Box("AccessoryIcon", accessory.row->transform(), {0.5f, 0.5f}, {-140, 0}, {48, 48}),
                                  Color::white());
  accessoryIcon->preserveAspect = true;
  state->accessoryIconDisplay = accessoryIcon;
  state->accesoryNameDisplay = Outlined(W::Box("AccessoryName", accessory.row->transform(), {0.5f, 0.5f}, {20, 0}, {280, 56}),
                                        "None", 30, TextAnchor::MiddleCenter, {1.0f, 0.92f, 0.7f, 1.0f});
  return out;
}

struct RunSelectors {
  Selector theme, powerup;
};

// The theme and the power-up to spend, each between its arrows.
RunSelectors BuildRunChoice(const Screen& screen) {
  LoadoutState* state = screen.state;
  Handle<LoadoutState> st(state);
  RectTransform* choices = W::Box("ChoiceGroup", screen.canvas, {0.5f, 0}, {0, 430}, {kSelectorWidth, 150});
  screen.layout->Add(choices, P{{0.5f, 0}, {0, 430}, {kSelectorWidth, 150}},
                     P{{0, 0.5f}, {30, -80}, {kSelectorWidth, 150}});
  RectTransform* themeRow = W::Box("ThemeRow", choices->transform(), {0.5f, 1}, {0, 0}, {kSelectorWidth, 64});
  W::Panel(W::Box("ThemeBack", themeRow->transform(), {0.5f, 0.5f}, {0, 0}, {kSelectorWidth - 150, 64}), kBacking)
      ->raycastTarget = false;
  RunSelectors out;
  out.theme = MakeSelector("ThemeSelect", themeRow->transform(), {0, 0}, kSelectorWidth, 64, [st](int d) {
    if (LoadoutState* s = st.get()) s->ChangeTheme(d);
  });
  state->themeSelect = out.theme.arrows;
  Image* themeIcon = W::Panel(W::Box("ThemeIcon", themeRow->transform(), {0.5f, 0.5f}, {-130, 0}, {48, 48}), Color::white());
  themeIcon->preserveAspect = true;
  state->themeIcon = themeIcon;
  state->themeNameDisplay = Outlined(W::Box("ThemeName", themeRow->transform(), {0.5f, 0.5f}, {20, 0}, {260, 60}), "", 32,
                                     TextAnchor::MiddleCenter);

  out.powerup = MakeSelector("PowerupSelect", choices->transform(), {0, -82}, kSelectorWidth, 64, [st](int d) {
    if (LoadoutState* s = st.get()) s->ChangeConsumable(d);
  });
  const Selector& powerup = out.powerup;
  state->powerupSelect = powerup.row;
  W::Panel(W::Box("PowerupBack", powerup.row->transform(), {0.5f, 0.5f}, {0, 0}, {kSelectorWidth - 150, 64}), kBacking)
      ->raycastTarget = false;
  Image* powerupIcon = W::Panel(W::Box("PowerupIcon", powerup.row->transform(), {0.5f, 0.5f}, {-130, 0}, {52, 52}),
                                Color::white());
  powerupIcon->preserveAspect = true;
  state->powerupIcon = powerupIcon;
  state->noItemIcon = EmptySlot();
  state->powerupNameDisplay = W::Label(W::Box("PowerupName", powerup.row->transform(), {0.5f, 0.5f}, {10, 0}, {200, 56}),
                                       "None", 28, TextAnchor::MiddleCenter);
  state->powerupNameDisplay->wrap = false;
  state->powerupCount = W::Label(W::Box("PowerupCount", powerup.row->transform(), {0.5f, 0.5f}, {130, 0}, {60, 56}), "",
                                 30, TextAnchor::MiddleCenter, W::kAccent);
  return out;
}

// "Missions" (with the badge of complete missions), "Leaderboard", "Challenges", "Shop" and
// "Settings", in that order.
std::vector<Button*> BuildActions(const Screen& screen) {
  LoadoutState* state = screen.state;
  RectTransform* actions = W::Box("Actions", screen.canvas, {0.5f, 0}, {0, 40}, {620, 170});
  screen.layout->Add(actions, P{{0.5f, 0}, {0, 40}, {620, 170}}, P{{1, 0.5f}, {-30, -110}, {440, 260}});
  Transform* a = actions->transform();
  struct Action {
    const char* name;
    const char* caption;
    std::function<void()> press;
    P portrait, landscape;
  };
  const Vector2 wide{200, 76}, half{215, 76};
  const Action list[] = {
      {"Missions", "Missions", W::On<LoadoutState>(state, [](LoadoutState& s) { s.OpenMissions(); }),
       P{{0.5f, 1}, {-210, 0}, wide}, P{{0.5f, 1}, {-112, 0}, half}},
      {"Leaderboard", "Leaderboard", W::On<LoadoutState>(state, [](LoadoutState& s) { s.Openleaderboard(); }),
       P{{0.5f, 1}, {0, 0}, wide}, P{{0.5f, 1}, {112, 0}, half}},
      {"Challenges", "Challenges", W::On<LoadoutState>(state, [](LoadoutState& s) { s.OpenChallenges(); }),
       P{{0.5f, 1}, {210, 0}, wide}, P{{0.5f, 1}, {-112, -92}, half}},
      {"Shop", "Shop", W::On<LoadoutState>(state, [](LoadoutState& s) { s.GoToStore(); }), P{{0.5f, 1}, {-105, -92}, wide},
       P{{0.5f, 1}, {112, -92}, half}},
      {"Settings", "Settings", W::On<LoadoutState>(state, [](LoadoutState& s) { s.OpenSettings(); }),
       P{{0.5f, 1}, {105, -92}, wide}, P{{0.5f, 1}, {0, -184}, half}},
  };
  std::vector<Button*> actionButtons;
  for (const Action& act : list) {
    Button* b = W::MakeButton(act.name, a, act.portrait.anchor, act.portrait.position, act.portrait.size, act.caption,
                              act.press, W::Style::Secondary);
    W::CaptionOf(b)->fontSize = 28;
    screen.layout->Add(b->rectTransform(), act.portrait, act.landscape);
    actionButtons.push_back(b);
  }
  // The badge of complete missions, on the missions button's corner.
  RectTransform* badge = W::Box("Badge", actionButtons[0]->transform(), {1, 1}, {14, 14}, {40, 40});
  Image* disc = W::Panel(badge, {0.9f, 0.2f, 0.2f, 1.0f});
  disc->sprite = Disc();
  disc->raycastTarget = false;
  state->missionsBadge = badge->gameObject();
  state->missionsBadgeText = W::Label(W::Fill("Count", badge->transform()), "0", 24, TextAnchor::MiddleCenter);
  badge->gameObject()->SetActive(false);
  return actionButtons;
}

// The tutorial's cover: until the tutorial is done, only "Run!" (and "Back") can be pressed.
void BuildTutorialCover(const Screen& screen) {
  LoadoutState* state = screen.state;
  RectTransform* blocker = W::Fill("TutorialBlocker", screen.canvas);
  W::Panel(blocker, {0.03f, 0.04f, 0.08f, 0.78f});
  state->tutorialBlocker = blocker->gameObject();
  RectTransform* prompt = W::Box("TutorialPrompt", blocker->transform(), {0.5f, 0.5f}, {0, 140}, {600, 160});
  screen.layout->Add(prompt, P{{0.5f, 0.5f}, {0, 140}, {600, 160}}, P{{0.5f, 0.5f}, {-190, 0}, {600, 160}});
  Text* welcome = W::Label(prompt, "Welcome to the alleys!\nPress Run! to learn the moves.", 36, TextAnchor::MiddleCenter);
  welcome->wrap = true;
  state->tutorialPrompt = prompt->gameObject();
  blocker->gameObject()->SetActive(false);
}

// The challenge line over "Run!".
Button* BuildRun(const Screen& screen) {
  LoadoutState* state = screen.state;
  RectTransform* runGroup = W::Box("RunGroup", screen.canvas, {0.5f, 0}, {0, 240}, {440, 160});
  screen.layout->Add(runGroup, P{{0.5f, 0}, {0, 240}, {440, 160}}, P{{1, 0.5f}, {-30, 150}, {440, 160}});
  Text* challenge = Outlined(W::Box("Challenge", runGroup->transform(), {0.5f, 1}, {0, 0}, {440, 44}), "Normal run", 28,
                             TextAnchor::MiddleCenter, {1.0f, 0.92f, 0.7f, 1.0f});
  state->challengeDisplay = challenge;
  Button* run = W::MakeButton("Run", runGroup->transform(), {0.5f, 0}, {0, 0}, {440, 104}, "Loading...",
                              W::On<LoadoutState>(state, [](LoadoutState& s) { s.StartGame(); }));
  W::CaptionOf(run)->fontSize = 48;
  state->runButton = run;
  return run;
}

// The leaderboard, the missions and the challenges, hidden until opened.
void BuildPanels(const Screen& screen) {
  LoadoutState* state = screen.state;
  Transform* c = screen.canvas;
  Handle<LoadoutState> st(state);
  state->leaderboard = MenuPanels::LeaderboardPanel(c);
  state->leaderboard->watchBest = [] { ReplayScene::WatchBest(RunnerScene::kSceneName); };
  state->missionPopup = MenuPanels::MissionsPanel(c);
  const MenuPanels::Frame challenges = MenuPanels::PanelFrame("ChallengesPanel", c, "Challenges", {600, 560});
  state->challengesPopup = challenges.root;
  challenges.close->onClick.AddListener(W::On<LoadoutState>(state, [](LoadoutState& s) { s.CloseChallenges(); }));
  for (int i = 0; i < LoadoutState::k_ChallengeCount; ++i) {
    const auto kind = static_cast<LoadoutState::Challenge>(i);
    const float y = -84.0f - 98.0f * static_cast<float>(i);
    W::MakeButton(LoadoutState::ChallengeName(kind), challenges.panel->transform(), {0, 1}, {24, y}, {220, 80},
                  LoadoutState::ChallengeName(kind), [st, kind] {
                    if (LoadoutState* s = st.get()) s->ChooseChallenge(kind);
                  },
                  kind == LoadoutState::Challenge::Normal ? W::Style::Primary : W::Style::Secondary);
    Text* line = W::Label(W::Box("Description", challenges.panel->transform(), {0, 1}, {262, y}, {316, 80}),
                          state->ChallengeDescription(kind), 24, TextAnchor::MiddleLeft, W::kSoftText);
    line->wrap = true;
  }
}

// The arrow keys' highlight (driven by the loadout) over the screen's buttons, "Run!" first.
void BuildKeys(const Screen& screen, Button* run, const CharacterSelectors& who, const RunSelectors& choice,
               const std::vector<Button*>& actions, Button* backButton) {
  LoadoutState* state = screen.state;
  auto* nav = screen.canvas->gameObject()->AddComponent<ButtonNavigator>();
  nav->highlight = W::Highlight(screen.canvas);
  nav->setEnabled(false);  // driven by the loadout (see LoadoutState)
  state->navigator = nav;
  state->screenButtons = {run,
                          who.character.previous,
                          who.character.next,
                          who.accessory.previous,
                          who.accessory.next,
                          choice.theme.previous,
                          choice.theme.next,
                          choice.powerup.previous,
                          choice.powerup.next};
  for (Button* b : actions) state->screenButtons.emplace_back(b);
  state->screenButtons.emplace_back(backButton);
}

}  // namespace

void LoadoutScreen::Build(LoadoutState* state) {
  state->limitedRunLength = kSprintLength;
  const Stage stage = BuildStage(state);

  Transform* c = W::Canvas("LoadoutCanvas", 10);
  GameObject* canvasObj = c->gameObject();
  state->inventoryCanvas = canvasObj;
  auto* layout = canvasObj->AddComponent<OrientationLayout>();

  // The model's framing: in portrait it stands above the column of choices, in landscape
  // in the middle between the two columns.
  layout->AddSpot({stage.camera, {0.0f, 1.45f, -5.8f}, {0.0f, 1.45f, -4.4f}, {13.0f, 0, 0}, {10.5f, 0, 0}});

  const Screen screen{state, c, layout};
  BuildTopBar(screen);
  const CharacterSelectors who = BuildCharacterChoice(screen);
  const RunSelectors choice = BuildRunChoice(screen);
  const std::vector<Button*> actions = BuildActions(screen);
  BuildTutorialCover(screen);
  // "Back" stands over the cover too: a first player may always leave.
  Button* backButton = W::MakeButton("Back", c, {0, 1}, {20, -20}, {150, 64}, "Back",
                                     W::On<LoadoutState>(state, [](LoadoutState& s) { s.GoBack(); }), W::Style::Secondary);
  Button* run = BuildRun(screen);
  BuildPanels(screen);

  // The settings, over the loadout on a canvas of their own.
  SettingPopup* settings = SettingsPanel::Build(nullptr);  // the music player's mixer
  settings->loadoutState = state;
  state->settingPopup = settings;

  BuildKeys(screen, run, who, choice, actions, backButton);
  canvasObj->SetActive(false);
}
