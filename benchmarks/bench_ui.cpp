// UI costs: a shop-like screen (a scrolling list of rows with pictures, labels and buy
// buttons, a tab bar, sliders, a name field and a frame-time label) run frame by frame
// with the mouse sweeping over the buttons and a finger dragging the list; and the layout
// pass alone. Reports microseconds per frame and allocations per frame after warm-up
// (target 0).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GUI.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Draws through the immediate-mode GUI rather than the canvas, so each frame also pays for that
// path. The text is constant, so no number formatting enters the measurement.
class Label : public Behaviour {
  ENGINE_COMPONENT(Label)
 public:
  void OnGUI() override {
    GUIStyle s;
    s.fontSize = 50;
    GUI::Label(Rect(0, 0, 1080, 38), "33.3 ms (30 fps)", s);
  }
};

// Sets position and size only; anchors and pivot stay as Create leaves them, so callers that need
// stretching set them afterwards. With stretched anchors the size is an addition to the parent's
// extent, which is why such callers pass {0, 0}.
RectTransform* Box(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

Text* AddLabel(Transform* parent, const char* text) {
  RectTransform* rt = Box("Text", parent, {0, 0}, {200, 40});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = 28;
  return t;
}

// A global, so the captureless click listeners of the tabs and the buy buttons can all reach it.
int g_Clicks = 0;

void BuildShop(int rows) {
  Screen::SetSize(1080, 1920);
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  Transform* root = canvasObject->transform();

  // Tabs.
  RectTransform* tabs = Box("Tabs", root, {0, 800}, {1000, 120});
  auto* h = tabs->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  for (int i = 0; i < 4; ++i) {
    RectTransform* b = Box("Tab", tabs->transform(), {0, 0}, {240, 120});
    b->gameObject()->AddComponent<Image>();
    b->gameObject()->AddComponent<Button>()->onClick.AddListener([] { ++g_Clicks; });
    AddLabel(b->transform(), "Items");
  }

  // The list.
  RectTransform* list = Box("List", root, {0, -100}, {1000, 1400});
  list->gameObject()->AddComponent<Image>();
  auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
  RectTransform* viewport = Box("Viewport", list->transform(), {0, 0}, {0, 0});
  viewport->anchorMin = {0, 0};
  viewport->anchorMax = {1, 1};
  RectTransform* content = Box("Content", viewport->transform(), {0, 0}, {0, 0});
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  auto* v = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 8;
  v->childControlWidth = v->childForceExpandWidth = true;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < rows; ++i) {
    RectTransform* row = Box("Row", content->transform(), {0, 0}, {0, 160});
    row->gameObject()->AddComponent<Image>()->raycastTarget = false;
    Box("Icon", row->transform(), {-400, 0}, {140, 140})->gameObject()->AddComponent<Image>();
    AddLabel(row->transform(), "Magnet")->alignment = TextAnchor::MiddleLeft;
    AddLabel(row->transform(), "1500")->alignment = TextAnchor::MiddleRight;
    RectTransform* buy = Box("Buy", row->transform(), {380, 0}, {200, 100});
    buy->gameObject()->AddComponent<Image>();
    buy->gameObject()->AddComponent<Button>()->onClick.AddListener([] { ++g_Clicks; });
    AddLabel(buy->transform(), "Buy");
  }
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->horizontal = false;

  // Settings: sliders and a name field.
  for (int i = 0; i < 3; ++i) {
    RectTransform* s = Box("Slider", root, {0, -850 + 40.0f * static_cast<float>(i)}, {600, 30});
    s->gameObject()->AddComponent<Image>();
    auto* slider = s->gameObject()->AddComponent<Slider>();
    RectTransform* fill = Box("Fill", s->transform(), {0, 0}, {0, 0});
    fill->gameObject()->AddComponent<Image>();
    slider->fillRect = fill;
  }
  RectTransform* field = Box("Name", root, {0, -920}, {600, 60});
  field->gameObject()->AddComponent<Image>();
  auto* input = field->gameObject()->AddComponent<InputField>();
  input->textComponent = AddLabel(field->transform(), "");
  input->setText("Test Runner");

  GameObject::Create("FPS")->AddComponent<Label>();
}

// One frame of input: the mouse sweeps across the tab bar (hover changes every few frames)
// and a finger drags the list for 20 frames out of every 40.
void Feed(int64_t frame) {
  // Runs from 60 to 1004 in steps of 16, then jumps back. A tab and its gap are 250 wide, so the
  // hovered tab changes about every 16 frames.
  const float x = 60 + static_cast<float>(frame % 60) * 16;
  // The bar's centre is 800 above the middle of a 1920-high screen: 960 + 800 = 1760.
  Input::FeedMousePosition({x, 1760});
  const int64_t phase = frame % 40;
  if (phase == 0) Input::FeedTouchDown(1, {540, 600});
  // Phases 1 to 19 move the finger 12 pixels a frame, up to 228 from its start. The sign flips
  // every 40 frames, so successive drags pull opposite ways and the list does not creep steadily
  // towards one end.
  if (phase > 0 && phase < 20) Input::FeedTouchMove(1, {540, 600 + static_cast<float>(phase) * 12 * (frame % 80 < 40 ? 1 : -1)});
  if (phase == 20) Input::FeedTouchUp(1, {540, 600});
}

// Times input and a whole engine frame together. Building the screen and warming up happen before
// the loop, outside the timing.
void BM_UiFrame(benchmark::State& state) {
  Engine e;
  BuildShop(static_cast<int>(state.range(0)));
  int64_t frame = 0;
  // 160 frames are two full cycles of the 80-frame drag pattern, so both drag directions have run
  // before counting starts.
  for (; frame < 160; ++frame) {  // warm-up: every list has grown to its size
    Feed(frame);
    e.Frame(1.0f / 30);
  }
  // Taken after the warm-up, so the difference below covers just the measured loop.
  const uint64_t allocs = AllocationCounter::count();
  int64_t frames = 0;
  for (auto _ : state) {
    // The frame number carries on from the warm-up, so the input pattern continues without a
    // break.
    Feed(frame++);
    e.Frame(1.0f / 30);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(AllocationCounter::count() - allocs) / static_cast<double>(frames);
  // Size of the draw list left by the last frame, a check on how much the screen really draws.
  state.counters["draw items"] = static_cast<double>(e.System<UiSystem>().drawList().size());
}
BENCHMARK(BM_UiFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// Repeats the layout pass on a screen that gets no input and no further engine frames, so the tree
// stays the same between passes.
void BM_UiLayout(benchmark::State& state) {
  Engine e;
  BuildShop(static_cast<int>(state.range(0)));
  // One engine frame lets the new components come to life before layout is called directly.
  e.Frame(1.0f / 30);
  UiSystem& ui = e.System<UiSystem>();
  // An extra pass before the counter is read keeps first-use allocations out of the result.
  ui.LayoutNow();
  const uint64_t allocs = AllocationCounter::count();
  int64_t passes = 0;
  for (auto _ : state) {
    ui.LayoutNow();
    ++passes;
  }
  state.counters["allocs/pass"] =
      static_cast<double>(AllocationCounter::count() - allocs) / static_cast<double>(passes);
}
BENCHMARK(BM_UiLayout)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
