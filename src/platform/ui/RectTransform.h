#pragma once
// The screen rectangle of a UI object. Every UI object carries one next to its Transform:
// the Transform gives the hierarchy (parent, child order) and the scale; this component
// gives the placement within the parent's rectangle. The Transform's position and rotation
// are not read for UI placement (UI rectangles stay axis-aligned).
//
// Units: a rectangle's own units are canvas units (screen pixels divided by the canvas's
// scale factor, times any local scales on the way). World rectangles are screen pixels with
// the origin at the bottom left, like engine::Input.
//
// Placement, as in the usual anchor model:
//   the anchors pick two points of the parent's rectangle (anchorMin, anchorMax, as
//   fractions of it); the size is the distance between them plus sizeDelta; the pivot (a
//   fraction of the own rectangle) sits at the anchors' reference point (the anchors'
//   rectangle at the pivot's fractions) plus anchoredPosition.
// A root canvas's rectangle covers the screen (its fields are driven by the canvas); an
// object without a parent rectangle and without a canvas measures itself against the screen
// at scale 1.
//
// Values are read when asked (worldRect() walks up the parents), and layout groups, size
// fitters, sliders and scroll lists write the fields; the UI system lays everything out
// twice a frame (before it routes pointers, and in the render phase).

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace engine {

class Canvas;
class Transform;

class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  // Where a rectangle lies: the pivot's point in screen pixels, the pixels per own unit on
  // each axis, the own size in own units and the pivot.
  struct Frame {
    Vector2 origin{0, 0};
    Vector2 scale{1, 1};
    Vector2 size{0, 0};
    Vector2 pivot{0.5f, 0.5f};
    // The own rectangle in screen pixels (a negative scale is folded back).
    Rect worldRect() const;
    Vector2 ToScreen(const Vector2& local) const { return origin + local * scale; }
    Vector2 ToLocal(const Vector2& screen) const;
  };

  RectTransform() = default;

  // Creates an active object with a RectTransform under `parent` (null: a scene root).
  static RectTransform* Create(std::string name, Transform* parent = nullptr);
  // The object's RectTransform, added when it has none.
  static RectTransform* GetOrAdd(GameObject* go);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The rectangle's corners relative to the anchor corners (derived from the fields above).
  Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
  void setOffsetMin(const Vector2& v);
  void setOffsetMax(const Vector2& v);

  // Own rectangle in own units, relative to the pivot (x, y is the lower-left corner).
  Rect rect() const;
  // Own rectangle in screen pixels.
  Rect worldRect() const;
  Frame ComputeFrame() const;
  // The frame of a child placed by `child`'s fields inside `parent`.
  static Frame ChildFrame(const Frame& parent, const RectTransform& child);
  // The frame a root canvas gives its rectangle: the whole screen.
  static Frame ScreenFrame(float scaleFactor);

  // The pivot in screen pixels; setting it moves anchoredPosition.
  Vector2 position() const { return ComputeFrame().origin; }
  void setPosition(const Vector2& screen);
  // Own units relative to the pivot <-> screen pixels.
  Vector2 TransformPoint(const Vector2& local) const { return ComputeFrame().ToScreen(local); }
  Vector2 InverseTransformPoint(const Vector2& screen) const { return ComputeFrame().ToLocal(screen); }

  // The Transform's scale, which scales this rectangle about its pivot (and its children).
  Vector3 localScale() const;
  void setLocalScale(const Vector3& s);

  // The parent object's RectTransform; null at the top of a UI tree.
  RectTransform* parentRect() const;
};

}  // namespace engine
