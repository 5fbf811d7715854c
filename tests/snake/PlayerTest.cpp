// The snake game: eating, the catch-up ripple of the body, steering, the per-frame step,
// the lives and the way back to the menu.

#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "snake/SnakeTestSupport.h"
#include "snake/SteerInput.h"
#include "snake/TailChain.h"

using namespace snake_test;

namespace {

Vector3 Pos(const Handle<Transform>& t) { return t->position(); }

TEST_F(SnakeFixture, EatingRaisesOnEatOncePlacesOneNewFoodAndParksANewPart) {
  Player* p = MakeGame();
  Frames(1);  // Start: the lives text and the first food
  EXPECT_EQ(p->livesText->text, "3 LIVES LEFT");
  std::vector<GameObject*> foods = Tagged("Food");
  ASSERT_EQ(foods.size(), 1u);

  // Through the physics: the food put in the head's way is eaten when the mouth reaches it.
  GameObject* first = foods[0];
  // The mouth reaches 0.46 ahead of the head's centre (0.32 + 0.14) and the food 0.28 around its
  // own, so food placed 1.0 ahead is touched after 0.26 of travel: four steps of 0.07, well inside
  // the 60 frames.
  first->transform()->setPosition(p->transform()->position() + Vector3(0, 0, 1.0f));
  ASSERT_TRUE(RunUntil([&] { return eats > 0; }, 60));
  Frames(1);  // the eaten food goes at the end of its frame
  EXPECT_EQ(eats, 1);
  EXPECT_EQ(p->tails.size(), 4u);
  foods = Tagged("Food");
  ASSERT_EQ(foods.size(), 1u) << "exactly one new food item";
  EXPECT_NE(foods[0], first);

  // The new food and the new part, at the moment of eating.
  GameObject* next = foods[0];
  // Calling the handler directly leaves no frame between eating and the checks. A frame in between
  // could let the body's ripple pull the new part out of its parking spot before it is looked at.
  p->OnTriggerEnter(next->GetComponent<Collider>());
  EXPECT_EQ(eats, 2);
  ASSERT_EQ(p->tails.size(), 5u);
  EXPECT_EQ(Pos(p->tails.back()), Vector3(10.0f, kHeight, 0.0f)) << "parked beside the play area";
  EXPECT_EQ(p->defaultTailPosition(), Vector3(10.0f, kHeight, 0.0f));
  Frames(1);
  foods = Tagged("Food");
  ASSERT_EQ(foods.size(), 1u);
  const Vector3 f = foods[0]->transform()->position();
  EXPECT_LE(std::fabs(f.x), p->worldLimit());
  EXPECT_LE(std::fabs(f.z), p->worldLimit());
  EXPECT_FLOAT_EQ(f.y, food->transform()->position().y) << "at the template's height";
  EXPECT_EQ(deaths, 0);
}

TEST(TailChain, APartAtLeastTheSpacingAwayMovesAndTheFirstCloserOneEndsTheRipple) {
  Engine e;
  // 0.5 and its multiples are exact in binary, so the first case really compares a distance equal
  // to the spacing, and moved parts can be checked with EXPECT_EQ.
  const float d = 0.5f;
  const struct {
    const char* what;
    std::vector<Vector3> parts;   // before
    std::vector<Vector3> after;
  } cases[] = {
      {"exactly the spacing: every part moves up",
       {{0, 0, -0.5f}, {0, 0, -1.0f}, {0, 0, -1.5f}},
       {{0, 0, 0}, {0, 0, -0.5f}, {0, 0, -1.0f}}},
      {"slightly closer: nothing moves",
       {{0, 0, -0.4999f}, {0, 0, -1.0f}, {0, 0, -1.5f}},
       {{0, 0, -0.4999f}, {0, 0, -1.0f}, {0, 0, -1.5f}}},
      {"the second part is close to the first one's old spot: the ripple stops there",
       {{0, 0, -0.5f}, {0, 0, -0.6f}, {0, 0, -2.0f}},
       {{0, 0, 0}, {0, 0, -0.6f}, {0, 0, -2.0f}}},
      {"a parked part jumps into the last spot once it is reached",
       {{0, 0, -0.5f}, {10, 0, 0}},
       {{0, 0, 0}, {0, 0, -0.5f}}},
  };
  for (const auto& c : cases) {
    TailChain::Parts parts;
    for (const Vector3& at : c.parts) {
      GameObject* go = GameObject::Create("part");
      go->transform()->setPosition(at);
      parts.emplace_back(go->transform());
    }
    // The leader's spot is the origin. In the third case part 0 is 0.5 away, moves to 0 and frees
    // -0.5; part 1 at -0.6 is just 0.1 from there, so it stays and the ripple ends, although part
    // 2 is 1.4 behind it. In the last case the parked part is about 10 from the freed spot and
    // jumps in.
    TailChain::CatchUp(Vector3(0.0f), parts, d);
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(Pos(parts[i]), c.after[i]) << c.what << ", part " << i;
  }
  // A part that is gone is passed over.
  TailChain::Parts parts;
  for (float z : {-0.5f, -1.0f}) {
    GameObject* go = GameObject::Create("part");
    go->transform()->setPosition({0, 0, z});
    parts.emplace_back(go->transform());
  }
  Object::DestroyImmediate(parts[0]->gameObject());
  // Part 1 is 1.0 from the leader's spot, more than the spacing, so it takes that spot; had the
  // lost part still counted, part 1 would have ended at -0.5.
  TailChain::CatchUp(Vector3(0, 0, 0.0f), parts, d);
  EXPECT_EQ(Pos(parts[1]), Vector3(0.0f)) << "the spot ahead of a lost part is the next part's";
}

TEST_F(SnakeFixture, ThreeWallHitsEndTheGameAndTheMenuComesBackThreeSecondsLater) {
  Player* p = MakeGame();
  WallAt(3.0f);  // straight ahead: the head comes back to its start after each hit and goes on
  // RunUntil tests its condition before each frame, so it stops right after the frame that raised
  // the game over, and the count taken next marks the start of the wait.
  ASSERT_TRUE(RunUntil([&] { return gameOvers > 0; }, 60 * 20));
  const int endFrame = e.time().frameCount;
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(p->livesLeft(), 0);
  EXPECT_EQ(p->livesText->text, "0 LIVES LEFT");
  EXPECT_TRUE(p->isGameOver());
  EXPECT_EQ(p->transform()->position(), bone->transform()->position()) << "put back at the start";
  for (const auto& t : p->tails) EXPECT_EQ(Pos(t), Vector3(10.0f, kHeight, 0.0f)) << "every part parked";

  // The snake stands still, and the menu waits three seconds.
  Handle<Player> player(p);
  const Quaternion heading = p->transform()->rotation();
  // Full deflection is held through the wait, so a head that still steered would show a changed
  // rotation.
  Input::FeedAxis("Horizontal", 1.0f);
  // About 177 frames; the loop starts at 1 and so runs one fewer, ending shortly before the three
  // seconds are up.
  const int before3s = static_cast<int>(2.95f / kDt);
  for (int i = 1; i < before3s; ++i) e.Frame(kDt);
  ASSERT_TRUE(player.get());
  EXPECT_EQ(ActiveScene(), "Game") << "not before 3 s";
  EXPECT_EQ(p->transform()->position(), bone->transform()->position());
  EXPECT_EQ(p->transform()->rotation(), heading) << "no steering once the game is over";
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "MenuScene"; }, 30));
  // From here on p is left alone, since the scene it lived in has been replaced; the wait is
  // worked out from frame counts, with four frames (about 0.07 s) of tolerance.
  const float waited = static_cast<float>(e.time().frameCount - endFrame) * kDt;
  EXPECT_NEAR(waited, 3.0f, 4 * kDt);
  EXPECT_EQ(gameOvers, 1);
}

TEST_F(SnakeFixture, TheHeadMovesItsStepEveryFrameWhateverTheFrameTime) {
  const float frameTimes[] = {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f};
  for (float dt : frameTimes) {
    SceneManager::LoadScene("Game");
    eats = deaths = gameOvers = 0;
    Player* p = MakeGame(0, 0.05f);
    e.Frame(dt);  // Start
    // Taken after the Start frame, so exactly ten steps are measured: 10 x 0.05 = 0.5, with no
    // frame time in the product.
    const Vector3 from = p->transform()->position();
    for (int i = 0; i < 10; ++i) e.Frame(dt);
    EXPECT_NEAR(glm::distance(p->transform()->position(), from), 0.5f, 1e-4f) << "frame time " << dt;
  }
}

TEST_F(SnakeFixture, SteeringTurnsSixDegreesAFrameAtFullDeflection) {
  Player* p = MakeGame(0);
  Frames(1);
  Input::FeedAxis("Horizontal", 1.0f);
  Frames(10);
  EXPECT_NEAR(p->transform()->eulerAngles().y, 60.0f, 1e-3f) << "to the right for a positive axis";
  // Half deflection the other way turns 3 degrees a frame, so ten frames take 30 off the 60
  // reached before.
  Input::FeedAxis("Horizontal", -0.5f);
  Frames(10);
  EXPECT_NEAR(p->transform()->eulerAngles().y, 30.0f, 1e-3f);
}

TEST(SteerInput, KeysPadAndHeldHalvesOfTheScreen) {
  struct Case {
    const char* what;
    std::function<void()> feed;
    float steer;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0.0f},
      {"the right arrow", [] { Input::FeedKey(KeyCode::RightArrow, true); }, 1.0f},
      {"A", [] { Input::FeedKey(KeyCode::A, true); }, -1.0f},
      {"half a stick to the left", [] { Input::FeedAxis("Horizontal", -0.5f); }, -0.5f},
      {"the d-pad's right", [] { Input::FeedKey(KeyCode::JoystickDpadRight, true); }, 1.0f},
      {"a finger on the left half", [] { Input::FeedTouchDown(0, {100, 900}); }, -1.0f},
      {"the mouse held on the right half", [] { Input::FeedTouchDown(-1, {1000, 300}); }, 1.0f},
      {"fingers on both halves", [] {
         Input::FeedTouchDown(0, {100, 900});
         Input::FeedTouchDown(1, {1000, 900});
       }, 0.0f},
      {"a finger on a button", [] { Input::FeedTouchDown(0, {540, 1800}); }, 0.0f},
  };
  for (const Case& c : cases) {
    Engine e;
    Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform::GetOrAdd(canvas);
    canvas->AddComponent<Canvas>();
    RectTransform* button = RectTransform::Create("Button", canvas->transform());
    button->anchorMin = button->anchorMax = {0.5f, 1.0f};
    button->anchoredPosition = {0, -120};
    button->sizeDelta = {300, 200};
    button->gameObject()->AddComponent<Image>();
    e.Frame(kDt);
    c.feed();
    e.Frame(kDt);
    EXPECT_FLOAT_EQ(SteerInput::Read(), c.steer) << c.what;
  }
}

}  // namespace
