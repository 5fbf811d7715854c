// Bow, arrow and paddle: the dotted path (none, the first dot at the shot point, every dot
// on the ballistic curve), the real flight of a shot arrow against the path predicted when it
// left, arrows turning along their flight and vanishing on their first contact, the
// paddle's push along the world's forward axis, and the jump relay's events.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "minis/ScriptEvents.h"
#include "minis/ScriptStateMachine.h"
#include "minis/arrow.h"
#include "minis/bow.h"
#include "minis/jump.h"
#include "minis/paddel.h"
#include "MinisTestSupport.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"

using namespace engine;
using namespace minis_test;

namespace {

// Fires bows through fed pointer input and holds the result against the ballistic formula, then
// tests arrow, paddle and jump relay on their own. SetUp makes the arrow and dot templates,
// MakeBow wires a bow to them, and PointAt followed by Press, Frame and Release lets one arrow go,
// which Arrows then finds by its tag. Dots and arrows are objects apart from the bow, so tests
// that make them see to it that they are gone before the next row, where leftovers would spoil the
// counts. The event tests at the end use neither bow nor templates and listen through a probe
// instead.
class BowTest : public MinisFixture {
 protected:
  void SetUp() override {
    arrowTemplate = GameObject::CreateTemplate("Arrow");
    arrowTemplate->setTag("Arrow");
    arrowTemplate->AddComponent<Rigidbody2D>();
    arrowTemplate->AddComponent<CircleCollider2D>()->setRadius(0.05f);
    arrowTemplate->AddComponent<arrow>();
    dotTemplate = GameObject::CreateTemplate("Dot");
  }

  // The default place, (-3, -1), is also written into the aim worked out by the dot test, so the
  // two have to change together.
  bow* MakeBow(int dots, Vector2 at = {-3, -1}) {
    GameObject* go = GameObject::Create("Bow");
    go->transform()->setPosition(Vector3(at, 0));
    GameObject* shot = GameObject::Create("ShotPoint", go->transform());
    // The offset lies along the bow's up axis, the one it aims with. The shot point therefore
    // swings round with the bow and stays 0.4 units ahead of it in the direction of the shot.
    shot->transform()->setLocalPosition({0, 0.4f, 0});
    bow* b = go->AddComponent<bow>();
    b->arrow = arrowTemplate;
    b->point = dotTemplate;
    b->shotPoint = shot->transform();
    b->numberOfPoints = dots;
    b->spaceBetweenPoints = 0.1f;
    b->launchForce = 9.0f;
    return b;
  }

  // Shot arrows carry the tag they copied from the template. The template itself is not among the
  // results, since the tests count exactly one arrow after one shot.
  std::vector<GameObject*> Arrows() { return GameObject::FindGameObjectsWithTag("Arrow"); }

  GameObject* arrowTemplate = nullptr;
  GameObject* dotTemplate = nullptr;
};

TEST_F(BowTest, TheDotsTraceTheBallisticPathFromTheShotPoint) {
  struct Case {
    int dots;
    Vector2 pointer;
  };
  for (const Case& c : {Case{0, {2, 2}}, Case{1, {-3, 2}}, Case{12, {2, 2}}, Case{12, {-1, -2.5f}}}) {
    SCOPED_TRACE(testing::Message() << c.dots << " dots, pointer at " << c.pointer.x << ", " << c.pointer.y);
    bow* b = MakeBow(c.dots);
    PointAt(c.pointer);
    Frames(2);
    ASSERT_EQ(static_cast<int>(b->points->size()), c.dots);
    // Aiming works with or without dots: the up axis points at the pointer.
    const Vector2 want = glm::normalize(c.pointer - Vector2(-3, -1));
    EXPECT_NEAR(b->transform()->up().x, want.x, 1e-3f);
    EXPECT_NEAR(b->transform()->up().y, want.y, 1e-3f);
    // Read only after the frames have run, because the shot point moves when the bow turns to the
    // pointer.
    const Vector3 start = b->shotPoint->position();
    for (int i = 0; i < c.dots; ++i) {
      const float t = 0.1f * static_cast<float>(i);
      // Start + direction × 9 × t + g × t² / 2, with the launch force taken as the speed. Dot 0
      // has t = 0 and so lies on the shot point, and dot 11 shows where an arrow would be after
      // 1.1 seconds.
      const Vector2 expected = Vector2(start) + want * 9.0f * t + 0.5f * Physics2D::gravity() * t * t;
      const Vector3 p = (*b->points)[static_cast<size_t>(i)]->transform()->position();
      EXPECT_NEAR(p.x, expected.x, 1e-3f) << "dot " << i;
      EXPECT_NEAR(p.y, expected.y, 1e-3f) << "dot " << i;
    }
    if (c.dots > 0) {
      EXPECT_EQ(Vector2((*b->points)[0]->transform()->position()), Vector2(start));
    }
    for (auto& h : *b->points) Object::DestroyImmediate(h.get());
    Object::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BowTest, AnArrowFliesAlongThePathPredictedWhenItLeft) {
  for (Vector2 pointer : {Vector2(2, 2), Vector2(-3.5f, 2.5f), Vector2(3, -1.2f)}) {
    SCOPED_TRACE(testing::Message() << "aim at " << pointer.x << ", " << pointer.y);
    bow* b = MakeBow(10);
    PointAt(pointer);
    Frame();
    // The path as the dots show it in the frame of the shot.
    Press();
    Frame();
    Release();
    // Clock and path are both taken before another frame runs, so they belong to the moment of the
    // shot.
    const double shotAt = Time::fixedTime();
    std::vector<Vector2> predicted;
    // One sample for each physics step of 0.02 s, 61 in all from 0 to 1.2 seconds, so the number
    // of steps since the shot is also the index into the list.
    for (int i = 0; i <= 60; ++i) predicted.push_back(b->PointPosition(0.02f * static_cast<float>(i)));
    ASSERT_EQ(Arrows().size(), 1u);
    Handle<GameObject> shot(Arrows()[0]);
    float worst = 0;
    for (int f = 0; f < 30 && shot; ++f) {
      Frame();
      // Rounded, not cut off: the difference of two clock values can come out just below a whole
      // number of steps, and cutting would pick the sample before.
      const int steps = static_cast<int>(std::lround((Time::fixedTime() - shotAt) / 0.02));
      // 30 frames last one second, or about 50 steps, which leaves some room. The assertion ends
      // the test before an index could run past the last sample.
      ASSERT_LE(steps, 60);
      const Vector2 at(shot->transform()->position());
      worst = std::max(worst, glm::length(at - predicted[static_cast<size_t>(steps)]));
    }
    // One second of flight: the physics step's integration drifts by g·t·dt/2 ≈ 0.1 units.
    EXPECT_LT(worst, 0.12f);
    // It points along its flight.
    const Vector2 v = shot->GetComponent<Rigidbody2D>()->velocity();
    const Vector3 x = shot->transform()->right();
    EXPECT_NEAR(x.x, glm::normalize(v).x, 0.05f);
    EXPECT_NEAR(x.y, glm::normalize(v).y, 0.05f);
    Object::DestroyImmediate(shot.get());
    for (auto& h : *b->points) Object::DestroyImmediate(h.get());
    Object::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BowTest, ArrowsTurnWithTheirVelocity) {
  struct Case {
    Vector2 velocity;
    float degrees;
  };
  for (const Case& c : {Case{{0, 5}, 90}, Case{{5, 0}, 0}, Case{{-5, 0}, 180}, Case{{3, -3}, -45}}) {
    GameObject* a = Instantiate(arrowTemplate, Vector3(0, 0, 0), math::Identity());
    // Without gravity the velocity keeps the direction it was given, so the expected angle stays
    // the same over both frames.
    a->GetComponent<Rigidbody2D>()->setGravityScale(0);
    a->GetComponent<Rigidbody2D>()->setVelocity(c.velocity);
    Frames(2);
    const Quaternion want = math::AngleAxis(c.degrees, math::Forward());
    EXPECT_NEAR(math::Angle(a->transform()->rotation(), want), 0.0f, 0.5f) << c.degrees;
    // The right axis is the arrow's flight direction and equals (cos, sin) of the angle: flying
    // left at 180 degrees it is (-1, 0), and at -45 degrees it is (0.707, -0.707).
    EXPECT_NEAR(a->transform()->right().x, std::cos(c.degrees * math::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(a->transform()->right().y, std::sin(c.degrees * math::kDeg2Rad), 1e-3f);
    Object::DestroyImmediate(a);
  }
}

TEST_F(BowTest, AnArrowVanishesOnItsFirstContact) {
  for (bool dynamicTarget : {false, true}) {
    SCOPED_TRACE(dynamicTarget ? "a loose crate" : "a wall");
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->setPosition({1.5f, -0.6f, 0});
    wall->AddComponent<BoxCollider2D>()->setSize({0.4f, 4});
    // Without a body the box is a fixed obstacle; with one it can be pushed. No gravity keeps the
    // crate from falling out of the arrow's way.
    if (dynamicTarget) wall->AddComponent<Rigidbody2D>()->setGravityScale(0);
    bow* b = MakeBow(0);
    PointAt({4, -0.6f});
    Frame();
    Press();
    Frame();
    Release();
    // The handle turns false once the arrow is destroyed, which a plain pointer could not show.
    // at() throws if the shot made no arrow, where an index would read past the end.
    Handle<GameObject> shot(Arrows().at(0));
    int frames = 0;
    // The limit of 60 frames lets the test fail, and not hang, if the arrow is never destroyed.
    while (shot && frames < 60) {
      Frame();
      ++frames;
    }
    EXPECT_FALSE(shot) << "still there after " << frames << " frames";
    EXPECT_LT(frames, 30);  // 4.5 units at 9 per second
    EXPECT_TRUE(Arrows().empty());
    Object::DestroyImmediate(wall);
    Object::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BowTest, ThePaddlePushesAlongTheWorldsForwardAxis) {
  Physics::setGravity({0, 0, 0});
  // At a yaw of 90 degrees the boat's own forward axis points along the world's x. The speed must
  // still build up along z, with nothing on x.
  for (float yaw : {0.0f, 90.0f}) {
    GameObject* boat = GameObject::Create("Boat");
    boat->transform()->setRotation(math::Euler(0, yaw, 0));
    boat->AddComponent<BoxCollider>();
    Rigidbody* rb = boat->AddComponent<Rigidbody>();
    rb->setMass(2);
    paddel* p = boat->AddComponent<paddel>();
    p->speed = 300;
    Frame();  // Start: the paddle pushes from the next physics step on
    const double from = Time::fixedTime();
    Frames(30);
    // 300 × 0.02 s = 6 N a step on 2 kg: 3 units per second more every second.
    const float seconds = static_cast<float>(Time::fixedTime() - from);
    EXPECT_NEAR(seconds, 1.0f, 0.03f);
    EXPECT_NEAR(rb->velocity().z, 3.0f * seconds, 1e-3f) << yaw;
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3f);
    Object::DestroyImmediate(boat);
  }
}

// A state machine that counts the events it hears.
class EventProbe final : public ScriptStateMachine {
  ENGINE_COMPONENT(EventProbe)
 public:
  int jumps = 0, others = 0;
  // Any text other than exactly "jump" counts as another event, so a wrong name sent by the relay
  // shows up in the checks and is not lost.
  void OnEvent(std::string_view e) override { (e == "jump" ? jumps : others) += 1; }
};

TEST_F(BowTest, TheJumpRelaySendsOneEventPerTaggedObjectAwayFromItsReference) {
  struct Case {
    const char* name;
    std::vector<float> frogs;  // x of each object tagged "Frog"; the relay sits at 0
    bool reference;            // a reference object at x = 5
    // A frog counts when its distance is more than 1.0, and exactly 1.0 is not enough. The side
    // does not matter: of 2, -3 and 0.2 the first two count.
    int perFrame;
  };
  const Case cases[] = {
      {"no tagged object", {}, false, 0},
      {"one close by", {0.5f}, false, 0},
      {"exactly 1.0 away", {1.0f}, false, 0},
      {"two away, one close", {2, -3, 0.2f}, false, 2},
      {"the reference away: one per object found", {0.1f, 0.2f}, true, 2},
  };
  EventProbe* probe = GameObject::Create("Machine")->AddComponent<EventProbe>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* relayObj = GameObject::Create("Relay");
    jump* relay = relayObj->AddComponent<jump>();
    relay->tag = "Frog";
    std::vector<GameObject*> made;
    for (float x : c.frogs) {
      GameObject* f = GameObject::Create("Frog");
      f->setTag("Frog");
      f->transform()->setPosition({x, 0, 0});
      made.push_back(f);
    }
    // Here the reference decides on the distance and the frogs only on the number: it is 5 away,
    // so two events go out each frame, although the frogs at 0.1 and 0.2 would send none by
    // themselves.
    if (c.reference) {
      GameObject* ref = GameObject::Create("Pad");
      ref->transform()->setPosition({5, 0, 0});
      relay->fooObj = ref;
      made.push_back(ref);
    }
    Frame();  // Start
    // The probe lives through all rows, so it is set back here, after the relay's first frame.
    // Only the three frames that follow are counted, whatever the first one sent.
    probe->jumps = 0;
    Frames(3);
    EXPECT_EQ(probe->jumps, 3 * c.perFrame);
    EXPECT_EQ(probe->others, 0);
    for (GameObject* g : made) Object::DestroyImmediate(g);
    Object::DestroyImmediate(relayObj);
  }
}

TEST_F(BowTest, StateMachinesHearEventsOnlyWhileLive) {
  EventProbe* a = GameObject::Create("A")->AddComponent<EventProbe>();
  EventProbe* b = GameObject::Create("B")->AddComponent<EventProbe>();
  ScriptEvents::Broadcast("jump");
  // While inactive, b misses this jump, and it is not made up for later: a ends with two jumps and
  // b with one. Once active again, b hears "land" like a does.
  b->gameObject()->SetActive(false);
  ScriptEvents::Broadcast("jump");
  b->gameObject()->SetActive(true);
  ScriptEvents::Broadcast("land");
  EXPECT_EQ(a->jumps, 2);
  EXPECT_EQ(b->jumps, 1);
  EXPECT_EQ(a->others, 1);
  EXPECT_EQ(b->others, 1);
  Object::DestroyImmediate(b->gameObject());
  // Compared as a difference, because the broadcasts sent above are already in the count.
  const size_t before = ScriptEvents::broadcastCount();
  ScriptEvents::Broadcast("jump");
  EXPECT_EQ(a->jumps, 3);
  EXPECT_EQ(ScriptEvents::broadcastCount(), before + 1);
}

}  // namespace
