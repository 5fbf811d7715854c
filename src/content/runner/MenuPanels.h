#pragma once
// The panels the loadout and the result screen share: a panel frame over a dimmed screen
// (title and "Close" button), the leaderboard with its rows (the player's own row
// highlighted, with the name field on the result screen's small table), the missions panel
// and the templates of its rows, which the panel makes through the asset loader.
//
// Sizes are canvas units of the runner's menus (see MenuWidgets): every panel fits a
// landscape screen 620 units tall and a portrait one 620 wide, as on the longest phones.

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace engine {
class Button;
class RectTransform;
class Transform;
}  // namespace engine

class Leaderboard;
class MissionUI;

class MenuPanels {
 public:
  static constexpr const char* kMissionEntryKey = "MissionEntry";
  static constexpr const char* kAddMissionKey = "AddMissionButton";
  static constexpr int kNameLengthLimit = 16;  // characters of a name a row shows

  static constexpr engine::Color kRow{0.16f, 0.20f, 0.30f, 1.0f};
  static constexpr engine::Color kPlayerRow{0.98f, 0.70f, 0.16f, 0.35f};
  static constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};

  // A hidden panel over a dimmed screen that catches every press: the root covers the
  // screen, `panel` is centred with `size`, with the title at its top and "Close" at its
  // bottom (its listener is the caller's to add).
  struct Frame {
    engine::GameObject* root = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::Button* close = nullptr;
  };
  static Frame PanelFrame(const char* name, engine::Transform* parent, const char* title, engine::Vector2 size);

  // The rows of a leaderboard under `parent` (a column `width` wide), `rows` ranked rows
  // and the player's row; with `nameField` the player's row holds the name field (with its
  // character limit). The Leaderboard behaviour goes on `owner`, whose object Open and
  // Close show and hide.
  static Leaderboard* Rows(engine::GameObject* owner, engine::Transform* parent, int rows, float width, float rowHeight,
                           bool nameField);

  // The full leaderboard as a panel (ten rows and the player's), hidden.
  static Leaderboard* LeaderboardPanel(engine::Transform* canvas);
  // The missions panel, hidden; its rows come from the templates of RegisterTemplates.
  static MissionUI* MissionsPanel(engine::Transform* canvas);

  // Puts the templates of a mission row and of the add-mission slot in the catalog (again).
  static void RegisterTemplates();
};
