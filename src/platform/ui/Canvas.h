#pragma once
// A root of UI drawing. A root canvas (one with no canvas above it) covers the screen and is
// drawn over the 3D scene; canvases draw in order of sortingOrder (higher on top), and of
// equal orders the one enabled later draws on top. Inside a canvas, objects draw in
// hierarchy order: a parent before its children, later siblings on top of earlier ones.
// Hit-testing follows the same order, top-most first.
//
// Only the screen-space overlay mode exists: no camera is involved. The canvas's scale
// comes from a CanvasScaler on the same object when there is one, else it is 1.
//
// Hiding a canvas: deactivate its object or disable this behaviour; either hides and
// disables everything under it. A disabled canvas nested in another hides its subtree.

#include "platform/core/Behaviour.h"

namespace engine {

class RectTransform;

class Canvas final : public Behaviour {
  ENGINE_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpaceOverlay };

  Canvas() = default;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  // Screen pixels per canvas unit, from the CanvasScaler and the current screen size.
  float scaleFactor() const;
  // No canvas above this one.
  bool isRootCanvas() const;
  // Never null once awake (added on Awake when missing).
  RectTransform* rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  Fresh<uint64_t> m_EnableSerial;  // order of enabling, for equal sorting orders
};

}  // namespace engine
