#pragma once
// Slowly cycles the colour of every object tagged "ground" through the palette `mycolors`:
// every frame, for each ground object in the order found, its own material's colour blends
// toward the current target by lerpTime × frame time, and the shared progress `t` moves the
// same way toward 1; past 0.9 the target moves on to the next colour (wrapping round) and
// `t` starts again. The progress is shared, so more ground objects turn the palette faster.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

class colorlerp final : public engine::Behaviour {
  ENGINE_COMPONENT(colorlerp)
 public:
  static constexpr const char* kGroundTag = "ground";

  engine::Fresh<engine::Renderer*> cubeRenderer;  // the renderer being tinted this moment
  float lerpTime = 0.5f;                          // blend rate per second
  std::vector<engine::Color> mycolors;            // the palette
  int colorIndex = 0;                             // current target
  float t = 0;                                    // progress toward it
  int len = 0;                                    // palette length

  void Update() override;

 private:
  engine::Fresh<std::vector<engine::GameObject*>> m_Found;  // reused every frame
};
