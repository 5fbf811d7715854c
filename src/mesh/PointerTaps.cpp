#include "mesh/PointerTaps.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {
// Whether a press at `p` (pixels) lands on a button the player can press.
bool OnAButton(Vector2 p) {
  const GameObject* hit = EventSystem::RaycastTop(p);
  const Button* b = hit ? hit->GetComponentInParent<Button>() : nullptr;
  return b && b->interactable();
}

// A finger that touched down this frame off the buttons: as the only finger (first) or
// beside others.
bool FingerDown(bool beside) {
  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Began && !OnAButton(t.position)) return beside ? n > 1 : n == 1;
  }
  return false;
}

bool MouseDown(int button) { return Input::GetMouseButtonDown(button) && !OnAButton(Input::mousePosition()); }
}  // namespace

bool PointerTaps::PrimaryDown() { return MouseDown(0) || FingerDown(false); }

bool PointerTaps::SecondaryDown() { return MouseDown(1) || FingerDown(true); }
