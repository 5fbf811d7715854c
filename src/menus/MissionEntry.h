#pragma once
// One mission row of the missions panel: the description, the reward and, for a complete
// mission, the claim button; for an incomplete one its progress ("12 / 50"). The row's
// background and texts are tinted by the mission's state.

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class MissionBase;
class MissionUI;

class MissionEntry final : public engine::Behaviour {
  ENGINE_COMPONENT(MissionEntry)
 public:
  engine::Handle<engine::Text> descText;
  engine::Handle<engine::Text> rewardText;
  engine::Handle<engine::Button> claimButton;  // shown for a complete mission only
  engine::Handle<engine::Text> progressText;   // shown for an incomplete mission only
  engine::Handle<engine::Image> background;
  engine::Color notCompletedColor{0.2f, 0.24f, 0.34f, 1.0f};
  // The background of a complete mission, and the text of an incomplete one's description.
  engine::Color completedColor{0.95f, 0.75f, 0.2f, 1.0f};

  // Shows `m` (never null); for a complete mission the claim button calls owner.Claim(m).
  void FillWithMission(MissionBase* m, MissionUI* owner);

  // "12 / 50": progress and goal truncated toward zero.
  static std::string ProgressText(float progress, float goal);
};
