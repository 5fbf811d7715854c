// 2D physics: bodies under the scene gravity, collision and trigger enter delivered after the
// step (once, not for volumes gone before, and to both sides when the first hides at it), transforms driving and following
// bodies, and the point query and ray cast with the volume's world bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Debug.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 30;

// Counts the contacts its object hears of, and can switch another object off on the first.
class ContactLog final : public Behaviour {
  ENGINE_COMPONENT(ContactLog)
 public:
  int collisions = 0, triggers = 0;
  std::string lastOther;
  Vector2 relativeVelocity{0, 0}, normal{0, 0};
  int contactCount = 0;
  GameObject* deactivateOnContact = nullptr;
  // What it does to itself on a contact, as a target that hides when hit, and where it
  // writes the names of what it heard of (outliving the object).
  enum class Self { Nothing, DisableVolume, Deactivate, Destroy } selfOnContact = Self::Nothing;
  std::string* heardOf = nullptr;

  void OnCollisionEnter2D(const Collision2D& c) override {
    ++collisions;
    lastOther = c.gameObject()->name();
    EXPECT_EQ(c.otherCollider->gameObject(), gameObject());
    relativeVelocity = c.relativeVelocity;
    contactCount = c.contactCount;
    if (c.contactCount > 0) normal = c.GetContact(0).normal;
    if (deactivateOnContact) deactivateOnContact->SetActive(false);
    ActOnSelf();
  }
  void OnTriggerEnter2D(Collider2D* other) override {
    ++triggers;
    lastOther = other->gameObject()->name();
    ActOnSelf();
  }
  void ActOnSelf() {
    if (heardOf) *heardOf += lastOther + ";";
    switch (selfOnContact) {
      case Self::Nothing: break;
      case Self::DisableVolume: GetComponent<Collider2D>()->setEnabled(false); break;
      case Self::Deactivate: gameObject()->SetActive(false); break;
      case Self::Destroy: Object::Destroy(gameObject()); break;
    }
  }
};

GameObject* Ground(const char* name = "Ground") {
  GameObject* g = GameObject::Create(name);
  g->AddComponent<BoxCollider2D>()->setSize(Vector2(20, 1));  // top face at y = 0.5
  return g;
}

GameObject* Ball(const char* name, Vector2 at) {
  GameObject* b = GameObject::Create(name);
  b->transform()->setPosition(Vector3(at, 0));
  b->AddComponent<Rigidbody2D>();
  b->AddComponent<CircleCollider2D>()->setRadius(0.5f);
  return b;
}

void Frames(Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.Frame(kDt);
}

TEST(Physics2D, DynamicBodyFallsOntoStaticBoxWithOneCollisionEnter) {
  Engine e;
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", Vector2(1, 3));
  ball->transform()->setPosition(Vector3(1, 3, 4));
  auto* ballLog = ball->AddComponent<ContactLog>();

  Frames(e, 10);  // 1/3 s: free fall, about 0.5 units
  const float y = ball->transform()->position().y;
  EXPECT_LT(y, 3 - 0.4f);
  EXPECT_GT(y, 3 - 0.7f);
  EXPECT_EQ(ballLog->collisions, 0);

  Frames(e, 60);  // lands at about 0.7 s and then rests
  EXPECT_EQ(ballLog->collisions, 1);
  EXPECT_EQ(groundLog->collisions, 1);
  EXPECT_EQ(ballLog->lastOther, "Ground");
  EXPECT_EQ(groundLog->lastOther, "Ball");
  EXPECT_GT(ballLog->relativeVelocity.y, 3) << "the ground rises toward the falling ball";
  EXPECT_LT(groundLog->relativeVelocity.y, -3);
  EXPECT_GE(ballLog->contactCount, 1);
  EXPECT_NEAR(ballLog->normal.y, 1, 1e-3f) << "the normal points from the ground to the ball";
  EXPECT_NEAR(groundLog->normal.y, -1, 1e-3f);
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.03f);
  EXPECT_NEAR(ball->transform()->position().x, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(ball->transform()->position().z, 4) << "2D leaves z alone";
  EXPECT_EQ(ballLog->triggers, 0);
}

TEST(Physics2D, BodiesFollowTheSceneGravityVectorAndTheirSettings) {
  Engine e;
  Physics2D::setGravity(Vector2(4, 0));
  GameObject* a = Ball("A", Vector2(0, 0));
  GameObject* floating = Ball("Floating", Vector2(0, 5));
  floating->GetComponent<Rigidbody2D>()->setGravityScale(0);
  auto* spinner = Ball("Spinner", Vector2(0, 10))->GetComponent<Rigidbody2D>();
  spinner->setGravityScale(0);
  spinner->setAngularDrag(0);
  spinner->setAngularVelocity(90);
  Frames(e, 30);  // 1 s: x = a t^2 / 2 = 2
  EXPECT_NEAR(a->transform()->position().x, 2, 0.1f);
  EXPECT_NEAR(a->transform()->position().y, 0, 1e-4f);
  EXPECT_EQ(floating->transform()->position(), Vector3(0, 5, 0));
  EXPECT_NEAR(spinner->transform()->eulerAngles().z, 90, 1);
  EXPECT_NEAR(spinner->rotation(), 90, 1);

  // A copy made after a velocity was set keeps moving with it (the bow's arrows).
  GameObject* arrowTemplate = GameObject::CreateTemplate("Arrow");
  auto* rb = arrowTemplate->AddComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  arrowTemplate->AddComponent<BoxCollider2D>()->setSize(Vector2(1, 0.1f));
  GameObject* arrow = Instantiate(arrowTemplate, Vector3(0, -20, 0), Quaternion(1, 0, 0, 0));
  arrow->GetComponent<Rigidbody2D>()->setVelocity(Vector2(5, 0));
  Frames(e, 30);
  EXPECT_NEAR(arrow->transform()->position().x, 5, 0.1f);
  EXPECT_EQ(arrowTemplate->transform()->position(), Vector3(0, 0, 0));

  // Masses are what they are set to; a bad one is refused.
  rb = arrow->GetComponent<Rigidbody2D>();
  rb->setMass(2);
  rb->AddForce(Vector2(0, 10), ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().y, 5, 1e-4f);
  Debug::ClearLines();
  rb->setMass(0);
  EXPECT_FLOAT_EQ(rb->mass(), 2);
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "mass"));
}

TEST(Physics2D, TriggerReportsEnterOnBothSidesAndLetsTheBodyThrough) {
  Engine e;
  GameObject* zone = GameObject::Create("Zone");
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->setSize(Vector2(4, 1));
  box->setIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", Vector2(0, 2));
  auto* ballLog = ball->AddComponent<ContactLog>();
  Frames(e, 30);
  EXPECT_EQ(zoneLog->triggers, 1);
  EXPECT_EQ(ballLog->triggers, 1);
  EXPECT_EQ(zoneLog->lastOther, "Ball");
  EXPECT_EQ(ballLog->collisions, 0);
  EXPECT_LT(ball->transform()->position().y, -1) << "a trigger stops nothing";

  // A trigger moved by its transform onto a body that came to rest (asleep) still reports.
  GameObject* floor = Ground("Floor");
  floor->transform()->setPosition(Vector3(0, -30, 0));
  Frames(e, 120);
  EXPECT_EQ(ballLog->collisions, 1);
  EXPECT_FALSE(ball->GetComponent<Rigidbody2D>()->velocity().y < -0.01f);
  zone->transform()->setPosition(ball->transform()->position());
  Frames(e, 2);
  EXPECT_EQ(ballLog->triggers, 2);
  EXPECT_EQ(zoneLog->triggers, 2);
}

TEST(Physics2D, ContactsOfVolumesGoneBeforeDeliveryAreDropped) {
  Engine e;
  // Destroyed before the step: the contact that begins in the step is not delivered.
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* doomed = Ball("Doomed", Vector2(0, 0.9f));  // overlaps the ground at once
  Object::Destroy(doomed);
  Frames(e, 3);
  EXPECT_EQ(groundLog->collisions, 0);

  // Switched off by the first side's callback: the other side hears nothing of it.
  GameObject* a = Ball("A", Vector2(5, 0.9f));
  auto* aLog = a->AddComponent<ContactLog>();
  aLog->deactivateOnContact = ground;
  groundLog->deactivateOnContact = a;
  Frames(e, 2);
  EXPECT_EQ(aLog->collisions + groundLog->collisions, 1);
  // A volume disabled before the step reports nothing.
  GameObject* quiet = Ball("Quiet", Vector2(-5, 0.9f));
  auto* quietLog = quiet->AddComponent<ContactLog>();
  quiet->GetComponent<CircleCollider2D>()->setEnabled(false);
  ground->SetActive(true);
  Frames(e, 3);
  EXPECT_EQ(quietLog->collisions, 0);
}

// A receiver that hides at a contact (its volume off, its object off, or its object
// destroyed) does so after it heard of it: the other side still hears the contact, whichever
// side is told first. Both sides hide here, so one of them is always the first.
TEST(Physics2D, AReceiverThatHidesAtAContactLeavesItToTheOtherSide) {
  using Self = ContactLog::Self;
  for (const bool trigger : {false, true}) {
    for (const Self self : {Self::DisableVolume, Self::Deactivate, Self::Destroy}) {
      const char* hides[] = {"", "its volume off", "its object off", "its object destroyed"};
      SCOPED_TRACE(std::string(trigger ? "trigger" : "solid") + ", " + hides[static_cast<int>(self)]);
      Engine e;
      GameObject* ground = Ground();
      ground->GetComponent<BoxCollider2D>()->setIsTrigger(trigger);
      auto* groundLog = ground->AddComponent<ContactLog>();
      GameObject* ball = Ball("Ball", Vector2(0, 0.9f));  // overlaps the ground at once
      auto* ballLog = ball->AddComponent<ContactLog>();
      groundLog->selfOnContact = ballLog->selfOnContact = self;
      std::string groundHeard, ballHeard;
      groundLog->heardOf = &groundHeard;
      ballLog->heardOf = &ballHeard;
      Frames(e, 3);
      EXPECT_EQ(groundHeard, "Ball;");
      EXPECT_EQ(ballHeard, "Ground;");
    }
  }
}

TEST(Physics2D, PointQueryFindsTheVolumeUnderThePointWithItsBounds) {
  Engine e;
  // A scratch sprite 4 x 2 units under a scale of 2 x 1: 8 x 2 world units around (2, 3).
  GameObject* sprite = GameObject::Create("Scratch");
  sprite->transform()->setPosition(Vector3(2, 3, 0));
  sprite->transform()->setLocalScale(Vector3(2, 1, 1));
  auto* box = sprite->AddComponent<BoxCollider2D>();
  box->setSize(Vector2(4, 2));

  RaycastHit2D hit = Physics2D::Raycast(Vector2(5, 3.5f), Vector2(0, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider.get(), box);
  EXPECT_EQ(hit.transform(), sprite->transform());
  EXPECT_EQ(hit.point, Vector2(5, 3.5f));
  const Bounds2D b = hit.collider->bounds();
  EXPECT_NEAR(b.min.x, -2, 1e-5f);
  EXPECT_NEAR(b.min.y, 2, 1e-5f);
  EXPECT_NEAR(b.size().x, 8, 1e-5f);
  EXPECT_NEAR(b.size().y, 2, 1e-5f);
  EXPECT_FALSE(Physics2D::Raycast(Vector2(6.2f, 3), Vector2(0, 0)));
  EXPECT_FALSE(Physics2D::Raycast(Vector2(0, 4.2f), Vector2(0, 0), 0));
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(-1.9f, 2.1f)), box);

  // A move this frame is seen at once, with no step in between.
  sprite->transform()->setPosition(Vector3(20, 3, 0));
  EXPECT_FALSE(Physics2D::Raycast(Vector2(5, 3.5f), Vector2(0, 0)));
  EXPECT_TRUE(Physics2D::Raycast(Vector2(23, 3.5f), Vector2(0, 0)));
  EXPECT_NEAR(box->bounds().center().x, 20, 1e-5f);

  // Disabled volumes and inactive objects are not found; layer masks filter.
  box->setEnabled(false);
  EXPECT_FALSE(Physics2D::Raycast(Vector2(23, 3.5f), Vector2(0, 0)));
  box->setEnabled(true);
  sprite->setLayer(5);
  EXPECT_FALSE(Physics2D::Raycast(Vector2(23, 3.5f), Vector2(0, 0), 0, ~(1 << 5)));
  EXPECT_TRUE(Physics2D::Raycast(Vector2(23, 3.5f), Vector2(0, 0), 0, 1 << 5));
  sprite->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(23, 3.5f)), nullptr);
  sprite->SetActive(true);

  // A hit kept across frames reads null once its volume is gone.
  hit = Physics2D::Raycast(Vector2(23, 3.5f), Vector2(0, 0));
  ASSERT_TRUE(hit);
  Object::Destroy(sprite);
  Frames(e, 1);
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST(Physics2D, EveryShapeAnswersPointQueriesAndRays) {
  Engine e;
  struct Case {
    const char* what;
    Vector2 inside, outside;
  };
  // Circle of radius 1 at (0, 10); an L-shaped (concave) polygon at (10, 10); a rotated box.
  GameObject* c = GameObject::Create("Circle");
  c->transform()->setPosition(Vector3(0, 10, 0));
  c->AddComponent<CircleCollider2D>()->setRadius(1);
  GameObject* p = GameObject::Create("Polygon");
  p->transform()->setPosition(Vector3(10, 10, 0));
  p->AddComponent<PolygonCollider2D>()->setPoints(
      {Vector2(0, 0), Vector2(2, 0), Vector2(2, 1), Vector2(1, 1), Vector2(1, 2), Vector2(0, 2)});
  GameObject* r = GameObject::Create("Rotated");
  r->transform()->setPosition(Vector3(20, 10, 0));
  r->transform()->setEulerAngles(Vector3(0, 0, 45));
  r->AddComponent<BoxCollider2D>()->setSize(Vector2(2, 2));
  const Case cases[] = {
      {"Circle", Vector2(0.6f, 10.6f), Vector2(0.8f, 10.8f)},
      {"Polygon", Vector2(10.5f, 11.5f), Vector2(11.5f, 11.5f)},  // outside: the notch of the L
      {"Rotated", Vector2(20, 11.3f), Vector2(20.9f, 10.9f)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Collider2D* in = Physics2D::OverlapPoint(k.inside);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->gameObject()->name(), k.what);
    EXPECT_TRUE(in->OverlapPoint(k.inside));
    EXPECT_FALSE(in->OverlapPoint(k.outside));
    EXPECT_EQ(Physics2D::OverlapPoint(k.outside), nullptr);
  }
  EXPECT_NEAR(r->GetComponent<BoxCollider2D>()->bounds().size().x, 2 * 1.41421f, 1e-4f);

  // A ray from the left reaches the circle's edge; one that starts inside hits at once.
  RaycastHit2D hit = Physics2D::Raycast(Vector2(-5, 10), Vector2(1, 0), 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), c);
  EXPECT_NEAR(hit.point.x, -1, 1e-3f);
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_FALSE(Physics2D::Raycast(Vector2(-5, 10), Vector2(1, 0), 3)) << "too short";
  hit = Physics2D::Raycast(Vector2(0, 10), Vector2(0, 1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.distance, 0);

  // A polygon with no area takes part in nothing, with a warning.
  Debug::ClearLines();
  GameObject* flat = GameObject::Create("Flat");
  flat->AddComponent<PolygonCollider2D>()->setPoints({Vector2(0, 0), Vector2(1, 0), Vector2(2, 0)});
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "has no area"));
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(1, 0)), nullptr);
}

TEST(Physics2D, KinematicAndStaticBodiesFollowTheirTransforms) {
  Engine e;
  GameObject* paddle = GameObject::Create("Paddle");
  auto* rb = paddle->AddComponent<Rigidbody2D>();
  rb->setBodyType(RigidbodyType2D::Kinematic);
  paddle->AddComponent<BoxCollider2D>()->setSize(Vector2(4, 0.5f));
  auto* paddleLog = paddle->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", Vector2(0, 3));
  ball->GetComponent<Rigidbody2D>()->setGravityScale(0);
  Frames(e, 3);
  EXPECT_EQ(paddleLog->collisions, 0);
  paddle->transform()->setPosition(Vector3(0, 2.8f, 0));  // moved onto the ball by its transform
  Frames(e, 1);
  EXPECT_EQ(paddleLog->collisions, 1);
  EXPECT_NEAR(rb->position().y, 2.8f, 1e-5f);
  Frames(e, 10);
  EXPECT_NEAR(paddle->transform()->position().y, 2.8f, 1e-5f) << "no gravity on a kinematic body";

  // A volume under a dynamic body moves with it, offset and all.
  GameObject* cart = Ball("Cart", Vector2(-10, 0));
  cart->GetComponent<Rigidbody2D>()->setGravityScale(0);
  cart->GetComponent<Rigidbody2D>()->setVelocity(Vector2(0, 3));
  GameObject* flag = GameObject::Create("Flag", cart->transform());
  flag->transform()->setLocalPosition(Vector3(0, 2, 0));
  auto* flagBox = flag->AddComponent<BoxCollider2D>();
  EXPECT_EQ(flagBox->attachedRigidbody(), cart->GetComponent<Rigidbody2D>());
  Frames(e, 30);
  EXPECT_NEAR(flag->transform()->position().y, 5, 0.1f);
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(-10, flag->transform()->position().y)), flagBox);
  // Without its body it stays where it is, as a static volume.
  cart->GetComponent<Rigidbody2D>()->setEnabled(false);
  EXPECT_EQ(flagBox->attachedRigidbody(), nullptr);
  const float y = flag->transform()->position().y;
  Frames(e, 10);
  EXPECT_EQ(flag->transform()->position().y, y);
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(-10, y)), flagBox);
}

}  // namespace
