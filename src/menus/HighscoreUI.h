#pragma once
// One row of a leaderboard: the rank, the name, the score, and on the player's own row the
// field in which the player types the name for the high-score table. The widgets come with
// the row's layout; the row has no behaviour of its own.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

class HighscoreUI final : public engine::Component {
  ENGINE_COMPONENT(HighscoreUI)
 public:
  engine::Handle<engine::Text> number;           // the rank, from 1
  engine::Handle<engine::Text> playerName;       // the entry's name
  engine::Handle<engine::InputField> inputName;  // the player's row only; null on the others
  engine::Handle<engine::Text> score;            // the entry's score
  // Shown on the row of the best run kept as a replay, to watch it; may be null.
  engine::Handle<engine::Button> watchButton;
};
