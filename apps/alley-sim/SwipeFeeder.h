#pragma once
// The gestures of an --input file and the feeder that makes them on the touch screen.
//
// A gesture scripted at time T starts (finger down) at the first frame that begins at or
// after T, moves past the swipe threshold on the next frame and lifts on the one after.
// Gestures never overlap: one that is due while another is under way starts when that one
// has lifted.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sim {

class Simulation;

enum class Gesture { Left, Right, Up, Down };

struct ScriptedGesture {
  double time;  // seconds on the frame clock
  Gesture gesture;
};

// The lines "SECONDS GESTURE" of `path`, in time order; a wrong line ends the program
// (status 2).
std::vector<ScriptedGesture> ReadGestures(const std::string& path);

// Feeds one swipe at a time over three frames: down at the screen's centre, moved a tenth
// of the screen width (ten times the detection threshold), lifted.
class SwipeFeeder {
 public:
  explicit SwipeFeeder(std::vector<ScriptedGesture> script) : m_Script(std::move(script)) {}

  // Called before the frame that begins at `clock` seconds.
  void BeforeFrame(double clock);
  // Runs `sim`'s frames, each after its share of the gestures, until it refuses one.
  void Run(Simulation& sim);

 private:
  std::vector<ScriptedGesture> m_Script;
  size_t m_Next = 0;
  int m_Step = 0;  // 0 idle, 1 down (move next), 2 moved (lift next)
  Gesture m_Current = Gesture::Left;
};

}  // namespace sim
