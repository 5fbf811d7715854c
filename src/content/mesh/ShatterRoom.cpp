/*
 * Referees the run. Each frame it refreshes the crate count, then splits the player's offset from
 * the start into distance along the corridor and distance off its middle. Passing the far end, a
 * side or the back calls End, which stops the player and shows the panel; after that Update only
 * waits for a press to reload the scene.
 */
#include "content/mesh/ShatterRoom.h"

#include <cmath>
#include <string>

#include "mesh/Explosion.h"
#include "mesh/PlayerScript.h"
#include "mesh/PointerTaps.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

using namespace engine;

int ShatterRoom::smashed() const {
  int n = 0;
  for (const auto& h : crates)
    if (const Explosion* e = h.get()) n += e->exploded();
  return n;
}

void ShatterRoom::Update() {
  State& s = *m_State;
  const int done = smashed();
  // shown starts at -1, so the first frame writes the line even at 0 crates.
  if (Text* t = status.get(); t && done != s.shown) {
    s.shown = done;
    t->text = "Crates: " + std::to_string(done) + "/" + std::to_string(crates.size());
  }
  if (s.over) {
    s.sinceEnd += Time::deltaTime();
    // Without the delay, a tap meant to steer could restart the run at once.
    if (s.sinceEnd >= restartDelay &&
        (PointerTaps::PrimaryDown() || Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) ||
         Input::GetKeyDown(KeyCode::JoystickButton0)))
      RunAgain();
    return;
  }
  PlayerScript* p = player.get();
  if (!p) return;
  const Vector3 d = p->transform()->position() - start;
  const float forward = glm::dot(d, along);
  // What is left of d is the sideways offset: with along (-0.707, 0, 0.707), a player 6 units
  // straight up z is 4.24 along and 4.24 off the middle.
  const Vector3 side = d - along * forward;
  if (forward >= length)
    End(true);
  else if (glm::length(Vector3(side.x, 0, side.z)) > halfWidth || forward < -1.0f)
    End(false);
}

void ShatterRoom::End(bool cleared) {
  State& s = *m_State;
  s.over = true;
  s.sinceEnd = 0;
  if (PlayerScript* p = player.get()) p->setEnabled(false);
  const std::string count = std::to_string(smashed()) + " of " + std::to_string(crates.size());
  if (Text* t = endMessage.get())
    t->text = cleared ? "Through the room!\n" + count + " crates smashed" : "Into the wall!\n" + count + " crates smashed";
  if (GameObject* panel = endPanel.get()) panel->SetActive(true);
}

void ShatterRoom::RunAgain() {
  if (Scene* scene = gameObject()->scene()) SceneManager::LoadScene(scene->name());
}
