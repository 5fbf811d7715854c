#pragma once
// The runner scene ("main"): the state stack with the loadout, the run state and the result
// screen, the track manager
// (inactive until a run is set up), the character rig, the camera that the run set-up
// hangs under the rig, the sun, the sky holder, the cloud layer, the run screen and the
// recorder that keeps every run as a replay.
//
// The content it uses must be in the catalog before the scene is built: the character
// templates (AlleyTom::Register), the themes and segment templates, and the tutorial theme
// under kTutorialThemeKey. The power-up registry asset is registered here when missing.

#include <string>

class CharacterInputController;
class GameManager;
class ThemeLighting;
class GameOverState;
class GameState;
class LoadoutState;
class TrackManager;

class RunnerScene {
 public:
  static constexpr const char* kSceneName = "main";
  static constexpr const char* kTutorialThemeKey = "TutorialTheme";
  static constexpr const char* kConsumableDatabaseKey = "ConsumableDatabase";

  // Tuned track values (the construction values of TrackManager are 5, 10, 4 and 1).
  static constexpr float kMinSpeed = 6.0f;    // world units per second
  static constexpr float kMaxSpeed = 12.0f;
  static constexpr int kSpeedStep = 4;
  static constexpr float kLaneOffset = 1.0f;  // world units between lanes
  // The world's bend: units of drop per squared unit of distance from the camera.
  static constexpr float kCurvature = 0.0008f;

  // The scene's main behaviours, for tools and tests that set something up before the
  // scene's objects wake (the objects exist but have had no Awake or OnEnable yet).
  struct Parts {
    GameManager* manager = nullptr;
    GameState* game = nullptr;
    TrackManager* track = nullptr;
    CharacterInputController* controller = nullptr;
    LoadoutState* loadout = nullptr;    // null from Build
    GameOverState* gameOver = nullptr;  // null from Build
    ThemeLighting* lighting = nullptr;
  };

  // Builds the run part of the scene: the state stack holds the run state alone, which is
  // entered at start-up (tests add stand-ins for the other states). Call it from a scene
  // builder. The music player is not among its objects: the build list's entries make it.
  static Parts Build();
  // The whole scene: Build, then the loadout (the state entered at start-up) with its screen
  // and stage, and the result screen.
  static Parts BuildAll();
  // The second half of BuildAll, for a scene whose run part is built already: the menu
  // states become the stack's states (the loadout first), in place of any there.
  static void AddMenus(Parts& parts);
  // The scene builder for the build list: BuildAll.
  static void BuildScene();
};
