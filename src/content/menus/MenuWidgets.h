#pragma once
// The look shared by the title, the scene menu, the loading screens and the snake scenes'
// screens: a canvas that scales with the screen, rectangles, labels with a drop shadow,
// buttons in two styles, the keyboard highlight and the loading screen; and the button
// callback that reaches a behaviour through a handle.
//
// Canvas units: the canvas behaves as a 1280 x 720 screen matched half way between width
// and height, so a portrait phone window is about 720 x 1280 units and a landscape desktop
// window about 1280 x 720.

#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class MenuWidgets {
 public:
  static constexpr engine::Color kBackdrop{0.07f, 0.09f, 0.15f, 1.0f};
  static constexpr engine::Color kPanel{0.11f, 0.14f, 0.22f, 0.96f};
  static constexpr engine::Color kAccent{0.98f, 0.70f, 0.16f, 1.0f};
  static constexpr engine::Color kInk{0.10f, 0.08f, 0.06f, 1.0f};
  static constexpr engine::Color kQuiet{0.24f, 0.30f, 0.42f, 1.0f};
  static constexpr engine::Color kSoftText{0.75f, 0.80f, 0.90f, 1.0f};
  // The outline of a label standing over a scene (sky, street, grass): readable over any of it.
  static constexpr engine::Color kOutline{0.04f, 0.05f, 0.10f, 0.9f};

  enum class Style { Primary, Secondary };

  // A root canvas (drawn in `sortingOrder`) with the shared scaling; returns its transform.
  static engine::Transform* Canvas(const char* name, int sortingOrder);
  // A rectangle anchored at `anchor` (a fraction of the parent) with its pivot there too.
  static engine::RectTransform* Box(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                                    engine::Vector2 pos, engine::Vector2 size);
  // A rectangle covering its parent.
  static engine::RectTransform* Fill(const char* name, engine::Transform* parent);
  static engine::Text* Label(engine::RectTransform* r, std::string text, int size, engine::TextAnchor align,
                             engine::Color color = engine::Color::white());
  // A label over a dark copy of itself a few units down and right, readable over anything.
  static engine::Text* ShadowLabel(engine::RectTransform* r, std::string text, int size, engine::TextAnchor align,
                                   engine::Color color = engine::Color::white());
  static engine::Image* Panel(engine::RectTransform* r, engine::Color color);
  // A button callback that runs `op` on `behaviour` while it lives (through a handle: a
  // press after the behaviour is gone does nothing).
  template <class T>
  static std::function<void()> On(T* behaviour, std::type_identity_t<void (*)(T&)> op) {
    engine::Handle<T> h(behaviour);
    return [h, op] {
      if (T* b = h.get()) op(*b);
    };
  }

  // A button with `caption` centred on it (none for an empty caption: a picture goes there).
  static engine::Button* MakeButton(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                                    engine::Vector2 pos, engine::Vector2 size, const std::string& caption,
                                    std::function<void()> onClick, Style style = Style::Primary);
  // The caption label of a button made by MakeButton.
  static engine::Text* CaptionOf(engine::Button* button);
  // An outline for ButtonNavigator (inactive until placed).
  static engine::RectTransform* Highlight(engine::Transform* parent);

  // A full-screen loading screen under `canvas`, hidden: the scene's caption, a bar that
  // fills, and a line of `hint`.
  struct LoadingScreen {
    engine::GameObject* screen = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* caption = nullptr;
  };
  static LoadingScreen MakeLoadingScreen(engine::Transform* canvas, const std::string& hint);
};
