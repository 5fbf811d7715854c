/*
 * Takes the followed pointer from screen space into the canvas rectangle's local space and on to
 * world space, where the image is put.
 */
#include "minis/mousepos.h"

#include "minis/PrimaryPointer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

using namespace engine;

void mousepos::Update() {
  Canvas* canvas = parentCanvasOfImageToMove.get();
  Image* image = imageToMove.get();
  if (!canvas || !image) return;
  RectTransform* area = canvas->rectTransform();
  RectTransform* moved = image->GetComponent<RectTransform>();
  const Vector2 screen = m_Pointer->Follow();
  Vector2 local;
  // The converted point is used only when the conversion succeeds; otherwise the image stays put.
  if (!moved || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, local))
    return;
  moved->setPosition(area->TransformPoint(local));
}
