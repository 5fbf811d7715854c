#pragma once
// Base of the UI components, and of any behaviour that wants pointer events. The event
// system sends an event to the components of one object that declare it in
// handledEvents(); it finds that object by starting at the top-most raycast target under
// the pointer and walking up the parents until an object handles the event (so a press on
// a button's label reaches the button).
//
// Pointer moments:
//   OnPointerEnter/Exit      the pointer came over / left this object or a child of it
//   OnPointerDown/Up         a press began over it / that press ended (wherever)
//   OnPointerClick           the press ended over the same object that took it
//   OnInitializePotentialDrag  a press began over an object that may be dragged
//   OnBeginDrag/OnDrag/OnEndDrag  the pointer moved past the drag threshold, moves, ends
//   OnScroll                 the mouse wheel turned over it
//   OnSelect/OnDeselect      it became / stopped being the selected object
// Only live (active and enabled) components receive events.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class RectTransform;

namespace ui_event {
enum : uint32_t {
  kEnter = 1u << 0,
  kExit = 1u << 1,
  kDown = 1u << 2,
  kUp = 1u << 3,
  kClick = 1u << 4,
  kInitializePotentialDrag = 1u << 5,
  kBeginDrag = 1u << 6,
  kDrag = 1u << 7,
  kEndDrag = 1u << 8,
  kScroll = 1u << 9,
  kSelect = 1u << 10,
  kDeselect = 1u << 11,
};
}  // namespace ui_event

class UIBehaviour : public Behaviour {
 public:
  UIBehaviour() = default;

  // The object's RectTransform; null only before Awake on an object that has none.
  RectTransform* rectTransform() const;

  // Adds the RectTransform when the object has none. Subclasses call it from their Awake.
  void Awake() override;

  // ui_event bits of the moments this component takes.
  virtual uint32_t handledEvents() const { return 0; }

  virtual void OnPointerEnter(PointerEventData& e) { (void)e; }
  virtual void OnPointerExit(PointerEventData& e) { (void)e; }
  virtual void OnPointerDown(PointerEventData& e) { (void)e; }
  virtual void OnPointerUp(PointerEventData& e) { (void)e; }
  virtual void OnPointerClick(PointerEventData& e) { (void)e; }
  virtual void OnInitializePotentialDrag(PointerEventData& e) { (void)e; }
  virtual void OnBeginDrag(PointerEventData& e) { (void)e; }
  virtual void OnDrag(PointerEventData& e) { (void)e; }
  virtual void OnEndDrag(PointerEventData& e) { (void)e; }
  virtual void OnScroll(PointerEventData& e) { (void)e; }
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace engine
