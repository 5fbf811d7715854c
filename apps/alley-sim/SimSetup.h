#pragma once
// What alley-sim sets up before the first frame, from its options: the window or the
// headless screen, the save the run starts from, and the build list with the runner scene
// built seeded (and, with --bot, played by the autopilot).

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SdlBackend;
struct SceneEntry;
}  // namespace engine

namespace sim {

struct SimOptions;
class ReplayHost;

// The window for --window (at the fixed frame time, silent as headless); null after the
// reason on standard error when it could not open. Without --window, sets the headless
// screen (a replay's recorded one unless --size says otherwise) and returns null.
std::unique_ptr<engine::SdlBackend> SetUpScreen(engine::Engine& engine, const SimOptions& options,
                                                const ReplayHost& replay);
// The theme --theme names must be one the catalog holds under the label "themeData" (the
// themes the registry loads; so this runs once the content is registered); for any other
// name the themes are listed on standard error and the program ends with status 2 before
// anything runs.
void CheckTheme(const SimOptions& options);
// The save of --tutorial-done, --coins, --premium and --theme, made as the game does at
// start-up and saved in `dataDir`; false after the reason on standard error when it cannot be saved.
bool PrepareSave(const SimOptions& options, const std::string& dataDir);
// The game's build list, the runner scene built with the run's seed and debug switch, the
// tally on the character's body and, with --bot, the autopilot. `runAtOnce`: the run state
// comes first (nobody presses "Run!").
std::vector<engine::SceneEntry> BuildScenes(const SimOptions& options, bool runAtOnce);

}  // namespace sim
