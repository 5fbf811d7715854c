// Drawing and painting: the scratch card's pixels after strokes (a disc, capsules between
// frames with no gaps however fast the pointer moves, nothing outside the brush, nothing
// outside the texture, a still pointer changing nothing, a stroke that leaves the card and
// comes back), the dot stamps of paintGA and drag under each tool, and the pointer image.

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "minis/drag.h"
#include "minis/draw.h"
#include "minis/mousepos.h"
#include "minis/paintGA.h"
#include "MinisTestSupport.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using namespace minis_test;

namespace {

constexpr int kW = 200, kH = 100;  // the card's texture; 100 pixels per world unit, centred

// A pixel's own colour on the card: opaque and different from its neighbours.
Color32 CardPixel(int x, int y) {
  return Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(y * 2), static_cast<uint8_t>(x + y), 255);
}

// The world point at the centre of card pixel (x, y) (pixels may lie off the card).
Vector2 PixelCentre(float x, float y) { return {(x + 0.5f) / 100.0f - 1.0f, (y + 0.5f) / 100.0f - 0.5f}; }

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 d = b - a;
  const float dd = glm::dot(d, d);
  const float t = dd > 0 ? std::clamp(glm::dot(p - a, d) / dd, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + d * t));
}

class DrawingTest : public MinisFixture {
 protected:
  draw* MakeCard(int brush) {
    source = Texture2D::Create(kW, kH, "Card");
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) source->SetPixel32(x, y, CardPixel(x, y));
    source->Apply();
    GameObject* go = GameObject::Create("Card");
    go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(source, Rect(0, 0, kW, kH), {0.5f, 0.5f}, 100);
    go->AddComponent<BoxCollider2D>()->setSize({2, 1});
    draw* d = go->AddComponent<draw>();
    d->erSize = brush;
    Frame();  // Start: the copy is made
    return d;
  }

  // A stroke through card pixels, one point a frame, then the button comes up.
  void Stroke(const std::vector<Vector2>& pixels) {
    Press();
    for (Vector2 p : pixels) {
      PointAt(PixelCentre(p.x, p.y));
      Frame();
    }
    Release();
    Frame();
  }

  // Every pixel: erased exactly when it lies within `r` of the stroke's path (a disc for a
  // single point); untouched pixels keep the card's colour, in the pixels and the texture.
  void ExpectErasedAlong(const draw& d, const std::vector<Vector2>& path, int r) {
    const Texture2D& tex = *d.texture();
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Vector2 p(static_cast<float>(x), static_cast<float>(y));
        float dist = glm::length(p - path[0]);
        for (size_t i = 1; i < path.size(); ++i) dist = std::min(dist, SegmentDistance(p, path[i - 1], path[i]));
        const bool inside = dist <= static_cast<float>(r) + 1e-4f;
        const Color32 got = tex.GetPixel32(x, y);
        const Color32 want = inside ? Color32(0, 0, 0, 0) : CardPixel(x, y);
        if (!(got == want) || !(d.colors()[static_cast<size_t>(x + kW * y)] == Color(want))) {
          if (++wrong <= 5)
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") at " << dist << " from the path: alpha "
                          << int(got.a) << (inside ? ", inside the brush" : ", outside the brush");
        }
      }
    EXPECT_EQ(wrong, 0);
  }

  TexturePtr source;
};

TEST_F(DrawingTest, StrokesEraseExactlyTheBrushPath) {
  struct Case {
    const char* name;
    int brush;
    std::vector<Vector2> path;  // card pixels, one per frame
  };
  const Case cases[] = {
      {"one frame: a disc, its rim included", 6, {{50, 50}}},
      {"a fast stroke: one capsule, no gaps", 4, {{20, 30}, {180, 70}}},
      {"a zig-zag over several frames", 5, {{30, 20}, {90, 80}, {95, 15}, {160, 60}}},
      {"a stroke over the left and bottom edges: clipped", 8, {{3, 2}, {1, 60}}},
      {"a stroke over the right and top edges: clipped", 8, {{196, 97}, {199, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draw* d = MakeCard(c.brush);
    const Texture2D& tex = *d->texture();
    tex.MarkUploaded();  // as the renderer does once it has the copy
    const uint32_t uploaded = tex.version();
    Stroke(c.path);
    ExpectErasedAlong(*d, c.path, c.brush);
    // The renderer is asked to send exactly the box of the erased pixels.
    int x0 = kW, y0 = kH, x1 = 0, y1 = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (tex.GetPixel32(x, y).a == 0) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        }
    EXPECT_EQ(tex.ChangedSince(uploaded), (Texture2D::Region{x0, y0, x1 - x0, y1 - y0}));
    EXPECT_FALSE(*d->Drawing);
    Object::DestroyImmediate(d->gameObject());
  }
}

TEST_F(DrawingTest, TheSourceTextureIsNeverChangedAndTheRendererShowsTheCopy) {
  draw* d = MakeCard(10);
  Stroke({{100, 50}, {120, 50}});
  for (int x = 90; x < 130; ++x) EXPECT_EQ(source->GetPixel32(x, 50), CardPixel(x, 50));
  const SpriteRenderer* sr = d->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr->sprite);
  EXPECT_EQ(sr->sprite->texture(), d->texture());
  EXPECT_EQ(sr->sprite->pivotNormalized(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(d->texture()->wrapMode, TextureWrapMode::Clamp);
  EXPECT_EQ(d->texture()->GetPixel32(110, 50).a, 0);
}

TEST_F(DrawingTest, AStillPointerChangesNothingAndUploadsNothing) {
  draw* d = MakeCard(6);
  Press();
  PointAt(PixelCentre(60, 40));
  Frame();
  const uint32_t version = d->texture()->version();
  const int64_t erased = d->erasedPixels();
  Frames(5);  // the pointer stays where it is: D = 0 every frame
  EXPECT_EQ(d->texture()->version(), version);
  EXPECT_EQ(d->erasedPixels(), erased);
  for (float c : {d->colors()[0].r, d->colors()[60 + kW * 40].a}) EXPECT_FALSE(std::isnan(c));
  ExpectErasedAlong(*d, {{60, 40}}, 6);
}

TEST_F(DrawingTest, AStrokeThatLeavesTheCardGoesOnFromWhereItLeft) {
  draw* d = MakeCard(4);
  Press();
  PointAt(PixelCentre(40, 50));
  Frame();
  PointAt(PixelCentre(40, 300));  // far above the card: no hit, the stroke waits
  Frame();
  EXPECT_TRUE(*d->Drawing);
  PointAt(PixelCentre(160, 50));  // back on the card: the capsule from (40, 50)
  Frame();
  Release();
  Frame();
  ExpectErasedAlong(*d, {{40, 50}, {160, 50}}, 4);
}

TEST_F(DrawingTest, ReleasingEndsTheStrokeSoTheNextOneStartsWithADisc) {
  draw* d = MakeCard(5);
  Stroke({{30, 50}});
  Stroke({{170, 50}});
  // Two discs, nothing between them.
  EXPECT_EQ(d->texture()->GetPixel32(100, 50), CardPixel(100, 50));
  EXPECT_EQ(d->texture()->GetPixel32(30, 50).a, 0);
  EXPECT_EQ(d->texture()->GetPixel32(170, 50).a, 0);
}

TEST_F(DrawingTest, ACardWithoutASpriteStaysOffWithAWarning) {
  GameObject* go = GameObject::Create("Blank");
  go->AddComponent<SpriteRenderer>();
  go->AddComponent<BoxCollider2D>();
  draw* d = go->AddComponent<draw>();
  Frame();
  Press();
  PointAt({0, 0});
  Frames(2);
  EXPECT_FALSE(d->texture());
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "draw: no sprite"));
}

// ---- dots ----

class PaintingTest : public MinisFixture {
 protected:
  void SetUp() override {
    dot = GameObject::CreateTemplate("Dot");
    dot->setTag("Dot");
    dot->transform()->setRotation(math::Euler(0, 0, 30));
  }
  int Dots() { return static_cast<int>(GameObject::FindGameObjectsWithTag("Dot").size()); }
  GameObject* dot = nullptr;
};

TEST_F(PaintingTest, DotsAreStampedOneAFrameWhileTheButtonIsHeldUnlessTheToolIsTheEraser) {
  struct Case {
    const char* name;
    bool pen;  // drag instead of paintGA
    std::string tool;
    HeldButton button;
    bool hold;
    int dots;  // after 4 frames
  };
  const Case cases[] = {
      {"paintGA, held", false, "", HeldButton::Primary(), true, 4},
      {"paintGA, not held", false, "", HeldButton::Primary(), false, 0},
      {"paintGA, eraser", false, "eraser", HeldButton::Primary(), true, 0},
      {"paintGA, another tool", false, "brush", HeldButton::Primary(), true, 4},
      {"paintGA, bound to a key that is up", false, "", HeldButton::OfKey(KeyCode::P), true, 0},
      {"drag, held", true, "", HeldButton::Primary(), true, 4},
      {"drag, eraser", true, "eraser", HeldButton::Primary(), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* painter = GameObject::Create("Painter");
    if (c.pen) {
      drag* d = painter->AddComponent<drag>();
      d->baseDot = dot;
      d->mouseleft = c.button;
      d->obj = painter;
      drag::SetToolType(c.tool);
    } else {
      paintGA* p = painter->AddComponent<paintGA>();
      p->baseDot = dot;
      p->mouseleft = c.button;
      paintGA::SetToolType(c.tool);
    }
    PointAt({1.0f, -0.5f});
    if (c.hold) Press();
    Frames(4);
    Release();
    EXPECT_EQ(Dots(), c.dots);
    for (GameObject* d : GameObject::FindGameObjectsWithTag("Dot")) {
      EXPECT_NEAR(d->transform()->position().x, 1.0f, 1e-4f);
      EXPECT_NEAR(d->transform()->position().y, -0.5f, 1e-4f);
      EXPECT_EQ(d->transform()->position().z, 0.0f);
      EXPECT_NEAR(math::Angle(d->transform()->rotation(), dot->transform()->rotation()), 0.0f, 1e-3f);
      Object::DestroyImmediate(d);
    }
    Object::DestroyImmediate(painter);
  }
}

TEST_F(PaintingTest, ThePenFollowsThePointerAndStampsAtItsTip) {
  GameObject* pen = GameObject::Create("Pen");
  GameObject* tip = GameObject::Create("Tip", pen->transform());
  tip->transform()->setLocalPosition({0.25f, -0.25f, 3});
  drag* d = pen->AddComponent<drag>();
  d->baseDot = dot;
  d->obj = tip;
  PointAt({-2, 1});
  Frame();  // moves, nothing held
  EXPECT_NEAR(pen->transform()->position().x, -2, 1e-4f);
  EXPECT_NEAR(pen->transform()->position().y, 1, 1e-4f);
  EXPECT_EQ(pen->transform()->position().z, 0);
  EXPECT_EQ(Dots(), 0);
  Press();
  Frame();
  const std::vector<GameObject*> dots = GameObject::FindGameObjectsWithTag("Dot");
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_NEAR(dots[0]->transform()->position().x, -1.75f, 1e-4f);
  EXPECT_NEAR(dots[0]->transform()->position().y, 0.75f, 1e-4f);
  EXPECT_EQ(dots[0]->transform()->position().z, 0);
}

// The pointer is read once a frame: a pen moved fast between two frames still draws a line
// (copies at most `spacing` apart from the last one to the tip), while a new stroke starts
// afresh where it is pressed, not joined to the last.
TEST_F(PaintingTest, AFastPenStrokeIsALineAndANewStrokeIsNotJoinedToTheLast) {
  GameObject* pen = GameObject::Create("Pen");
  drag* d = pen->AddComponent<drag>();
  d->baseDot = dot;
  d->obj = pen;
  d->spacing = 0.1f;
  PointAt({-2, 0});
  Press();
  Frame();
  PointAt({1, 0.4f});  // 3.03 units in one frame
  Frame();
  std::vector<float> xs;
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Dot")) {
    const Vector3 at = g->transform()->position();
    EXPECT_NEAR(at.y, (at.x + 2) / 3 * 0.4f, 1e-3f) << "on the way from one sample to the next";
    xs.push_back(at.x);
  }
  std::sort(xs.begin(), xs.end());
  ASSERT_GE(xs.size(), 2u);
  EXPECT_NEAR(xs.front(), -2, 1e-4f);
  EXPECT_NEAR(xs.back(), 1, 1e-4f);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE((xs[i] - xs[i - 1]) * 3.03f / 3, 0.1f + 1e-4f);
  const size_t line = xs.size();

  Release();
  Frame();
  PointAt({1, 3});
  Press();
  Frame();
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Dot").size(), line + 1) << "one copy where the new stroke begins";
}

TEST_F(PaintingTest, ThePointerImageFollowsThePointerOnItsCanvas) {
  GameObject* canvasObj = GameObject::Create("Canvas");
  Canvas* canvas = canvasObj->AddComponent<Canvas>();
  RectTransform* r = RectTransform::Create("Coin", canvasObj->transform());
  r->anchorMin = r->anchorMax = {0, 0};
  r->sizeDelta = {40, 40};
  Image* coin = r->gameObject()->AddComponent<Image>();
  mousepos* m = GameObject::Create("Follow")->AddComponent<mousepos>();
  m->parentCanvasOfImageToMove = canvas;
  m->imageToMove = coin;
  for (Vector2 at : {Vector2(120, 80), Vector2(700, 555)}) {
    Input::FeedMousePosition(at);
    Frame();
    EXPECT_NEAR(r->position().x, at.x, 1e-3f);
    EXPECT_NEAR(r->position().y, at.y, 1e-3f);
  }
  // A finger leads where one is down.
  Input::FeedTouchDown(0, {300, 200});
  Frame();
  EXPECT_NEAR(r->position().x, 300, 1e-3f);
}

}  // namespace
