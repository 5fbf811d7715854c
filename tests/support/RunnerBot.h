#pragma once
// A small player that reads the road the way a person would (what stands ahead, in which
// lanes, how high) and answers through the touch screen: it dodges to a free lane, jumps
// what it cannot dodge and is low, slides under what is high, and makes the move a
// tutorial prompt asks for. Call Step() before every frame. `skipLowBars` leaves that many
// low bars (from the first it meets) to run into.

#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

class CharacterInputController;
class GameState;
class TrackManager;

namespace runner_test {

class RunnerBot {
 public:
  enum class Move { Left, Right, Up, Down };

  // All three never null; they must outlive the bot.
  RunnerBot(TrackManager* track, CharacterInputController* controller, GameState* game)
      : m_Track(track), m_Controller(controller), m_Game(game) {}

  int skipLowBars = 0;

  // The obstacles nearest ahead (within half a unit of each other along the road), in the
  // rig's frame: how far their front is from the body's front and what they block.
  struct Ahead {
    bool any = false;
    float gap = 0;  // world units from the body's front to the obstacles' front
    bool blocked[3] = {false, false, false};
    bool low = true, high = true;  // every blocking part can be jumped / slid under
    engine::ObjectId id;  // the first obstacle's (never a reused address)
  };
  Ahead Look() const;

  void Step();

 private:
  static engine::Vector2 Centre();
  static engine::Vector2 Delta(Move m);
  void Swipe(Move m, int prompt);
  static bool Shown(const engine::Handle<engine::GameObject>& g);

  TrackManager* m_Track;
  CharacterInputController* m_Controller;
  GameState* m_Game;
  Move m_Move = Move::Left;
  int m_Step = 0;
  bool m_Prompted[3] = {false, false, false};
  size_t m_Skipped = 0;
  engine::ObjectId m_Skipping;
  mutable std::vector<engine::BoxCollider*> m_Boxes;
};

}  // namespace runner_test
