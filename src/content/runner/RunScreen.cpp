// Sections: pieces; the in-run screen; the pause menu and the popups; the tutorial; the
// builder.

#include "content/runner/RunScreen.h"

#include <functional>
#include <string>

#include "audio/CountdownSound.h"
#include "character/CharacterInputController.h"
#include "content/audio/GameAudio.h"
#include "content/audio/GameSounds.h"
#include "content/menus/MenuWidgets.h"
#include "content/runner/InputPrompt.h"
#include "content/runner/RunScreenArt.h"
#include "flow/GameState.h"
#include "menus/PowerupIcon.h"
#include "minis/ButtonNavigator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace engine;
using W = MenuWidgets;

namespace {

// ---- pieces ----

const Color kPanel{0.08f, 0.10f, 0.16f, 0.85f};
// The in-run counters stand over the sky, clouds and street: a dark outline keeps them
// readable over any of it.
constexpr float kOutlineWidth = 3.0f;

// A label of the in-run screen, outlined.
Text* HudLabel(RectTransform* r, std::string text, int size, TextAnchor align, Color color = Color::white(),
               float outline = kOutlineWidth) {
  Text* t = W::Label(r, std::move(text), size, align, color);
  t->outlineColor = W::kOutline;
  t->outlineWidth = outline;
  return t;
}

Image* Picture(RectTransform* r, SpritePtr sprite, Color color = Color::white()) {
  Image* img = r->gameObject()->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->color = color;
  img->preserveAspect = true;
  return img;
}

// A prompt stands over whatever the street shows behind it (bright awnings, lit windows,
// dark alleys): a light edge around an almost opaque dark panel keeps it apart from all of it.
const Color kPromptEdge{0.96f, 0.95f, 0.90f, 1.0f};
const Color kPromptPanel{0.08f, 0.10f, 0.16f, 0.96f};

// A prompt's message for each kind of device, in InputKind's order.
struct Captions {
  const char* touch;
  const char* mouse;
  const char* keyboard;
  const char* gamepad;
};

struct PromptParts {
  GameObject* root;        // shown and hidden by the run state
  RectTransform* panel;    // inside the edge
  RectTransform* message;  // the message's rectangle, covering the panel
};

// A panel with a centred message in the player's terms, hidden until the run state shows it.
PromptParts Prompt(const char* name, Transform* parent, const Captions& c, float height = 150) {
  RectTransform* r = W::Box(name, parent, {0.5f, 0.5f}, {0, 60}, {660, height});
  W::Panel(r, kPromptEdge);
  RectTransform* panel = W::Fill("Panel", r->transform());
  panel->sizeDelta = {-8, -8};
  W::Panel(panel, kPromptPanel);
  RectTransform* message = W::Fill("Message", panel->transform());
  message->sizeDelta = {-24, 0};
  InputPrompt* prompt = r->gameObject()->AddComponent<InputPrompt>();
  prompt->label = HudLabel(message, c.touch, 36, TextAnchor::MiddleCenter, Color::white(), 2.0f);
  prompt->captions = {c.touch, c.mouse, c.keyboard, c.gamepad};
  r->gameObject()->SetActive(false);
  return {r->gameObject(), panel, message};
}

// The template of one power-up timer icon: the picture over a slider of the time left.
GameObject* PowerupIconTemplate() {
  GameObject* root = GameObject::CreateTemplate("PowerupIcon");
  RectTransform* r = RectTransform::GetOrAdd(root);
  r->anchorMin = r->anchorMax = r->pivot = {0, 1};
  r->sizeDelta = {90, 110};
  PowerupIcon* icon = root->AddComponent<PowerupIcon>();
  RectTransform* pic = W::Box("Icon", root->transform(), {0.5f, 1}, {0, 0}, {80, 80});
  icon->icon = Picture(pic, nullptr);
  RectTransform* bar = W::Box("Timer", root->transform(), {0.5f, 0}, {0, 6}, {80, 14});
  W::Panel(bar, {0, 0, 0, 0.6f});
  RectTransform* fill = W::Fill("Fill", bar->transform());
  W::Panel(fill, {0.4f, 0.95f, 0.45f, 1});
  Slider* slider = bar->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->setInteractable(false);
  slider->SetValueWithoutNotify(1.0f);
  icon->slider = slider;
  return root;
}

// ---- the in-run screen ----

// The balances, the score, the multiplier, the distance, the lives and the zone of the
// power-ups' timers.
void BuildCounters(GameState* state, Transform* w) {
  Picture(W::Box("FishboneIcon", w, {0, 1}, {24, -20}, {56, 56}), RunScreenArt::Fishbone());
  state->coinText = HudLabel(W::Box("Fishbones", w, {0, 1}, {90, -20}, {220, 56}), "0", 40, TextAnchor::MiddleLeft);
  Picture(W::Box("PremiumIcon", w, {0, 1}, {24, -82}, {48, 48}), RunScreenArt::Premium());
  state->premiumText = HudLabel(W::Box("Premium", w, {0, 1}, {90, -78}, {220, 56}), "0", 34, TextAnchor::MiddleLeft);

  state->scoreText = HudLabel(W::Box("Score", w, {0.5f, 1}, {0, -14}, {420, 64}), "0", 52, TextAnchor::MiddleCenter);
  state->multiplierText = HudLabel(W::Box("Multiplier", w, {0.5f, 1}, {0, -78}, {200, 44}), "x 1", 32,
                                   TextAnchor::MiddleCenter, {1.0f, 0.85f, 0.3f, 1});
  state->distanceText =
      HudLabel(W::Box("Distance", w, {0.5f, 1}, {0, -122}, {260, 40}), "0m", 28, TextAnchor::MiddleCenter);

  RectTransform* lives = W::Box("Lives", w, {1, 1}, {-24, -20}, {3 * 64 + 20, 60});
  for (int i = 0; i < GameState::k_MaxLives; ++i)
    Picture(W::Box("Heart", lives->transform(), {0, 0.5f}, {static_cast<float>(i) * 70.0f, 0}, {60, 60}),
            RunScreenArt::Heart());
  state->lifeRectTransform = lives;

  state->powerupZone = W::Box("PowerupZone", w, {0, 1}, {24, -150}, {100, 400});
}

// A mission completed during the run: a green banner under the counters for a moment.
void BuildMissionBanner(GameState* state, Transform* w) {
  RectTransform* banner = W::Box("MissionBanner", w, {0.5f, 1}, {0, -172}, {560, 96});
  W::Panel(banner, {0.10f, 0.45f, 0.22f, 0.92f});
  RectTransform* bannerText = W::Fill("Text", banner->transform());
  bannerText->sizeDelta = {-24, 0};
  state->missionBannerText = HudLabel(bannerText, "", 28, TextAnchor::MiddleCenter, Color::white(), 2.0f);
  state->missionBannerText->wrap = true;
  banner->gameObject()->SetActive(false);
  state->missionBanner = banner->gameObject();
}

// The held power-up: pressing it uses the power-up.
void BuildHeldPowerup(GameState* state, Transform* w, CharacterInputController* controller) {
  Handle<CharacterInputController> ctrl(controller);
  Button* held = W::MakeButton("Inventory", w, {1, 0}, {-30, 30}, {120, 120}, "", [ctrl] {
    if (CharacterInputController* c = ctrl.get()) c->UseInventory();
  });
  held->GetComponent<Image>()->color = kPanel;
  state->inventoryIcon = Picture(W::Box("InventoryIcon", held->transform(), {0.5f, 0.5f}, {0, 0}, {96, 96}), nullptr);
  held->gameObject()->SetActive(false);
}

// The countdown digit, scaled by the run state; part of the in-run screen, so a pause
// hides it with the counters.
void BuildCountdown(GameState* state, Transform* w) {
  Text* countdown = HudLabel(W::Box("Countdown", w, {0.5f, 0.5f}, {0, 40}, {300, 260}), "", 220,
                             TextAnchor::MiddleCenter, {1.0f, 0.9f, 0.4f, 1}, 6.0f);
  state->countdownText = countdown;
  // Its sound plays each time the run shows it (when a countdown begins); it hides itself
  // once the sound is done.
  GameObject* countdownObj = countdown->gameObject();
  AudioSource* countdownSource = countdownObj->AddComponent<AudioSource>();
  countdownSource->playOnAwake = false;
  countdownSource->clip = GameSounds::Countdown();
  GameAudio::Route(countdownObj, GameAudio::kUiGroup);
  countdownObj->AddComponent<CountdownSound>();
  countdownObj->SetActive(false);
}

void BuildPauseButton(GameState* state, Transform* root) {
  Button* pause = W::MakeButton("PauseButton", root, {1, 1}, {-24, -96}, {80, 80}, "",
                                W::On(state, [](GameState& s) { s.Pause(true); }));
  pause->GetComponent<Image>()->color = kPanel;
  Picture(W::Box("Sign", pause->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}), RunScreenArt::PauseSign());
  state->pauseButton = pause;
}

// ---- the pause menu and the popups ----

void BuildPauseMenu(GameState* state, Transform* root) {
  RectTransform* menu = W::Box("PauseMenu", root, {0.5f, 0.5f}, {0, 0}, {560, 400});
  W::Panel(menu, kPanel);
  W::Label(W::Box("Title", menu->transform(), {0.5f, 1}, {0, -30}, {500, 80}), "Paused", 56, TextAnchor::MiddleCenter);
  W::MakeButton("Resume", menu->transform(), {0.5f, 0.5f}, {0, -10}, {360, 84}, "Resume",
                W::On(state, [](GameState& s) { s.Resume(); }));
  W::MakeButton("Quit", menu->transform(), {0.5f, 0}, {0, 40}, {360, 84}, "Quit the run",
                W::On(state, [](GameState& s) { s.QuitToLoadout(); }));
  menu->gameObject()->SetActive(false);
  state->pauseMenu = menu;
}

void BuildSecondChance(GameState* state, Transform* root) {
  RectTransform* popup = W::Box("GameOverPopup", root, {0.5f, 0.5f}, {0, 0}, {640, 470});
  W::Panel(popup, kPanel);
  Transform* p = popup->transform();
  W::Label(W::Box("Title", p, {0.5f, 1}, {0, -24}, {600, 70}), "Second chance?", 50, TextAnchor::MiddleCenter);
  Picture(W::Box("PremiumIcon", p, {0.5f, 1}, {-60, -110}, {50, 50}), RunScreenArt::Premium());
  state->premiumCurrencyOwned =
      W::Label(W::Box("PremiumOwned", p, {0.5f, 1}, {40, -106}, {160, 56}), "0", 40, TextAnchor::MiddleLeft);
  state->premiumForLifeButton =
      W::MakeButton("PremiumForLife", p, {0.5f, 0.5f}, {0, -20}, {440, 80}, "Continue for 3 premium",
                    W::On(state, [](GameState& s) { s.PremiumForLife(); }));
  Button* ads = W::MakeButton("AdsForLife", p, {0.5f, 0}, {0, 116}, {440, 70}, "Watch a video",
                              W::On(state, [](GameState& s) { s.ShowRewardedAd(); }));
  state->adsForLifeButton = ads->gameObject();
  W::MakeButton("GiveUp", p, {0.5f, 0}, {0, 30}, {440, 70}, "Give up", W::On(state, [](GameState& s) { s.GameOver(); }));
  popup->gameObject()->SetActive(false);
  state->gameOverPopup = popup->gameObject();
}

// The popup of a track that cannot be built.
void BuildTrackFailed(GameState* state, Transform* root) {
  RectTransform* failed = W::Box("TrackFailedPopup", root, {0.5f, 0.5f}, {0, 0}, {640, 320});
  W::Panel(failed, kPanel);
  W::Label(W::Box("Title", failed->transform(), {0.5f, 1}, {0, -24}, {600, 70}), "The road is closed", 50,
           TextAnchor::MiddleCenter);
  W::Label(W::Box("Message", failed->transform(), {0.5f, 1}, {0, -100}, {600, 80}), "This road could not be built.", 32,
           TextAnchor::MiddleCenter);
  W::MakeButton("QuitRun", failed->transform(), {0.5f, 0}, {0, 40}, {440, 80}, "Quit the run",
                W::On(state, [](GameState& s) { s.QuitToLoadout(); }));
  failed->gameObject()->SetActive(false);
  state->trackFailedPopup = failed->gameObject();
}

// ---- the tutorial ----

// The count of obstacles passed and a prompt for each lesson.
void BuildTutorial(GameState* state, Transform* root) {
  RectTransform* counter = W::Box("TutorialCounter", root, {0.5f, 1}, {0, -170}, {300, 60});
  state->tutorialValidatedObstacles = HudLabel(counter, "0/3", 44, TextAnchor::MiddleCenter, {0.5f, 1.0f, 0.6f, 1});
  counter->gameObject()->SetActive(false);
  state->sideSlideTuto = Prompt("SideSlideTuto", root,
                                {"Swipe left or right to change lanes", "Drag left or right with the mouse to change lanes",
                                 "Press the left or right arrow key to change lanes",
                                 "Press left or right on the d-pad to change lanes"})
                             .root;
  state->upSlideTuto = Prompt("UpSlideTuto", root,
                              {"Swipe up to jump", "Drag up with the mouse to jump", "Press the up arrow or space to jump",
                               "Press up on the d-pad or A to jump"})
                           .root;
  state->downSlideTuto = Prompt("DownSlideTuto", root,
                                {"Swipe down to slide", "Drag down with the mouse to slide", "Press the down arrow to slide",
                                 "Press down on the d-pad or B to slide"})
                             .root;
  // The closing prompt holds its button inside its own panel, under the message.
  const PromptParts finish = Prompt("FinishTuto", root,
                                    {"You are ready to run!", "You are ready to run!",
                                     "You are ready to run!\nPress Enter to go on", "You are ready to run!\nPress A to go on"},
                                    280);
  finish.message->anchorMin = {0, 0.4f};
  finish.root->SetActive(true);
  W::MakeButton("Go", finish.panel->transform(), {0.5f, 0}, {0, 24}, {300, 80}, "Let's go",
                W::On(state, [](GameState& s) { s.FinishTutorial(); }));
  finish.root->SetActive(false);
  state->finishTuto = finish.root;
}

}  // namespace

void RunScreen::Build(GameState* state, CharacterInputController* controller) {
  Transform* root = W::Canvas("RunCanvas", 10);
  GameObject* canvasObj = root->gameObject();
  state->canvas = canvasObj;

  RectTransform* whole = W::Fill("WholeUI", root);
  Transform* w = whole->transform();
  state->wholeUI = whole;
  BuildCounters(state, w);
  BuildMissionBanner(state, w);
  BuildHeldPowerup(state, w, controller);
  BuildCountdown(state, w);
  BuildPauseButton(state, root);

  BuildPauseMenu(state, root);
  BuildSecondChance(state, root);
  // The arrow keys and the d-pad over the pause menu's and the popup's buttons.
  auto* nav = canvasObj->AddComponent<ButtonNavigator>();
  nav->highlight = W::Highlight(root);
  nav->setEnabled(false);  // driven by the run state
  state->navigator = nav;
  BuildTrackFailed(state, root);

  BuildTutorial(state, root);
  state->PowerupIconPrefab = PowerupIconTemplate();
  canvasObj->SetActive(false);
}
