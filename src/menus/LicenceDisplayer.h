#pragma once
// The terms notice shown at every start until the player accepts it once: accepting records
// it in the save; refusing quits the game (and the next start shows the notice again).
//
// The behaviour sits on an object of its own and shows or hides `notice`, which covers the
// screen (catching every press). While the notice shows, the behaviours listed in
// `blockWhileShown` (the screen's own key handling behind it) are switched off; they come
// back on the frame after it goes, so the key that accepted does not also press the button
// behind. Escape or B refuse (the notice's buttons take the other keys).

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class LicenceDisplayer final : public engine::Behaviour {
  ENGINE_COMPONENT(LicenceDisplayer)
 public:
  engine::Handle<engine::GameObject> notice;
  std::vector<engine::Handle<engine::Behaviour>> blockWhileShown;

  void Start() override;
  void Update() override;

  void Accepted();
  void Refuse();
  // Hides the notice without recording anything.
  void Close();

  bool isShown() const;

 private:
  void Show(bool shown);
  struct State {
    int32_t hiddenFrame = -1;  // the frame the notice went; -1 while it shows or is released
  };
  engine::Fresh<State> m_State;
};
