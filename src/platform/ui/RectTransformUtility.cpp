#include "platform/ui/RectTransformUtility.h"

#include "platform/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                             Vector2& local) {
  if (!rect) return false;
  const RectTransform::Frame f = rect->ComputeFrame();
  if (f.scale.x == 0 || f.scale.y == 0) return false;
  local = f.ToLocal(screen);
  return true;
}

}  // namespace engine
