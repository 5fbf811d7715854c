#pragma once
// The runner scene ("main"): the state stack with the run state, the track manager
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
class GameState;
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
  };

  // Builds the scene's objects; call it from a scene builder.
  static Parts Build();
  // The scene builder for the build list.
  static void BuildScene() { Build(); }
};
