#include "mesh/PointerTaps.h"

#include "platform/input/Input.h"

using namespace engine;

namespace {
// A finger that touched down this frame: as the only finger (first) or beside others.
bool FingerDown(bool beside) {
  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i)
    if (Input::GetTouch(i).phase == TouchPhase::Began) return beside ? n > 1 : n == 1;
  return false;
}
}  // namespace

bool PointerTaps::PrimaryDown() { return Input::GetMouseButtonDown(0) || FingerDown(false); }

bool PointerTaps::SecondaryDown() { return Input::GetMouseButtonDown(1) || FingerDown(true); }
