/*
 * Ends the demo through one flag: input events, the time limits and Stop only set `stop`, and
 * Update acts on it by loading the return scene. While enabled, the component is installed as the
 * input diversion, which is how events reach OnInputEvent.
 */
#include "replay/AttractMode.h"

#include <algorithm>

#include "flow/GameState.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"

using engine::InputEvent;

void AttractMode::Stop() { m_State->stop = true; }

void AttractMode::OnEnable() {
  State& st = *m_State;
  if (st.installed) return;
  engine::Input::SetDiversion(this);
  st.installed = true;
}

void AttractMode::OnDisable() {
  State& st = *m_State;
  if (!st.installed) return;
  // Clears the diversion only if it is still this one, so a listener installed since then stays.
  if (engine::Input::diversion() == this) engine::Input::SetDiversion(nullptr);
  st.installed = false;
}

void AttractMode::OnDestroy() { PlayerData::EndStandIn(); }

void AttractMode::Update() {
  State& st = *m_State;
  // Capped so that one long stall cannot use up the demo's time at once.
  const float dt = std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
  st.seconds += dt;
  if (const GameState* g = gameState.get(); g && g->isFinished()) {
    st.sinceRunEnd += dt;
    if (st.sinceRunEnd >= afterRunEnd) st.stop = true;
  }
  if (st.seconds >= maxSeconds) st.stop = true;
  if (st.stop && !st.loaded && !returnTo.empty()) {
    // Latched before loading, so later updates do not request the scene again.
    st.loaded = true;
    engine::SceneManager::LoadScene(returnTo);
  }
}

void AttractMode::OnInputEvent(const InputEvent& e) {
  State& st = *m_State;
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::MousePosition: {
      const engine::Vector2 p = e.position();
      if (!st.mouseSeen) {
        st.mouseSeen = true;
        // The first position is only a reference and is never moved, so slow drift adds up until
        // it exceeds the slack.
        st.mouseAt = p;
      } else if (glm::length(p - st.mouseAt) > mouseSlack) {
        st.stop = true;
      }
      return;
    }
    case K::Scroll:
    case K::Text: st.stop = true; return;
    case K::ApplicationPause:
      if (e.down) st.stop = true;
      return;
    default:
      if (e.isPress()) st.stop = true;
      return;
  }
}
