#pragma once
// The UI service: lays out the canvases, routes pointers and touches to widgets, feeds the
// focused text field, moves scrolling lists, and keeps what the window backend draws.
//
// Each frame:
//   animation phase (after Update and the task resumes):
//     1. the immediate-mode labels of the last frame are dropped (their memory is kept)
//     2. layout: root canvases are sized to the screen, size fitters and layout groups
//        place their children, and the hit list is built (raycast targets in draw order)
//     3. pointers: the left mouse button and every touch; press, release (a click when it
//        ends over the object that took the press), drag past pixelDragThreshold, mouse
//        hover and the wheel
//     4. the focused input field takes this frame's typing
//     5. scrolling lists move (inertia, springing back) on unscaled time
//   render phase (after LateUpdate and OnGUI):
//     6. layout again, and the draw list is rebuilt from it
//
// Draw and hit order: root canvases by sortingOrder (equal orders: the one enabled later on
// top), then hierarchy order inside each (parent first, later siblings on top). Only
// active objects and live graphics take part; objects marked for destruction are left out.
//
// Mouse and touch: every touch is a pointer of its own (id = fingerId); the mouse is
// pointer -1 and presses with its left button only. A mouse press in a frame that has
// touches is ignored, because platforms synthesize mouse events from touches; the window
// backend may also turn that synthesis off. Mouse hover starts once the mouse has moved or
// pressed, so a touch-only device shows no hover at the corner.
//
// Text input: while an input field is focused, textInputActive() is true; the window
// backend starts the platform's text input (SDL_StartTextInput) then and stops it after.
// A listener, when set, hears every change with the field's screen rectangle.
//
// Nothing here allocates per frame in steady state: lists keep their capacity and draw
// items keep their text buffers.

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/ui/Event.h"
#include "platform/ui/GUIStyle.h"
#include "platform/ui/GuiLabel.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawItem.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;
class InputField;
class ScrollRect;
class Text;
class UIBehaviour;

class UiSystem final : public EngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;

  void Animate(float dt) override;
  void Render() override;

  // ---- what the window backend draws ----
  std::span<const UiDrawItem> drawList() const { return {m_Draw.data(), m_DrawCount}; }
  std::span<const GuiLabel> guiLabels() const { return {m_Labels.data(), m_LabelCount}; }
  // True when a plain panel of the draw list (an image without a picture, fully opaque)
  // shows over every pixel of `screen` (pixels, origin at the bottom left; a pixel counts by
  // its centre): the UI, drawn over the cameras, then hides all that a camera there would
  // draw, and the window backend leaves that camera out.
  bool CoversOpaquely(const Rect& screen) const;

  // ---- immediate-mode labels ----
  void RecordLabel(const Rect& guiRect, std::string_view text, const GUIStyle& style);

  // ---- pointers ----
  // Top-most raycast target's object at a screen point, from the latest layout; null when
  // there is none.
  GameObject* Raycast(const Vector2& screen) const;
  bool IsPointerOverGameObject(int pointerId) const;
  bool IsAnyPointerOverGameObject() const;
  float pixelDragThreshold = 10;

  // ---- text size ----
  // Text labels are drawn at their fontSize times this (a player's larger-text setting);
  // rectangles and layout keep their sizes. Kept within 0.5..2. Above 1 a label grows only
  // as far as it still fits its rectangle (see TextScaleFor), so larger text never breaks
  // a word or runs out of a button.
  float textScale() const { return m_TextScale; }
  void setTextScale(float scale);
  // The scale label `t` is drawn at in a rectangle of `size` canvas units: textScale, or,
  // when that is above 1, as much of it (never less than 1) as lets each line (each word
  // of a wrapped label) still fit the width, without wrapping a label onto more lines than
  // fit its height, measured as layout measures text with a fifth to spare. Allocates
  // nothing.
  float TextScaleFor(const Text& t, const Vector2& size) const;

  // ---- selection and text input ----
  GameObject* selectedGameObject() const;
  // Deselects the old object and selects the new one (either may be null).
  void SetSelectedGameObject(GameObject* go);
  // Forgets `go` as the selection without telling it (it is being disabled).
  void ForgetSelected(GameObject* go);
  InputField* focusedField() const;
  bool textInputActive() const { return focusedField() != nullptr; }
  // Screen pixels of the focused field (for the platform's candidate window).
  Rect textInputRect() const;
  void SetTextInputListener(std::function<void(bool active, const Rect& fieldRect)> listener);
  // Called by input fields.
  void SetFocusedField(InputField* field);
  void ClearFocusedField(InputField* field);

  // ---- feedback ----
  // Called for every button press that goes on to its onClick (an interactable, live
  // button), before the button's own listeners: one place for a click sound.
  Event<Button&> onButtonPressed;

  // ---- registration (called by the components) ----
  void RegisterCanvas(Canvas* c);
  void UnregisterCanvas(Canvas* c);
  void RegisterScrollRect(ScrollRect* s);
  void UnregisterScrollRect(ScrollRect* s);

  // Lays out and rebuilds the hit and draw lists now (tools, tests).
  void LayoutNow() { Walk(true); }

  // ---- event helpers (also for behaviours that forward events) ----
  // The first object at or above `start` with a live component taking `event`; may be null.
  static GameObject* GetEventHandler(GameObject* start, uint32_t event);
  // Sends `event` to the live components of `go` that take it; true when one did.
  static bool Execute(GameObject* go, uint32_t event, PointerEventData& e);

 private:
  float m_TextScale = 1;
  struct Pointer {
    int id = 0;
    bool used = false;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Vector2 position{0, 0}, pressPosition{0, 0}, delta{0, 0};
    Handle<GameObject> enter, press, drag;
  };
  struct Hit {
    ObjectId graphic;
    Rect rect;  // screen pixels, already clipped
  };

  // Layout, hit list and (with `draw`) the draw list.
  void Walk(bool draw);
  void Visit(GameObject* go, const RectTransform::Frame& f, Rect clip, bool clipped, int order, bool draw);
  void Emit(Graphic* g, const RectTransform::Frame& f, const Rect& clip, bool clipped, int order, bool draw);
  bool IsClipObject(const GameObject* go) const;
  UiDrawItem& NextDrawItem();

  // Pointers.
  void ProcessPointers();
  void Press(Pointer& p, const Vector2& pos);
  void Move(Pointer& p, const Vector2& pos, bool hover);
  void Release(Pointer& p, const Vector2& pos, bool cancelled, bool keepHover);
  void UpdateHover(Pointer& p, GameObject* enter);
  PointerEventData MakeEvent(const Pointer& p, GameObject* enter) const;
  Pointer* FindTouch(int fingerId);
  Pointer* NewTouch(int fingerId);
  void NotifyTextInput();

  std::vector<Canvas*> m_Canvases;      // live canvases, in enabling order
  std::vector<Canvas*> m_Sorted;        // scratch: root canvases in draw order
  std::vector<ScrollRect*> m_ScrollRects;
  bool m_ScrollWalk = false;  // UpdateScroll of the lists is under way: removals leave holes
  uint64_t m_EnableSerial = 0;

  std::vector<Hit> m_Hits;
  std::vector<UiDrawItem> m_Draw;
  size_t m_DrawCount = 0;
  std::vector<GuiLabel> m_Labels;
  size_t m_LabelCount = 0;

  Pointer m_Mouse;
  bool m_MouseSeen = false;
  std::array<Pointer, 16> m_Touches{};

  Handle<GameObject> m_Selected;
  bool m_Selecting = false;
  Handle<InputField> m_Focused;
  std::function<void(bool, const Rect&)> m_TextInputListener;
};

}  // namespace engine
