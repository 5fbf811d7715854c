#include "content/menus/AttractScene.h"

#include "bot/RunnerBot.h"
#include "character/CharacterInputController.h"
#include "content/menus/MenuWidgets.h"
#include "content/menus/TitleScene.h"
#include "content/replay/ReplayScene.h"
#include "flow/GameState.h"
#include "track/TrackManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "replay/AttractMode.h"
#include "replay/ReplayState.h"

using namespace engine;
using W = MenuWidgets;

AttractScene::Parts AttractScene::Build() {
  // A normal run (not the tutorial) on a track of its own, seeded from the clock, in the
  // character and theme the record holds; no premium, so no second chance.
  ReplayScene::StandInRun built = ReplayScene::BuildStandInRun("Demo");
  built.launcher->clockSeed = true;
  Parts parts;
  parts.runner = built.runner;
  RunnerScene::Parts& run = parts.runner;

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

  // The title over the run: its name in a band under the counters, clear of the countdown
  // digit below it on a landscape screen too; what this is and how to play at the bottom.
  Transform* c = W::Canvas("DemoCanvas", 40);
  RectTransform* top = W::Box("TitleBand", c, {0.5f, 1}, {0, -160}, {1280, 110});
  W::Panel(top, {0.05f, 0.06f, 0.10f, 0.55f})->raycastTarget = false;
  W::ShadowLabel(W::Box("Name", top->transform(), {0.5f, 0.5f}, {0, 0}, {700, 100}), "ALLEY RUNNER", 80,
                 TextAnchor::MiddleCenter, W::kAccent);
  RectTransform* bottom = W::Box("HintBand", c, {0.5f, 0}, {0, 0}, {1280, 120});
  W::Panel(bottom, {0.05f, 0.06f, 0.10f, 0.70f})->raycastTarget = false;
  W::Label(W::Box("Demo", bottom->transform(), {0.5f, 1}, {0, -8}, {700, 36}), "Demo run", 26,
           TextAnchor::MiddleCenter, W::kSoftText);
  W::ShadowLabel(W::Box("Hint", bottom->transform(), {0.5f, 0}, {0, 14}, {1100, 60}),
                 "Press any key or tap to play", 36, TextAnchor::MiddleCenter);
  return parts;
}
