/*
 * Each frame either clears the idle time on input or adds the frame's length to it, and loads the
 * scene when the limit is reached.
 */
#include "minis/IdleTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

using engine::Input;

void IdleTimer::Update() {
  State& st = *m_State;
  // The 0.3 threshold keeps a slightly off-centre stick from counting as a touch.
  const bool touched = Input::anyKey() || Input::anyKeyDown() || Input::touchCount() > 0 ||
                       Input::GetAxis("Mouse X") != 0.0f || Input::GetAxis("Mouse Y") != 0.0f ||
                       Input::mouseScrollDelta() != engine::Vector2(0.0f) || !Input::inputString().empty() ||
                       std::fabs(Input::GetAxis("Horizontal")) > 0.3f || std::fabs(Input::GetAxis("Vertical")) > 0.3f;
  if (touched) {
    st.idle = 0;
    return;
  }
  // Real time, capped like the game clock: a stalled frame is not a long wait.
  st.idle += std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
  // `idle` stays past the limit on later frames, so `loaded` keeps the load from being asked for
  // again; input does not clear it.
  if (st.idle >= seconds && !st.loaded && !sceneName.empty()) {
    st.loaded = true;
    engine::SceneManager::LoadScene(sceneName);
  }
}
