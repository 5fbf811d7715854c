#include "SimSetup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ReplayHost.h"
#include "SimOptions.h"
#include "bot/RunTally.h"
#include "bot/RunnerBot.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameOverState.h"
#include "flow/GameState.h"
#include "flow/LoadoutState.h"
#include "flow/GameManager.h"
#include "flow/RegistryLoader.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlBackend.h"
#include "progress/PlayerData.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"

using namespace engine;

namespace sim {

std::unique_ptr<SdlBackend> SetUpScreen(Engine& engine, const SimOptions& options, const ReplayHost& replay) {
  if (!options.window) {
    if (replay.active() && !options.size)
      Screen::SetSize(replay.replay().start.screenWidth, replay.replay().start.screenHeight);
    else
      Screen::SetSize(options.size ? options.size->first : 1080, options.size ? options.size->second : 1920);
    return nullptr;
  }
  SdlBackendOptions wo;
  wo.setDataPath = false;
  wo.verbose = options.log;
  // Silent as headless: the mixer keeps time without a device, and a machine without one (a
  // CI box under Xvfb) gives no device errors.
  wo.audio = false;
  if (options.size) {
    wo.window.width = options.size->first;
    wo.window.height = options.size->second;
  }
  auto window = std::make_unique<SdlBackend>(engine, wo);
  if (!window->ok()) {
    std::fprintf(stderr, "alley-sim: the window could not open: %s\n", window->error().c_str());
    return nullptr;
  }
  return window;
}

void CheckTheme(const SimOptions& options) {
  if (options.theme.empty()) return;
  std::vector<std::string> names;
  for (Object* o : Addressables::PeekLabel("themeData"))
    if (auto* theme = dynamic_cast<ThemeData*>(o)) names.push_back(theme->themeName);
  if (std::find(names.begin(), names.end(), options.theme) != names.end()) return;
  std::fprintf(stderr, "alley-sim: there is no theme named \"%s\"; the themes are:\n", options.theme.c_str());
  for (const std::string& n : names) std::fprintf(stderr, "  %s\n", n.c_str());
  std::exit(2);
}

bool PrepareSave(const SimOptions& options, const std::string& dataDir) {
  if (!options.tutorialDone && !options.coins && !options.premium && options.theme.empty()) return true;
  RegistryLoader::CreatePlayerData();  // as the game does at start-up
  PlayerData* pd = PlayerData::instance();
  if (options.tutorialDone) pd->tutorialDone = true;
  if (options.coins) pd->coins = *options.coins;
  if (options.premium) pd->premium = *options.premium;
  if (!options.theme.empty()) {
    auto at = std::find(pd->themes.begin(), pd->themes.end(), options.theme);
    if (at == pd->themes.end()) at = pd->themes.insert(pd->themes.end(), options.theme);
    pd->usedTheme = static_cast<int32_t>(at - pd->themes.begin());
  }
  if (pd->Save()) return true;
  std::fprintf(stderr, "alley-sim: cannot save in %s: %s\n", dataDir.c_str(),
               PlayerData::instance()->lastSave().message.c_str());
  return false;
}

std::vector<SceneEntry> BuildScenes(const SimOptions& options, bool runAtOnce) {
  const int32_t seed = options.seed;
  const bool invincible = options.invincible;
  const bool bot = options.bot;
  // The runner is built seeded wherever the run goes there from.
  return GameScenes::BuildListWith(RunnerScene::kSceneName, [seed, invincible, bot, runAtOnce] {
    RunnerScene::Parts parts = RunnerScene::BuildAll();
    // Without a script nobody presses "Run!": the run state comes first and starts at once.
    if (runAtOnce) parts.manager->states = {parts.game, parts.loadout, parts.gameOver};
    parts.track->setTrackSeed(seed);
    parts.track->invincible = invincible;
    // The tally hears the body's contacts; the autopilot plays through the touch screen.
    if (CharacterCollider* body = parts.controller->characterCollider.get())
      body->gameObject()->AddComponent<RunTally>()->controller = parts.controller;
    if (bot) {
      auto* autopilot = GameObject::Create("Autopilot")->AddComponent<RunnerBot>();
      autopilot->trackManager = parts.track;
      autopilot->controller = parts.controller;
      autopilot->gameState = parts.game;
    }
  });
}

}  // namespace sim
