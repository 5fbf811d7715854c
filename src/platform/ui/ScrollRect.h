#pragma once
// A scrolling list: `content` (a child of `viewport`, usually sized by a layout group and a
// ContentSizeFitter) moves inside `viewport` (null: this object's own rectangle) when the
// pointer drags over it or the mouse wheel turns over it. Everything under the viewport is
// clipped to it, for drawing and for hit-testing.
//
// Movement: Unrestricted lets the content go anywhere; Clamped keeps it covering the view
// (it cannot be dragged past either end); Elastic lets it be pulled past an end with
// growing resistance and springs back (`elasticity` seconds) once released. With `inertia`
// a released list keeps its speed, slowing by `decelerationRate` per second. All of it runs
// on unscaled time, so lists scroll in a paused game.
//
// Normalised positions: 0 shows the left/bottom end of the content, 1 the right/top end.
// A press that starts dragging a list no longer clicks the button it started on.

#include "platform/core/Handle.h"
#include "platform/render/Rect.h"
#include "platform/ui/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class ScrollRect final : public UIBehaviour {
  ENGINE_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;

  Handle<RectTransform> content;   // may be null: nothing scrolls
  Handle<RectTransform> viewport;  // may be null: this object's rectangle is the view
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;         // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f; // speed kept after one second
  float scrollSensitivity = 20;    // canvas units per wheel step
  Event<Vector2> onValueChanged;   // normalised position after a move

  // Canvas units per second, in the content's parent's units.
  Vector2 velocity() const { return m_Run->velocity; }
  void setVelocity(const Vector2& v) { m_Run->velocity = v; }
  void StopMovement() { m_Run->velocity = Vector2(0); }
  bool isDragging() const { return m_Run->dragging; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void setHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void setVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // The view's rectangle in screen pixels: the clipping rectangle of the content.
  Rect viewRect() const;
  // The object whose subtree is clipped (the viewport's, else this one's).
  GameObject* clipObject() const;

  // Inertia and springing back; called by the UI system once per frame (unscaled seconds).
  void UpdateScroll(float dt);

  void OnEnable() override;
  void OnDisable() override;
  uint32_t handledEvents() const override {
    using namespace ui_event;
    return kInitializePotentialDrag | kBeginDrag | kDrag | kEndDrag | kScroll;
  }
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  struct Bounds2 {
    Vector2 min{0, 0}, max{0, 0};
    Vector2 size() const { return max - min; }
  };
  // View and content bounds in the content's parent's units.
  bool ComputeBounds(Bounds2& view, Bounds2& contentBounds, RectTransform::Frame& parentFrame) const;
  // How far the content must move to cover the view after moving by `delta`.
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float v, int axis);
  bool axisEnabled(int axis) const { return axis == 0 ? horizontal : vertical; }

  // Movement under way; a copy starts at rest.
  struct RunState {
    Vector2 velocity{0, 0};
    bool dragging = false;
    Vector2 pointerStart{0, 0};        // screen pixels
    Vector2 contentStartPosition{0, 0};
    Vector2 prevPosition{0, 0};
    bool hasPrev = false;
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
