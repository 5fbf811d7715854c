#include "platform/ui/UiTypeCache.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

uint32_t Classify(const Component* c) {
  using namespace ui_kind;
  uint32_t k = 0;
  if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
  if (dynamic_cast<const UIBehaviour*>(c)) k |= kUIBehaviour;
  if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
  if (dynamic_cast<const LayoutGroup*>(c)) k |= kLayoutGroup;
  if (dynamic_cast<const ContentSizeFitter*>(c)) k |= kContentSizeFitter;
  if (dynamic_cast<const LayoutElement*>(c)) k |= kLayoutElement;
  if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<const Text*>(c)) k |= kText;
  if (dynamic_cast<const Image*>(c)) k |= kImage;
  return k;
}

}  // namespace

uint32_t UiTypeCache::Kinds(const Component* c) {
  if (!c) return 0;
  // A few dozen component classes at most: a linear search by type_info address beats a
  // hash. A class seen for the first time is classified (and the table grows) once.
  static std::vector<std::pair<const std::type_info*, uint32_t>> table;
  const std::type_info* t = &typeid(*c);
  for (const auto& [type, kinds] : table)
    if (type == t) return kinds;
  const uint32_t kinds = Classify(c);
  table.emplace_back(t, kinds);
  return kinds;
}

}  // namespace engine
