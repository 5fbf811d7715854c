#include "SwipeFeeder.h"

#include <algorithm>
#include <sstream>

#include "InputFiles.h"
#include "SimOptions.h"
#include "Simulation.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

using engine::Input;
using engine::Screen;
using engine::Vector2;

namespace sim {

std::vector<ScriptedGesture> ReadGestures(const std::string& path) {
  std::istringstream in(ReadInputFile(path, "input file"));
  std::vector<ScriptedGesture> out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string when, what, extra;
    if (!(words >> when)) continue;  // blank
    double t = 0;
    const bool ok = (words >> what) && !(words >> extra) && ParseDouble(when.c_str(), 0.0, 1e9, t);
    Gesture g = Gesture::Left;
    bool known = true;
    if (what == "left")
      g = Gesture::Left;
    else if (what == "right")
      g = Gesture::Right;
    else if (what == "up")
      g = Gesture::Up;
    else if (what == "down")
      g = Gesture::Down;
    else
      known = false;
    if (!ok || !known)
      Fail(path + ":" + std::to_string(number) + ": expected \"SECONDS GESTURE\" with GESTURE left, right, up or down");
    out.push_back({t, g});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptedGesture& a, const ScriptedGesture& b) { return a.time < b.time; });
  return out;
}

void SwipeFeeder::BeforeFrame(double clock) {
  const Vector2 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
  if (m_Step == 0 && m_Next < m_Script.size() && m_Script[m_Next].time <= clock + 1e-9) {
    m_Current = m_Script[m_Next++].gesture;
    Input::FeedTouchDown(0, centre);
    m_Step = 1;
    return;
  }
  if (m_Step == 0) return;
  const float reach = static_cast<float>(Screen::width()) * 0.1f;
  Vector2 d(0.0f);
  switch (m_Current) {
    case Gesture::Left: d = {-reach, 0}; break;
    case Gesture::Right: d = {reach, 0}; break;
    case Gesture::Up: d = {0, reach}; break;
    case Gesture::Down: d = {0, -reach}; break;
  }
  if (m_Step == 1) {
    Input::FeedTouchMove(0, centre + d);
    m_Step = 2;
  } else {
    Input::FeedTouchUp(0, centre + d);
    m_Step = 0;
  }
}

void SwipeFeeder::Run(Simulation& sim) {
  while (true) {
    BeforeFrame(sim.clock());
    if (!sim.Frame()) break;
  }
}

}  // namespace sim
