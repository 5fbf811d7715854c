#include "content/menus/AttractScene.h"

#include "bot/RunnerBot.h"
#include "character/CharacterInputController.h"
#include "content/audio/GameAudio.h"
#include "content/menus/MenuWidgets.h"
#include "content/menus/TitleScene.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "track/TrackManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/PlayerData.h"
#include "replay/AttractMode.h"
#include "replay/ReplayState.h"
#include "replay/StandInState.h"

using namespace engine;
using W = MenuWidgets;

namespace {
StandInState* StandIn(Transform* parent, const char* name) {
  StandInState* s = GameObject::Create(name, parent)->AddComponent<StandInState>();
  s->name = name;
  return s;
}
}  // namespace

AttractScene::Parts AttractScene::Build() {
  GameAudio::BuildMusicPlayer();  // kept from the title when there is one
  PlayerData::BeginStandIn();  // before anything wakes
  Parts parts;
  parts.runner = RunnerScene::Build();
  RunnerScene::Parts& run = parts.runner;

  // A normal run (not the tutorial) on a track of its own, seeded from the clock, in the
  // character and theme the record holds; no premium, so no second chance.
  Transform* statesRoot = run.manager->transform();
  ReplayState* launcher = GameObject::Create("Demo", statesRoot)->AddComponent<ReplayState>();
  launcher->trackManager = run.track;
  launcher->clockSeed = true;
  run.manager->states = {launcher, run.game, StandIn(statesRoot, "Loadout"), StandIn(statesRoot, "GameOver")};

  // Nobody pauses a demo: any press ends it.
  if (Button* pause = run.game->pauseButton.get()) pause->gameObject()->SetActive(false);
  run.game->pauseButton = nullptr;

  RunnerBot* bot = GameObject::Create("Autopilot")->AddComponent<RunnerBot>();
  bot->trackManager = run.track;
  bot->controller = run.controller;
  bot->gameState = run.game;
  parts.bot = bot;

  AttractMode* attract = GameObject::Create("Attract")->AddComponent<AttractMode>();
  attract->gameState = run.game;
  attract->returnTo = TitleScene::kSceneName;
  parts.attract = attract;

  // The title over the run: its name at the top, how to play at the bottom.
  Transform* c = W::Canvas("DemoCanvas", 40);
  RectTransform* top = W::Box("TitleBand", c, {0.5f, 1}, {0, -170}, {1280, 170});
  W::Panel(top, {0.05f, 0.06f, 0.10f, 0.55f})->raycastTarget = false;
  W::ShadowLabel(W::Box("Name", top->transform(), {0.5f, 1}, {0, -14}, {700, 100}), "ALLEY RUNNER", 80,
                 TextAnchor::MiddleCenter, W::kAccent);
  W::Label(W::Box("Demo", top->transform(), {0.5f, 1}, {0, -112}, {700, 44}), "Demo run", 30,
           TextAnchor::MiddleCenter, W::kSoftText);
  RectTransform* bottom = W::Box("HintBand", c, {0.5f, 0}, {0, 0}, {1280, 90});
  W::Panel(bottom, {0.05f, 0.06f, 0.10f, 0.70f})->raycastTarget = false;
  W::ShadowLabel(W::Box("Hint", bottom->transform(), {0.5f, 0.5f}, {0, 0}, {1100, 60}),
                 "Press any key or tap to play", 36, TextAnchor::MiddleCenter);
  return parts;
}
