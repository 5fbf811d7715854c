// The other ways of making a body follow a leader: SnakeTail (straight ahead, the same
// ripple), moverotation (a recorded path, bounded to what is read) and snake (breadcrumbs).

#include <glm/geometric.hpp>

#include "snake/SnakeTail.h"
#include "snake/SnakeTestSupport.h"
#include "snake/moverotation.h"
#include "snake/snake.h"

using namespace snake_test;

namespace {

TEST_F(SnakeFixture, SnakeTailGoesStraightWhateverTheInputAndItsBodyRipples) {
  GameObject* head = GameObject::Create("Head");
  head->transform()->setPosition({0, kHeight, 0});
  SnakeTail* t = head->AddComponent<SnakeTail>();
  t->speed = 0.1f;
  t->bonesDistance = 0.5f;
  t->bonePrefab = BoneTemplate();
  for (int i = 1; i <= 2; ++i) {
    GameObject* part = GameObject::Create("part");
    part->transform()->setPosition({0, kHeight, -0.5f * static_cast<float>(i)});
    t->tails.emplace_back(part->transform());
  }
  Input::FeedAxis("Horizontal", 1.0f);
  // The parts start a spacing apart, so the whole body moves up at the first step; the
  // next ripple comes once the head is a spacing past that spot, at the sixth step.
  Frames(5);
  EXPECT_NEAR(t->tails[0]->position().z, 0.0f, 1e-6f);
  EXPECT_NEAR(t->tails[1]->position().z, -0.5f, 1e-6f);
  Frames(1);
  EXPECT_NEAR(head->transform()->position().z, 0.6f, 1e-4f);
  EXPECT_NEAR(head->transform()->position().x, 0.0f, 1e-6f) << "never steered";
  EXPECT_NEAR(t->tails[0]->position().z, 0.5f, 1e-4f);
  EXPECT_NEAR(t->tails[1]->position().z, 0.0f, 1e-4f);
  t->AddTail();
  ASSERT_EQ(t->tails.size(), 3u);
  EXPECT_EQ(t->tails[2]->position(), Vector3(10.0f, kHeight, 0.0f));
}

TEST_F(SnakeFixture, MoverotationPartsHeadForTheEntriesGapFramesOldAndTheHistoryKeepsOnlyThose) {
  const int gaps[] = {0, 1, 4};
  for (int gap : gaps) {
    SceneManager::LoadScene("Game");
    GameObject* tmpl = GameObject::CreateTemplate("Body");
    tmpl->transform()->setPosition({0, kHeight, -3});
    GameObject* head = GameObject::Create("Head");
    head->transform()->setPosition({0, kHeight, 0});
    moverotation* m = head->AddComponent<moverotation>();
    m->moveSpeed = 3.0f;
    m->steerSpeed = 90.0f;
    m->Gap = gap;
    m->bodyprefab = tmpl;
    Frames(1);  // Start: 12 parts at the template's place
    ASSERT_EQ(m->BodyParts->size(), 12u);
    Input::FeedAxis("Horizontal", 1.0f);
    for (int i = 0; i < 200; ++i) {
      // Where each part must head this frame: the entry i x Gap frames old, as it will be
      // once the frame has put the new position at the front.
      const std::vector<Vector3> history = *m->positionHistory;
      std::vector<Vector3> before;
      for (const auto& part : *m->BodyParts) before.push_back(part->transform()->position());
      e.Frame(kDt);
      const std::vector<Vector3>& now = *m->positionHistory;
      ASSERT_LE(now.size(), static_cast<size_t>(11 * gap + 1)) << "gap " << gap;
      ASSERT_EQ(now.front(), head->transform()->position());
      if (i % 37 != 0) continue;
      for (size_t k = 0; k < 12; ++k) {
        const size_t at = std::min(k * static_cast<size_t>(gap), now.size() - 1);
        const Vector3 target = now[at];
        const Vector3 moved = (*m->BodyParts)[k]->transform()->position() - before[k];
        const Vector3 expected = (target - before[k]) * m->moveSpeed * kDt;
        EXPECT_NEAR(glm::distance(moved, expected), 0.0f, 1e-4f) << "gap " << gap << " part " << k << " frame " << i;
      }
      (void)history;
    }
    EXPECT_EQ(m->positionHistory->size(), m->historyLength()) << "gap " << gap;
    EXPECT_EQ(m->historyLength(), static_cast<size_t>(11 * gap + 1));
    if (gap == 0) {
      // Every part heads for the newest entry: all end close together behind the head.
      for (const auto& part : *m->BodyParts)
        EXPECT_LT(glm::distance(part->transform()->position(), head->transform()->position()), 1.0f);
    }
  }
}

TEST_F(SnakeFixture, BreadcrumbsLeaveTheBodyAloneUntilTheHeadMovesThenSlideAndRollOn) {
  GameObject* headObj = GameObject::Create("Leader");
  headObj->transform()->setPosition({0, 0, 0});
  GameObject* chain = GameObject::Create("Chain");
  snake* s = chain->AddComponent<snake>();
  s->head = headObj->transform();
  s->segmentSpacing = 1.0f;
  for (int i = 1; i <= 3; ++i) {
    GameObject* seg = GameObject::Create("seg");
    seg->transform()->setPosition({0, 0, -1.0f * static_cast<float>(i)});
    s->segments.emplace_back(seg->transform());
  }
  Frames(1);  // Start: the head and the three segments are the crumbs
  ASSERT_EQ(s->breadcrumbs->size(), 4u);
  // Move the segments off their places: a head that has not moved leaves them there.
  s->segments[1]->setPosition({5, 0, 5});
  Frames(3);
  EXPECT_EQ(s->segments[1]->position(), Vector3(5, 0, 5)) << "dist 0: the body is left as it is";

  headObj->transform()->setPosition({0, 0, 0.25f});
  Frames(1);
  EXPECT_NEAR(glm::distance(s->segments[0]->position(), Vector3(0, 0, -0.75f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(s->segments[2]->position(), Vector3(0, 0, -2.75f)), 0.0f, 1e-5f);

  // Past the spacing: a new crumb at the head, the oldest dropped, the rest of the way
  // (1.5 mod 1 = 0.5) shared out again.
  headObj->transform()->setPosition({0, 0, 1.5f});
  Frames(1);
  ASSERT_EQ(s->breadcrumbs->size(), 4u);
  EXPECT_EQ((*s->breadcrumbs)[0], Vector3(0, 0, 1.5f));
  EXPECT_EQ((*s->breadcrumbs)[3], Vector3(0, 0, -2.0f));
  EXPECT_NEAR(glm::distance(s->segments[0]->position(), Vector3(0, 0, 0.75f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(s->segments[2]->position(), Vector3(0, 0, -1.5f)), 0.0f, 1e-5f);
  // A turn to the right, half a spacing from the newest crumb: segment 0 stays half way
  // along its stretch and turns half way between the two stretches' directions.
  headObj->transform()->setPosition({0.5f, 0, 1.5f});
  Frames(1);
  EXPECT_NEAR(glm::distance(s->segments[0]->position(), Vector3(0, 0, 0.75f)), 0.0f, 1e-5f);
  EXPECT_NEAR(s->segments[0]->eulerAngles().y, 45.0f, 1e-2f);
}

}  // namespace
