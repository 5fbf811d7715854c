#pragma once
// Dot painting: while `mouseleft` is held, one copy of `baseDot` a frame is stamped under the
// pointer (z = 0, with baseDot's rotation), so a stroke is a trail of dots. Nothing with
// the "eraser" tool: `toolType` is one value for every paintGA, set by the scene's tool
// selector (empty until then). Stamped dots stay in the scene.

#include <string>

#include "minis/HeldButton.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class paintGA final : public engine::Behaviour {
  ENGINE_COMPONENT(paintGA)
 public:
  // One value for every paintGA of the current engine (a new engine starts with it empty).
  static const std::string& toolType();
  static void SetToolType(std::string type);

  engine::Handle<engine::GameObject> baseDot;  // the dot to copy; nothing is stamped without one
  HeldButton mouseleft;                        // the key or button that paints

  void Update() override;
};
