// The UI model: rectangle placement, layout containers, pointer routing to widgets, text
// fields, scrolling lists, the draw list and the immediate-mode labels. Input is scripted
// through engine::Input between frames, as the window backend feeds it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 30;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// An 800 x 600 screen with one canvas at scale 1 (canvas units are pixels).
class UiTest : public testing::Test {
 protected:
  UiTest() {
    Screen::SetSize(800, 600);
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // A rectangle anchored at its parent's centre, its centre at `center` (units from the
  // parent's centre).
  RectTransform* Box(const char* name, Transform* parent, Vector2 center, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return rt;
  }
  Button* MakeButton(const char* name, Transform* parent, Vector2 center, Vector2 size, int* clicks) {
    RectTransform* rt = Box(name, parent, center, size);
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  void Click(Vector2 p) {
    Input::FeedMousePosition(p);
    Input::FeedMouseButton(0, true);
    e.Frame(kDt);
    Input::FeedMouseButton(0, false);
    e.Frame(kDt);
  }
  void Tap(Vector2 p) {
    Input::FeedTouchDown(3, p);
    e.Frame(kDt);
    Input::FeedTouchUp(3, p);
    e.Frame(kDt);
  }

  UiSystem& ui() { return e.System<UiSystem>(); }
  Transform* root() { return canvasObject->transform(); }

  Engine e;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace

// ---- listeners ----

TEST(UiEvent, ListenersMayChangeTheListWhileItRuns) {
  Event<int> ev;
  std::vector<std::string> log;
  Event<int>::ListenerId second = 0;
  ev.AddListener([&](int v) {
    log.push_back("first " + std::to_string(v));
    ev.RemoveListener(second);  // removed before its turn: not called
    ev.AddListener([&](int w) { log.push_back("added " + std::to_string(w)); });  // next time
  });
  second = ev.AddListener([&](int v) { log.push_back("second " + std::to_string(v)); });
  ev.AddListener([&](int v) {
    log.push_back("clear " + std::to_string(v));
    ev.RemoveAllListeners();  // the running listener is cleared too
  });
  ev.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "clear 1"}));
  EXPECT_EQ(ev.listenerCount(), 0u);
  ev.Invoke(2);
  EXPECT_EQ(log.size(), 2u);
}

// ---- rectangles ----

TEST(UiRect, ScaleFactorMatchesWidthOrHeight) {
  struct Case {
    int w, h;
    float match, expected;
  } cases[] = {
      {1600, 1200, 0.0f, 2.0f},    // same aspect: either axis gives 2
      {1000, 600, 0.0f, 1.25f},    // wider screen, fit the width
      {1000, 600, 1.0f, 1.0f},     // fit the height
      {1000, 600, 0.5f, 1.1180340f},  // geometric blend: sqrt(1.25 * 1)
  };
  for (const Case& c : cases) {
    CanvasScaler s;
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {800, 600};
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(static_cast<float>(c.w), static_cast<float>(c.h)), c.expected, 1e-5f)
        << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(UiTest, RectAnchorsAndPivotOnAScaledCanvas) {
  Screen::SetSize(1600, 1200);
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};

  // Pinned to the top-right corner, 10 units in and 20 down.
  RectTransform* corner = RectTransform::Create("corner", root());
  corner->anchorMin = corner->anchorMax = corner->pivot = Vector2(1, 1);
  corner->anchoredPosition = {-10, -20};
  corner->sizeDelta = {100, 50};
  ExpectRect(corner->worldRect(), 1600 - 20 - 200, 1200 - 40 - 100, 200, 100);

  // Stretched over the lower half, 10 units in on each side.
  RectTransform* band = RectTransform::Create("band", root());
  band->anchorMin = {0, 0};
  band->anchorMax = {1, 0.5f};
  band->sizeDelta = {-20, 0};
  ExpectRect(band->worldRect(), 20, 0, 1560, 600);
  EXPECT_NEAR(band->rect().width, 780, 1e-3f);  // own units

  // A child scaled by half about its pivot (the lower-left corner), and its own child.
  RectTransform* half = RectTransform::Create("half", band->transform());
  half->anchorMin = half->anchorMax = half->pivot = Vector2(0, 0);
  half->sizeDelta = {100, 100};
  half->setLocalScale({0.5f, 0.5f, 1});
  ExpectRect(half->worldRect(), 20, 0, 100, 100);
  RectTransform* inner = RectTransform::Create("inner", half->transform());
  inner->anchorMin = inner->anchorMax = Vector2(1, 1);
  inner->sizeDelta = {20, 20};
  ExpectRect(inner->worldRect(), 20 + 100 - 10, 100 - 10, 20, 20);

  // Screen points <-> local points, and placing by a screen point.
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(corner, {1480, 1110}, local));
  EXPECT_NEAR(local.x, -50, 1e-3f);  // 100 px left of the pivot = 50 units
  EXPECT_NEAR(local.y, -25, 1e-3f);
  inner->setPosition({400, 300});
  EXPECT_NEAR(inner->position().x, 400, 1e-3f);
  EXPECT_NEAR(inner->position().y, 300, 1e-3f);

  // The root canvas's own rectangle is the screen in canvas units.
  e.Frame(kDt);
  EXPECT_NEAR(canvas->rectTransform()->rect().width, 800, 1e-3f);
  ExpectRect(canvas->rectTransform()->worldRect(), 0, 0, 1600, 1200);
}

// ---- layout ----

TEST_F(UiTest, LayoutColumnsRowsAndGridsSkipInactiveChildren) {
  // A 200 x 300 group centred on the screen: its top-left corner is at (300, 450).
  const auto children = [&](RectTransform* group) {
    std::vector<RectTransform*> out;
    const Vector2 sizes[] = {{50, 40}, {70, 70}, {60, 30}, {40, 20}};
    for (int i = 0; i < 4; ++i) out.push_back(Box(("c" + std::to_string(i)).c_str(), group->transform(), {0, 0}, sizes[i]));
    out[1]->gameObject()->SetActive(false);
    return out;
  };

  RectTransform* col = Box("column", root(), {0, 0}, {200, 300});
  auto* v = col->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->padding = {10, 10, 20, 5};
  v->spacing = 5;
  auto vc = children(col);
  e.Frame(kDt);
  ExpectRect(vc[0]->worldRect(), 310, 450 - 20 - 40, 50, 40);
  ExpectRect(vc[2]->worldRect(), 310, 450 - 65 - 30, 60, 30);       // the inactive child takes no room
  ExpectRect(vc[3]->worldRect(), 310, 450 - 100 - 20, 40, 20);
  // Child order rules: moving the last child first puts it on top.
  vc[3]->transform()->SetAsFirstSibling();
  v->childAlignment = TextAnchor::UpperCenter;
  e.Frame(kDt);
  ExpectRect(vc[3]->worldRect(), 300 + 10 + (180 - 40) / 2.0f, 450 - 20 - 20, 40, 20);
  ExpectRect(vc[0]->worldRect(), 300 + 10 + (180 - 50) / 2.0f, 450 - 45 - 40, 50, 40);
  col->gameObject()->SetActive(false);

  RectTransform* row = Box("row", root(), {0, 0}, {200, 300});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->padding = {10, 0, 0, 0};
  h->spacing = 4;
  h->childAlignment = TextAnchor::MiddleLeft;
  auto hc = children(row);
  e.Frame(kDt);
  ExpectRect(hc[0]->worldRect(), 310, 300 - 20, 50, 40);
  ExpectRect(hc[2]->worldRect(), 310 + 54, 300 - 15, 60, 30);
  ExpectRect(hc[3]->worldRect(), 310 + 118, 300 - 10, 40, 20);
  row->gameObject()->SetActive(false);

  // Three 50-unit cells with 10 between fit in 200; the fourth active child wraps.
  RectTransform* grid = Box("grid", root(), {0, 0}, {200, 300});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {50, 50};
  g->spacing = {10, 10};
  RectTransform* extra = Box("c4", grid->transform(), {0, 0}, {1, 1});
  auto gc = children(grid);
  gc.insert(gc.begin(), extra);  // extra is the first child
  e.Frame(kDt);
  ExpectRect(gc[0]->worldRect(), 300, 400, 50, 50);
  ExpectRect(gc[1]->worldRect(), 360, 400, 50, 50);
  ExpectRect(gc[3]->worldRect(), 420, 400, 50, 50);  // gc[2] is inactive
  ExpectRect(gc[4]->worldRect(), 300, 340, 50, 50);
  EXPECT_NEAR(g->PreferredSize({200, 300}).y, 110, 1e-3f);
}

TEST_F(UiTest, LayoutSizeFitterGrowsContentWithItsRows) {
  RectTransform* content = Box("content", root(), {0, 0}, {200, 10});
  content->anchorMin = {0.5f, 1};
  content->anchorMax = {0.5f, 1};
  content->pivot = {0.5f, 1};
  auto* v = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->padding = {0, 0, 5, 5};
  v->spacing = 2;
  v->childControlWidth = v->childForceExpandWidth = true;  // rows fill the width
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(Box("row", content->transform(), {0, 0}, {10, 30}));
  e.Frame(kDt);
  EXPECT_NEAR(content->rect().height, 5 + 30 * 3 + 2 * 2 + 5, 1e-3f);
  EXPECT_NEAR(rows[1]->rect().width, 200, 1e-3f);
  rows.push_back(Box("row", content->transform(), {0, 0}, {10, 30}));
  e.Frame(kDt);
  EXPECT_NEAR(content->rect().height, 5 + 30 * 4 + 2 * 3 + 5, 1e-3f);
}

// ---- hit-testing and clicks ----

TEST_F(UiTest, HitTopMostButtonTakesTheClick) {
  int lower = 0, upper = 0;
  MakeButton("lower", root(), {0, 0}, {100, 100}, &lower);
  Button* top = MakeButton("upper", root(), {50, 0}, {100, 100}, &upper);  // later sibling: on top
  const Vector2 overlap{425, 300}, lowerOnly{360, 300};

  Click(overlap);
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 0);
  Tap(overlap);
  EXPECT_EQ(upper, 2);
  Click(lowerOnly);
  EXPECT_EQ(lower, 1);

  // Not interactable: it still catches the press, so the button under it does nothing.
  top->setInteractable(false);
  Click(overlap);
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(lower, 1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));

  // Not a raycast target: the press goes through to the lower button.
  top->setInteractable(true);
  top->targetGraphic->raycastTarget = false;
  Click(overlap);
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(lower, 2);

  // A platform that turns a touch into a mouse press as well still clicks once.
  Input::FeedTouchDown(0, lowerOnly);
  Input::FeedMousePosition(lowerOnly);
  Input::FeedMouseButton(0, true);
  e.Frame(kDt);
  Input::FeedTouchUp(0, lowerOnly);
  Input::FeedMouseButton(0, false);
  e.Frame(kDt);
  EXPECT_EQ(lower, 3);

  Input::FeedMousePosition({10, 10});
  e.Frame(kDt);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UiTest, HitHigherCanvasSortingOrderIsOnTop) {
  int under = 0, over = 0;
  // The overlay canvas is made first but sorts above the fixture's canvas.
  GameObject* overlayObject = GameObject::Create("Overlay");
  overlayObject->AddComponent<Canvas>()->sortingOrder = 5;
  MakeButton("over", overlayObject->transform(), {0, 0}, {100, 100}, &over);
  MakeButton("under", root(), {0, 0}, {100, 100}, &under);
  canvas->sortingOrder = 0;
  Click({400, 300});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  // Hiding the overlay canvas lets the press reach the one below.
  overlayObject->GetComponent<Canvas>()->setEnabled(false);
  Click({400, 300});
  EXPECT_EQ(under, 1);
}

TEST_F(UiTest, HitClickOnlyWhenReleasedOverTheSameTarget) {
  int a = 0, b = 0;
  Button* ba = MakeButton("a", root(), {-100, 0}, {80, 80}, &a);
  MakeButton("b", root(), {100, 0}, {80, 80}, &b);
  // A label child of `a`: pressing on it counts as pressing `a`.
  RectTransform* label = Box("label", ba->transform(), {0, 0}, {40, 20});
  label->gameObject()->AddComponent<Text>()->text = "A";
  const Vector2 onA{300, 300}, onB{500, 300}, offAll{400, 500};

  struct Pointer {
    const char* name;
    void (*down)(Vector2);
    void (*move)(Vector2);
    void (*up)(Vector2);
  } pointers[] = {
      {"mouse", [](Vector2 p) { Input::FeedMousePosition(p); Input::FeedMouseButton(0, true); },
       [](Vector2 p) { Input::FeedMousePosition(p); },
       [](Vector2 p) { Input::FeedMousePosition(p); Input::FeedMouseButton(0, false); }},
      {"touch", [](Vector2 p) { Input::FeedTouchDown(7, p); }, [](Vector2 p) { Input::FeedTouchMove(7, p); },
       [](Vector2 p) { Input::FeedTouchUp(7, p); }},
  };
  for (const Pointer& p : pointers) {
    SCOPED_TRACE(p.name);
    a = b = 0;
    const auto gesture = [&](Vector2 from, std::vector<Vector2> path, Vector2 to) {
      p.down(from);
      e.Frame(kDt);
      for (Vector2 q : path) {
        p.move(q);
        e.Frame(kDt);
      }
      p.up(to);
      e.Frame(kDt);
    };
    gesture(onA, {onB}, onB);          // pressed on a, released on b
    EXPECT_EQ(a + b, 0);
    gesture(offAll, {onA}, onA);       // pressed on nothing
    EXPECT_EQ(a + b, 0);
    gesture(onA, {offAll, onA}, onA);  // wandered off and came back
    EXPECT_EQ(a, 1);
    gesture({300, 305}, {}, {302, 300});  // on the label
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
  }
}

TEST_F(UiTest, HitMouseHoverAndPressTintTheButton) {
  Button* b = MakeButton("b", root(), {0, 0}, {100, 100}, nullptr);
  const Graphic* g = b->targetGraphic.get();
  Input::FeedMousePosition({400, 300});
  e.Frame(kDt);
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);
  EXPECT_EQ(g->transitionTint(), b->colors.highlightedColor);
  Input::FeedMouseButton(0, true);
  e.Frame(kDt);
  EXPECT_EQ(g->transitionTint(), b->colors.pressedColor);
  Input::FeedMouseButton(0, false);
  Input::FeedMousePosition({10, 10});
  e.Frame(kDt);
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
  b->setInteractable(false);
  EXPECT_EQ(g->transitionTint(), b->colors.disabledColor);
  // The draw list carries the tinted colour.
  e.Frame(kDt);
  ASSERT_EQ(ui().drawList().size(), 1u);
  EXPECT_EQ(ui().drawList()[0].color, b->colors.disabledColor);
}

TEST_F(UiTest, HitInstantiatedRowsKeepTheirOwnListeners) {
  // A row template whose button writes into its own label, captured by handle: each copy's
  // listener is redirected to that copy's label.
  GameObject* rowTemplate = GameObject::CreateTemplate("Row");
  RectTransform::GetOrAdd(rowTemplate)->sizeDelta = {100, 40};
  rowTemplate->AddComponent<Image>();
  auto* button = rowTemplate->AddComponent<Button>();
  RectTransform* caption = RectTransform::Create("Caption", rowTemplate->transform());
  Handle<Text> label = caption->gameObject()->AddComponent<Text>();
  button->onClick.AddListener([label] { label->text = "Owned"; });

  RectTransform* list = Box("list", root(), {0, 0}, {100, 200});
  list->gameObject()->AddComponent<VerticalLayoutGroup>();
  GameObject* first = Instantiate(rowTemplate, list->transform());
  GameObject* second = Instantiate(rowTemplate, list->transform());
  e.Frame(kDt);
  Click({400, 300 + 100 - 40 - 20});  // the second row, under the first
  EXPECT_EQ(second->GetComponentInChildren<Text>()->text, "Owned");
  EXPECT_EQ(first->GetComponentInChildren<Text>()->text, "");
  EXPECT_EQ(label->text, "");
}

// ---- slider ----

TEST_F(UiTest, SliderDragSetsTheValueAndNotifies) {
  // A 200 x 20 slider centred on the screen (x 300..500): fill and handle areas span it.
  RectTransform* rt = Box("slider", root(), {0, 0}, {200, 20});
  rt->gameObject()->AddComponent<Image>();
  auto* s = rt->gameObject()->AddComponent<Slider>();
  RectTransform* fillArea = Box("fill area", rt->transform(), {0, 0}, {0, 0});
  fillArea->anchorMin = {0, 0};
  fillArea->anchorMax = {1, 1};
  RectTransform* fill = Box("fill", fillArea->transform(), {0, 0}, {0, 0});
  fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
  RectTransform* area = Box("handle area", rt->transform(), {0, 0}, {0, 0});
  area->anchorMin = {0, 0};
  area->anchorMax = {1, 1};
  RectTransform* handle = Box("handle", area->transform(), {0, 0}, {10, 0});
  handle->gameObject()->AddComponent<Image>();
  s->fillRect = fill;
  s->handleRect = handle;
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  e.Frame(kDt);

  Input::FeedMousePosition({350, 300});
  Input::FeedMouseButton(0, true);
  e.Frame(kDt);
  EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(fill->anchorMax.x, 0.25f, 1e-4f);
  EXPECT_NEAR(handle->worldRect().center().x, 350, 1e-3f);
  Input::FeedMousePosition({452, 310});  // dragging needs no threshold
  e.Frame(kDt);
  EXPECT_NEAR(s->value(), 0.76f, 1e-4f);
  Input::FeedMousePosition({700, 300});  // past the end
  e.Frame(kDt);
  Input::FeedMouseButton(0, false);
  e.Frame(kDt);
  EXPECT_EQ(s->value(), 1.0f);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard[0], 0.25f, 1e-4f);
  EXPECT_EQ(heard[2], 1.0f);

  // Setting from code clamps and notifies; without notify stays quiet; whole numbers round.
  s->setValue(-3);
  EXPECT_EQ(s->value(), 0.0f);
  EXPECT_EQ(heard.size(), 4u);
  s->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(heard.size(), 4u);
  s->setMaxValue(10);
  s->setWholeNumbers(true);
  Input::FeedMousePosition({367, 300});  // 0.335 of the way: 3.35 rounds to 3
  Input::FeedMouseButton(0, true);
  e.Frame(kDt);
  Input::FeedMouseButton(0, false);
  e.Frame(kDt);
  EXPECT_EQ(s->value(), 3.0f);
  EXPECT_EQ(heard.back(), 3.0f);

  // Not interactable: presses change nothing.
  s->setInteractable(false);
  Click({480, 300});
  EXPECT_EQ(s->value(), 3.0f);
}

// ---- input field ----

TEST_F(UiTest, InputFieldTypingLimitAndEndOfEdit) {
  RectTransform* rt = Box("field", root(), {0, 0}, {200, 40});
  rt->gameObject()->AddComponent<Image>();
  auto* field = rt->gameObject()->AddComponent<InputField>();
  RectTransform* label = Box("text", rt->transform(), {0, 0}, {180, 30});
  field->textComponent = label->gameObject()->AddComponent<Text>();
  field->characterLimit = 5;
  field->onFocusSelectAll = false;  // each focus goes on typing after the text (see below)
  GameObject* frame = Box("focus", rt->transform(), {0, 0}, {204, 44})->gameObject();
  frame->SetActive(false);
  field->focusIndicator = Handle<GameObject>(frame);
  std::vector<std::string> changed, ended;
  std::vector<bool> textInput;
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  ui().SetTextInputListener([&](bool on, const Rect&) { textInput.push_back(on); });

  Input::FeedText("ignored");  // not focused yet
  e.Frame(kDt);
  EXPECT_EQ(field->text(), "");

  Click({400, 300});
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(frame->activeSelf());
  EXPECT_TRUE(ui().textInputActive());
  Input::FeedText("ab\x01\xff");   // a control character and a stray byte are dropped
  e.Frame(kDt);
  Input::FeedText("\xc3\xa9xyz!");  // "é" is one character; the limit keeps five
  e.Frame(kDt);
  EXPECT_EQ(field->text(), "ab\xc3\xa9xy");
  EXPECT_EQ(field->textComponent->text, field->text());
  Input::FeedKey(KeyCode::Backspace, true);
  e.Frame(kDt);
  Input::FeedKey(KeyCode::Backspace, false);
  EXPECT_EQ(field->text(), "ab\xc3\xa9x");
  EXPECT_EQ(changed, (std::vector<std::string>{"ab", "ab\xc3\xa9xy", "ab\xc3\xa9x"}));
  // The focused field's label shows a caret at the end.
  ASSERT_EQ(ui().drawList().size(), 2u);
  EXPECT_EQ(ui().drawList()[1].caret, 5);

  Input::FeedKey(KeyCode::Return, true);
  e.Frame(kDt);
  Input::FeedKey(KeyCode::Return, false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(frame->activeSelf());
  EXPECT_EQ(ended, (std::vector<std::string>{"ab\xc3\xa9x"}));

  // Focus again, type, then press elsewhere: the edit ends once, the text stays.
  Click({400, 300});
  Input::FeedText("q");
  e.Frame(kDt);
  Click({50, 50});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "ab\xc3\xa9xq");
  EXPECT_EQ(ended.size(), 2u);

  // Escape restores the text of the start of the edit.
  Click({400, 300});
  Input::FeedKey(KeyCode::Backspace, true);
  e.Frame(kDt);
  Input::FeedKey(KeyCode::Backspace, false);
  Input::FeedKey(KeyCode::Escape, true);
  e.Frame(kDt);
  Input::FeedKey(KeyCode::Escape, false);
  EXPECT_EQ(field->text(), "ab\xc3\xa9xq");
  EXPECT_EQ(ended.size(), 3u);
  EXPECT_EQ(textInput, (std::vector<bool>{true, false, true, false, true, false}));

  // Text set from code obeys the limit too.
  field->setText("0123456789");
  EXPECT_EQ(field->text(), "01234");
}

// A field that takes focus has its whole text selected (drawn behind the text, no caret):
// the first typing, Backspace or Delete replaces it; a caret key or a press on the field
// keeps it, the caret at the key's end; Escape still brings the start's text back. An
// empty field has nothing to select.
TEST_F(UiTest, AFocusedFieldsTextIsSelectedAndTheFirstTypingReplacesIt) {
  RectTransform* rt = Box("field", root(), {0, 0}, {200, 40});
  rt->gameObject()->AddComponent<Image>();
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->textComponent = Box("text", rt->transform(), {0, 0}, {180, 30})->gameObject()->AddComponent<Text>();
  struct Case {
    const char* name;
    const char* before;
    std::function<void()> act;
    const char* after;
    int caret;
  };
  const auto key = [&](KeyCode k) {
    return [&, k] {
      Input::FeedKey(k, true);
      e.Frame(kDt);
      Input::FeedKey(k, false);
    };
  };
  const auto type = [&](const char* t) {
    return [&, t] {
      Input::FeedText(t);
      e.Frame(kDt);
    };
  };
  const Case cases[] = {
      {"typing replaces", "Alley Tom", type("Mia"), "Mia", 3},
      {"Backspace clears", "Alley Tom", key(KeyCode::Backspace), "", 0},
      {"Delete clears", "Alley Tom", key(KeyCode::Delete), "", 0},
      {"Left keeps, caret at the start", "Alley Tom", key(KeyCode::LeftArrow), "Alley Tom", 0},
      {"Home keeps, caret at the start", "Alley Tom", key(KeyCode::Home), "Alley Tom", 0},
      {"Right keeps, caret at the end", "Alley Tom", key(KeyCode::RightArrow), "Alley Tom", 9},
      {"End keeps, caret at the end", "Alley Tom", key(KeyCode::End), "Alley Tom", 9},
      {"a press on the field keeps", "Alley Tom", [&] { Click({400, 300}); }, "Alley Tom", 9},
      {"an empty field types on", "", type("Zoe"), "Zoe", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->SetTextWithoutNotify(c.before);
    Click({400, 300});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(field->allSelected(), c.before[0] != '\0');
    e.Frame(kDt);
    const UiDrawItem* label = nullptr;
    for (const UiDrawItem& it : ui().drawList())
      if (it.kind == UiDrawItem::Kind::Text) label = &it;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->selectionEnd - label->selectionBegin, static_cast<int>(std::string(c.before).size()));
    EXPECT_EQ(label->caret, c.before[0] ? -1 : 0) << "a selection shows no caret";
    c.act();
    EXPECT_EQ(field->text(), c.after);
    EXPECT_EQ(field->caretPosition(), c.caret);
    EXPECT_FALSE(field->allSelected());
    // Typing after it goes in at the caret.
    Input::FeedText("!");
    e.Frame(kDt);
    std::string expected = c.after;
    expected.insert(static_cast<size_t>(c.caret), "!");
    EXPECT_EQ(field->text(), expected);
    // Escape: the text of the start of the edit.
    key(KeyCode::Escape)();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), c.before);
  }
}

// ---- scrolling lists ----

TEST_F(UiTest, ScrollDragMovesContentClampsAndClips) {
  // A 200 x 100 view centred on the screen (x 300..500, y 250..350) over ten 40-unit rows.
  RectTransform* list = Box("list", root(), {0, 0}, {200, 100});
  list->gameObject()->AddComponent<Image>();
  auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
  RectTransform* viewport = Box("viewport", list->transform(), {0, 0}, {0, 0});
  viewport->anchorMin = {0, 0};
  viewport->anchorMax = {1, 1};
  RectTransform* content = Box("content", viewport->transform(), {0, 0}, {0, 0});
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->gameObject()->AddComponent<VerticalLayoutGroup>()->childControlWidth = true;
  content->gameObject()->GetComponent<VerticalLayoutGroup>()->childForceExpandWidth = true;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<int> clicks(10, 0);
  for (int i = 0; i < 10; ++i) MakeButton("row", content->transform(), {0, 0}, {0, 40}, &clicks[static_cast<size_t>(i)]);
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  e.Frame(kDt);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top

  // Row 3 lies below the view: it is neither hit nor drawn outside the view.
  Click({400, 200});
  EXPECT_EQ(clicks[3], 0);
  EXPECT_EQ(clicks[4], 0);
  for (const UiDrawItem& it : ui().drawList())
    if (it.rect.y < 250) ExpectRect(it.clip, 300, 250, 200, 100);

  // Drag up by 80 pixels, starting on row 0: the list moves two rows and row 0 is not
  // clicked.
  Input::FeedTouchDown(1, {400, 330});
  e.Frame(kDt);
  Input::FeedTouchMove(1, {400, 370});
  e.Frame(kDt);
  Input::FeedTouchMove(1, {400, 410});
  e.Frame(kDt);
  Input::FeedTouchUp(1, {400, 410});
  e.Frame(kDt);
  EXPECT_EQ(clicks[0], 0);
  EXPECT_NEAR(content->anchoredPosition.y, 80, 1e-3f);
  Tap({400, 330});  // the top of the view now shows row 2
  EXPECT_EQ(clicks[2], 1);

  // Dragging far past the end stops at the bottom.
  Input::FeedTouchDown(1, {400, 300});
  e.Frame(kDt);
  Input::FeedTouchMove(1, {400, 1000});
  e.Frame(kDt);
  Input::FeedTouchUp(1, {400, 1000});
  e.Frame(kDt);
  EXPECT_NEAR(content->anchoredPosition.y, 400 - 100, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

  // Elastic: pulled past the top it gives way less than the drag, then springs back.
  scroll->movementType = ScrollRect::MovementType::Elastic;
  scroll->setVerticalNormalizedPosition(1);
  e.Frame(kDt);
  Input::FeedMousePosition({400, 300});
  Input::FeedMouseButton(0, true);
  e.Frame(kDt);
  Input::FeedMousePosition({400, 200});
  e.Frame(kDt);
  EXPECT_LT(content->anchoredPosition.y, 0);
  EXPECT_GT(content->anchoredPosition.y, -100);
  Input::FeedMouseButton(0, false);
  for (int i = 0; i < 30; ++i) e.Frame(kDt);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

// A list's value listener that switches another list off (or off and on again) while the
// lists are being moved: every other list still moves once in that frame.
TEST_F(UiTest, ScrollListsSwitchedByAListenerMidUpdateMoveOncePerFrame) {
  auto makeList = [&](const char* name, float x) {
    RectTransform* view = Box(name, root(), {x, 0}, {100, 100});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = Box("content", view->transform(), {0, 0}, {100, 400});
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->decelerationRate = 1;  // keeps its speed
    return scroll;
  };
  for (bool reenable : {false, true}) {
    SCOPED_TRACE(reenable ? "off and on" : "off");
    ScrollRect* a = makeList("a", -200);
    ScrollRect* b = makeList("b", 0);
    ScrollRect* c = makeList("c", 200);
    e.Frame(kDt);
    bool armed = true;
    b->onValueChanged.AddListener([&armed, a, reenable](Vector2) {
      if (!armed) return;
      armed = false;
      a->setEnabled(false);
      if (reenable) a->setEnabled(true);
    });
    for (ScrollRect* s : {a, b, c}) s->setVelocity({0, 100});
    e.Frame(kDt);
    EXPECT_NEAR(b->content->anchoredPosition.y, 100 * kDt, 1e-3f);
    EXPECT_NEAR(c->content->anchoredPosition.y, 100 * kDt, 1e-3f);
    EXPECT_NEAR(a->content->anchoredPosition.y, 100 * kDt, 1e-3f);  // moved before it was switched
    e.Frame(kDt);
    EXPECT_NEAR(c->content->anchoredPosition.y, 200 * kDt, 1e-3f);
    for (ScrollRect* s : {a, b, c}) Object::Destroy(s->gameObject());
    e.Frame(kDt);
  }
}

// ---- draw list and immediate-mode labels ----

// Larger text grows a label only as far as it still fits: each line (each word, wrapped)
// within the width, a wrapped label on no more lines than at its own size unless its box
// holds them; never smaller.
TEST_F(UiTest, LargerTextGrowsALabelOnlyWhereItFits) {
  ui().setTextScale(1.2f);
  const struct {
    const char* what;
    const char* text;
    bool wrap;
    Vector2 size;
    float scale;  // 0: between 1 and 1.2, exclusive
  } cases[] = {
      {"room to grow", "Run!", false, {400, 60}, 1.2f},
      {"a tight one-liner", "Leaderboard", false, {200, 60}, 0},
      {"a word wider than its box already", "Leaderboard", false, {100, 60}, 1.0f},
      {"wrapped words with room", "Keep my progress", true, {600, 100}, 1.2f},
      {"a wrap onto one more line", "Delete progress", true, {220, 70}, 1.0f},
      {"one more line its box holds", "Pickup 2000 fishbones", true, {360, 104}, 1.2f},
  };
  RectTransform* box = Box("label", root(), {0, 0}, {100, 10});
  auto* t = box->gameObject()->AddComponent<Text>();
  t->fontSize = 25;
  for (const auto& c : cases) {
    t->text = c.text;
    t->wrap = c.wrap;
    const float s = ui().TextScaleFor(*t, c.size);
    if (c.scale > 0)
      EXPECT_FLOAT_EQ(s, c.scale) << c.what;
    else
      EXPECT_TRUE(s > 1.0f && s < 1.2f) << c.what << ": " << s;
  }
  // What is drawn follows it; back at 1 every label is at its own size.
  t->text = "Run!";
  t->wrap = false;
  box->sizeDelta = {400, 60};
  e.Frame(kDt);
  ASSERT_EQ(ui().drawList().size(), 1u);
  EXPECT_FLOAT_EQ(ui().drawList()[0].fontSize, 30.0f);
  ui().setTextScale(1.0f);
  e.Frame(kDt);
  EXPECT_FLOAT_EQ(ui().drawList()[0].fontSize, 25.0f);
}

TEST_F(UiTest, DrawListFollowsCanvasAndHierarchyOrder) {
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->scaleFactor = 2;
  RectTransform* bar = Box("bar", root(), {0, 0}, {100, 10});  // 200 x 20 px, x 300..500
  auto* img = bar->gameObject()->AddComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillAmount = 0.25f;
  img->color = Color(1, 0, 0, 1);
  RectTransform* label = Box("label", bar->transform(), {0, 0}, {100, 10});
  auto* t = label->gameObject()->AddComponent<Text>();
  t->text = "Run!";
  t->fontSize = 20;
  t->alignment = TextAnchor::MiddleCenter;
  GameObject* topObject = GameObject::Create("Popup");
  topObject->AddComponent<Canvas>()->sortingOrder = 1;
  Box("cover", topObject->transform(), {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
  e.Frame(kDt);
  auto items = ui().drawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Image);
  ExpectRect(items[0].rect, 300, 290, 50, 20);  // a quarter of the bar, from the left
  EXPECT_NEAR(items[0].uvMax.x, 0.25f, 1e-5f);
  EXPECT_EQ(items[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[1].text, "Run!");
  EXPECT_EQ(items[1].fontSize, 40);  // canvas units times the scale
  EXPECT_EQ(items[1].alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(items[2].sortingOrder, 1);

  // Hidden and destroyed objects drop out; the list stays valid after the sweep.
  label->gameObject()->SetActive(false);
  Object::Destroy(topObject);
  e.Frame(kDt);
  EXPECT_EQ(ui().drawList().size(), 1u);
}

namespace {
class FrameTimeLabel : public Behaviour {
  ENGINE_COMPONENT(FrameTimeLabel)
 public:
  bool draw = true;
  void OnGUI() override {
    if (!draw) return;
    GUIStyle style;
    style.fontSize = 50;
    style.color = Color(0, 0, 0.5f, 1);
    GUI::Label(Rect(0, 0, static_cast<float>(Screen::width()), Screen::height() * 2 / 100.0f), "33.3 ms (30 fps)", style);
  }
};
}  // namespace

TEST_F(UiTest, GuiLabelIsRecordedForOneFrame) {
  auto* b = GameObject::Create("fps")->AddComponent<FrameTimeLabel>();
  e.Frame(kDt);  // Start
  e.Frame(kDt);
  ASSERT_EQ(ui().guiLabels().size(), 1u);
  const GuiLabel& l = ui().guiLabels()[0];
  EXPECT_EQ(l.text, "33.3 ms (30 fps)");
  EXPECT_EQ(l.style.fontSize, 50);
  ExpectRect(l.rect, 0, 0, 800, 12);
  ExpectRect(l.screenRect, 0, 588, 800, 12);  // top of the screen, bottom-left origin
  const GuiLabel* storage = ui().guiLabels().data();
  e.Frame(kDt);
  EXPECT_EQ(ui().guiLabels().size(), 1u);  // redrawn, not piled up
  EXPECT_EQ(ui().guiLabels().data(), storage);
  b->draw = false;
  e.Frame(kDt);
  EXPECT_TRUE(ui().guiLabels().empty());
}
