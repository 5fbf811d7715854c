// 3D physics: trigger and collision moments (once on entering, after the step, dropped for
// volumes gone in the meantime), which pairs meet (kinds and the layer matrix), queries that
// see transforms moved this frame, forces and the explosion, and layer names.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one frame = exactly one fixed step

// Records the contact moments its object hears, by the other object's name.
class ContactLog final : public Behaviour {
  ENGINE_COMPONENT(ContactLog)
 public:
  std::vector<std::string> enters, exits, hits;
  Vector3 hitNormal{0}, hitRelativeVelocity{0};
  int hitContacts = 0;
  Rigidbody* hitBody = nullptr;
  std::function<void(Collider*)> onEnter;  // runs after recording an enter

  void OnTriggerEnter(Collider* other) override {
    enters.push_back(other->gameObject()->name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider* other) override { exits.push_back(other->gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override {
    hits.push_back(c.gameObject->name());
    EXPECT_EQ(c.collider->gameObject(), c.gameObject);
    hitContacts = c.contactCount;
    hitBody = c.rigidbody;
    hitRelativeVelocity = c.relativeVelocity;
    if (c.contactCount > 0) {
      hitNormal = c.GetContact(0).normal;
      EXPECT_EQ(c.GetContact(0).thisCollider->gameObject(), gameObject());
    }
  }
};

struct Options {
  bool trigger = false;
  bool body = false;  // gets a Rigidbody
  bool kinematic = true;
  int layer = 0;
};

GameObject* Box(const char* name, Vector3 at, Vector3 size, Options o = {}) {
  GameObject* go = GameObject::Create(name);
  go->setLayer(o.layer);
  go->transform()->setPosition(at);
  auto* box = go->AddComponent<BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(o.trigger);
  if (o.body) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setIsKinematic(o.kinematic);
  }
  go->AddComponent<ContactLog>();
  return go;
}

ContactLog* Log(GameObject* go) { return go->GetComponent<ContactLog>(); }

using Names = std::vector<std::string>;

}  // namespace

// ---- trigger moments ----

struct PairCase {
  const char* label;
  bool moverTrigger = false, moverBody = false, targetTrigger = false;
  bool reported = false;  // the pair gets its enter and exit moments
};

// The case's label where a test names its parameter.
inline void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }

class PhysicsTriggerPairs : public testing::TestWithParam<PairCase> {};

// A box moved through its Transform into a volume, held there, then moved out: one enter
// when the surfaces first overlap (not at the bounding boxes' margins), nothing while it
// stays (partly, then wholly inside), one exit. Two static volumes never meet.
TEST_P(PhysicsTriggerPairs, EnterOnceStayQuietExitOnce) {
  const PairCase& pc = GetParam();
  Engine e;
  GameObject* target = Box("Target", {0, 0, 5}, {4, 4, 4}, {.trigger = pc.targetTrigger});
  GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, {.trigger = pc.moverTrigger, .body = pc.moverBody});
  Transform* t = mover->transform();
  Names none, once = {"Target"}, moverOnce = {"Mover"};

  t->setPosition({0, 0, 2.4f});  // 0.1 short of the target's face at z = 3
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->enters, none);

  t->setPosition({0, 0, 2.6f});
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->enters, pc.reported ? once : none);
  EXPECT_EQ(Log(target)->enters, pc.reported ? moverOnce : none);

  for (float z = 2.6f; z <= 5.0f; z += 0.2f) {  // deeper, until wholly inside
    t->setPosition({0, 0, z});
    e.Frame(kStep);
  }
  for (int i = 0; i < 20; ++i) e.Frame(kStep);  // resting inside
  EXPECT_EQ(Log(mover)->enters, pc.reported ? once : none);
  EXPECT_EQ(Log(mover)->exits, none);

  t->setPosition({0, 0, 7.6f});  // out through the far face at z = 7
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->exits, pc.reported ? once : none);
  EXPECT_EQ(Log(target)->exits, pc.reported ? moverOnce : none);
  EXPECT_TRUE(Log(mover)->hits.empty());  // a trigger pair never gives collision moments
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTriggerPairs,
    testing::Values(
        PairCase{.label = "KinematicBoxIntoStaticTrigger", .moverBody = true, .targetTrigger = true, .reported = true},
        PairCase{.label = "KinematicTriggerIntoStaticVolume", .moverTrigger = true, .moverBody = true, .reported = true},
        PairCase{.label = "KinematicTriggerIntoStaticTrigger",
                 .moverTrigger = true,
                 .moverBody = true,
                 .targetTrigger = true,
                 .reported = true},
        PairCase{.label = "StaticVolumesNeverMeet", .moverTrigger = true, .targetTrigger = true},
        PairCase{.label = "KinematicSolidAgainstStaticSolidIsSilent", .moverBody = true}),
    [](const testing::TestParamInfo<PairCase>& i) { return std::string(i.param.label); });

// A volume switched off before the step reports nothing and answers no query; switched on
// again while overlapping, it reports one enter.
TEST(PhysicsTrigger, DisabledVolumeReportsNothingUntilEnabled) {
  for (bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object deactivated" : "collider disabled");
    Engine e;
    GameObject* target = Box("Target", {0, 0, 5}, {2, 2, 2}, {.trigger = true});
    GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, {.body = true});
    e.Frame(kStep);
    auto setOn = [&](bool on) {
      if (wholeObject)
        target->SetActive(on);
      else
        target->GetComponent<BoxCollider>()->setEnabled(on);
    };
    setOn(false);
    mover->transform()->setPosition({0, 0, 5});
    for (int i = 0; i < 3; ++i) e.Frame(kStep);
    EXPECT_TRUE(Log(mover)->enters.empty());
    Collider* found[4];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, 0.1f, found), 1);  // only the mover
    EXPECT_EQ(found[0]->gameObject(), mover);
    EXPECT_FALSE(Physics::Raycast({0, 0, 8}, {0, 0, -1}, 2.4f));

    setOn(true);
    e.Frame(kStep);
    e.Frame(kStep);
    EXPECT_EQ(Log(mover)->enters, Names{"Target"});
    EXPECT_TRUE(Physics::Raycast({0, 0, 8}, {0, 0, -1}, 2.4f));
  }
}

// The mover enters two triggers in the same step; whatever it hears first, its handler
// takes the other trigger away. The other trigger's contact is dropped on both sides.
TEST(PhysicsTrigger, ContactOfVolumeGoneBeforeDeliveryIsDropped) {
  enum How { Destroy, DestroyImmediate, DisableCollider, DeactivateParent };
  for (How how : {Destroy, DestroyImmediate, DisableCollider, DeactivateParent}) {
    SCOPED_TRACE(how);
    Engine e;
    GameObject* left = Box("Left", {-0.5f, 0, 5}, {1, 1, 1}, {.trigger = true});
    GameObject* holder = GameObject::Create("Holder");
    GameObject* right = Box("Right", {0.5f, 0, 5}, {1, 1, 1}, {.trigger = true});
    right->transform()->SetParent(holder->transform());
    GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, {.body = true});
    ObjectId leftId = left->id(), rightId = right->id();
    Log(mover)->onEnter = [&](Collider* first) {
      GameObject* other = first->gameObject() == left ? right : left;
      if (other == right && how == DeactivateParent) {
        holder->SetActive(false);
        return;
      }
      if (how == Destroy) Object::Destroy(other);
      if (how == DestroyImmediate) Object::DestroyImmediate(other);
      if (how == DisableCollider || how == DeactivateParent) other->GetComponent<BoxCollider>()->setEnabled(false);
    };
    e.Frame(kStep);
    mover->transform()->setPosition({0, 0, 5});
    e.Frame(kStep);
    ASSERT_EQ(Log(mover)->enters.size(), 1u);
    int heardByTriggers = 0;
    for (ObjectId id : {leftId, rightId})
      if (auto* go = static_cast<GameObject*>(ObjectRegistry::Resolve(id))) heardByTriggers += static_cast<int>(Log(go)->enters.size());
    EXPECT_EQ(heardByTriggers, 1);
    e.Frame(kStep);
    EXPECT_EQ(Log(mover)->enters.size(), 1u);
  }
}

// A moment that adds many volumes (a snake growing its tail on a pickup) grows the world's
// lists while the step's contacts are being delivered: the rest of the delivery, the other
// side of the same contact included, still reads the contact as it was.
TEST(PhysicsTrigger, VolumesAddedByAMomentLeaveTheRestOfTheDeliveryIntact) {
  Engine e;
  GameObject* pickup = Box("Pickup", {0, 0, 5}, {1, 1, 1}, {.trigger = true});
  GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, {.body = true});
  int added = 0;
  auto grow = [&](Collider*) {  // by whichever side hears of the contact first
    for (; added < 200; ++added)
      Box("Tail", {100.0f + 2.0f * static_cast<float>(added), 0, 0}, {1, 1, 1}, {.trigger = true});
  };
  Log(mover)->onEnter = grow;
  Log(pickup)->onEnter = grow;
  e.Frame(kStep);
  mover->transform()->setPosition({0, 0, 5});
  e.Frame(kStep);
  EXPECT_EQ(added, 200);
  EXPECT_EQ(Log(mover)->enters, std::vector<std::string>{"Pickup"});
  EXPECT_EQ(Log(pickup)->enters, std::vector<std::string>{"Mover"});
}

// A static trigger moved onto a body that rests (a pooled pickup placed where the
// character stands) is found by the body: one enter, then one exit when it moves away.
TEST(PhysicsTrigger, StaticVolumeMovedOntoRestingBody) {
  Engine e;
  GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, {.body = true});
  GameObject* pickup = Box("Pickup", {0, 0, 30}, {1, 1, 1}, {.trigger = true});
  for (int i = 0; i < 5; ++i) e.Frame(kStep);
  pickup->transform()->setPosition({0, 0.5f, 0.2f});
  e.Frame(kStep);
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->enters, Names{"Pickup"});
  pickup->transform()->setPosition({0, 0, 30});
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->exits, Names{"Pickup"});
}

// The track shifts every segment back toward the origin at once: a box resting inside one
// of 40 pickups shifted with it stays inside (no exit, no new enter), queries find the
// pickups at their new places only, and the next pickup reached gives its enter.
TEST(PhysicsTrigger, MassShiftKeepsContactsAndQueriesRight) {
  Engine e;
  GameObject* segment = GameObject::Create("Segment");
  for (int i = 0; i < 40; ++i) {
    GameObject* pickup = Box("Pickup", {0, 0, 100 + 2.0f * i}, {1, 1, 1}, {.trigger = true, .layer = 8});
    pickup->transform()->SetParent(segment->transform());
  }
  GameObject* mover = Box("Mover", {0, 0, 100}, {0.5f, 0.5f, 0.5f}, {.body = true});
  for (int i = 0; i < 5; ++i) e.Frame(kStep);  // also lets the broadphase rebuild its trees
  ASSERT_EQ(Log(mover)->enters.size(), 1u);

  segment->transform()->Translate({0, 0, -100}, true);
  mover->transform()->Translate({0, 0, -100}, true);
  Collider* found[4];
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 110}, 0.2f, found, 4, 1 << 8), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 10}, 0.2f, found, 4, 1 << 8), 1);
  for (int i = 0; i < 3; ++i) e.Frame(kStep);
  EXPECT_EQ(Log(mover)->enters.size(), 1u);
  EXPECT_TRUE(Log(mover)->exits.empty());

  mover->transform()->setPosition({0, 0, 40});
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->enters.size(), 2u);
  EXPECT_EQ(Log(mover)->exits.size(), 1u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 60}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

// ---- layers ----

// The names belong to the engine: a renamed layer is gone with it.
TEST(PhysicsLayers, NamesAndMasks) {
  {
    Engine e;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "Collectable");
    EXPECT_EQ(LayerMask::LayerToName(10), "PowerUp");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Obstacle", "Collectable", "NoSuchLayer"), (1 << 9) | (1 << 8));
    LayerMask::SetLayerName(12, "Water Hazard");
    EXPECT_EQ(LayerMask::NameToLayer("Water Hazard"), 12);
  }
  Engine next;
  EXPECT_EQ(LayerMask::NameToLayer("Water Hazard"), -1);
  EXPECT_EQ(LayerMask::LayerToName(12), "");
}

// Pairs on ignored layers never meet; allowing them again, or moving an object to a
// layer that meets, brings the contact while they overlap.
TEST(PhysicsLayers, CollisionMatrixDecidesWhoMeets) {
  Engine e;
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  GameObject* coin = Box("Coin", {0, 0, 5}, {1, 1, 1}, {.trigger = true, .layer = 8});
  GameObject* mover = Box("Mover", {0, 0, 5}, {1, 1, 1}, {.body = true, .layer = 9});
  for (int i = 0; i < 3; ++i) e.Frame(kStep);
  EXPECT_TRUE(Log(mover)->enters.empty());

  Physics::IgnoreLayerCollision(8, 9, false);
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->enters, Names{"Coin"});

  // Moving the mover to a layer the coin's layer ignores ends the pair (an exit); moving
  // the coin to a layer that meets it starts a new one.
  Physics::IgnoreLayerCollision(8, 10);
  mover->setLayer(10);
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->exits, Names{"Coin"});
  coin->setLayer(11);
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->enters, (Names{"Coin", "Coin"}));
}

// ---- queries ----

// Overlaps respect the mask and the trigger setting, report how many they wrote (never
// more than the buffer), list a volume once, and see transforms, sizes and enables changed
// this frame without a step.
TEST(PhysicsQuery, OverlapsRespectMasksCountsAndCurrentTransforms) {
  Engine e;
  Box("ObstacleA", {0, 0, 0}, {1, 1, 1}, {.layer = 9});
  Box("ObstacleB", {1.2f, 0, 0}, {1, 1, 1}, {.layer = 9});
  Box("Coin", {0, 0, 1.2f}, {1, 1, 1}, {.trigger = true, .layer = 8});
  GameObject* far = Box("Far", {0, 0, 50}, {1, 1, 1}, {.layer = 9});
  e.Frame(kStep);

  Collider* found[8];
  const int obstacles = 1 << 9;
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, found, 8), 3);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, found, 8, obstacles), 2);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, found, 1, obstacles), 1);  // buffer full
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, found, 8, Physics::kAllLayers,
                                           QueryTriggerInteraction::Ignore), 2);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.3f, found, 8), 1);
  EXPECT_EQ(found[0]->gameObject()->name(), "ObstacleA");
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 3, 0}, 1.0f, found, 8), 0);

  // Moved this frame, before any step: found at the new place, gone from the old one.
  far->transform()->setPosition({0, 3, 0});
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 3, 0}, 1.0f, found, 8), 1);
  EXPECT_EQ(found[0]->gameObject(), far);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 50}, 1.0f, found, 8), 0);

  // A box query: thin and along x it misses the volume at (0, 3, 0) from the side; turned
  // 90 degrees about y it reaches it.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 3, 1.5f}, {0.1f, 0.1f, 1.2f}, found, 8, math::Identity(), obstacles), 1);
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({1.5f, 3, 0}, {0.1f, 0.1f, 1.2f}, found, 8, math::Identity(), obstacles), 0);
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({1.5f, 3, 0}, {0.1f, 0.1f, 1.2f}, found, 8, math::Euler(0, 90, 0), obstacles), 1);

  // Resized this frame (as a slide shrinks the character's box).
  auto* box = far->GetComponent<BoxCollider>();
  box->setSize({1, 0.2f, 1});
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 3.4f, 0}, 0.2f, found, 8), 0);
  box->setSize({1, 1, 1});
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 3.4f, 0}, 0.2f, found, 8), 1);

  // A layer set this frame counts at once.
  far->setLayer(8);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 3, 0}, 1.0f, found, 8, obstacles), 0);
  far->setLayer(9);

  // The growing form gets everything.
  std::vector<Collider*> all;
  Physics::OverlapSphere({0, 1, 0}, 10.0f, all);
  EXPECT_EQ(all.size(), 4u);
}

// Every kind of volume against both query shapes, 0.05 inside and 0.05 outside touching
// distance along +x (the exact tests for boxes, spheres and capsules, Bullet's general test
// for the rest, and a volume riding on a body).
TEST(PhysicsQuery, EveryVolumeKindTouchesAtItsSurface) {
  struct Kind {
    const char* label;
    float surface;  // distance from the volume's centre to its surface along +x
    std::function<void(GameObject*)> make;
  };
  std::vector<Vector3> cube;
  for (int i = 0; i < 8; ++i) cube.push_back(Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  const Kind kinds[] = {
      {"turned box", std::sqrt(2.0f),
       [](GameObject* go) {
         go->transform()->setRotation(math::Euler(0, 45, 0));
         go->AddComponent<BoxCollider>()->setSize({2, 2, 2});
       }},
      {"sphere", 1.0f, [](GameObject* go) { go->AddComponent<SphereCollider>()->setRadius(1); }},
      {"capsule along x", 1.5f, [](GameObject* go) { go->AddComponent<CapsuleCollider>(Vector3(0), 0.5f, 3.0f, 0); }},
      {"convex hull", 1.01f, [&](GameObject* go) { go->AddComponent<MeshCollider>(cube); }},  // 0.01 hull margin
      {"box on a body", 1.0f,
       [](GameObject* go) {
         go->AddComponent<BoxCollider>()->setSize({2, 2, 2});
         go->AddComponent<Rigidbody>()->setIsKinematic(true);
       }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.label);
    Engine e;
    GameObject* go = GameObject::Create("Volume");
    k.make(go);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, k.surface, 2e-3f);
    EXPECT_GT(hit.normal.x, 0.7f);  // the turned box is met on an edge
    Collider* found[2];
    for (float gap : {-0.05f, 0.05f}) {
      int expected = gap < 0 ? 1 : 0;
      Vector3 at(k.surface + 0.3f + gap, 0, 0);
      EXPECT_EQ(Physics::OverlapSphereNonAlloc(at, 0.3f, found), expected) << "sphere, gap " << gap;
      EXPECT_EQ(Physics::OverlapBoxNonAlloc(at, Vector3(0.3f), found), expected) << "box, gap " << gap;
    }
  }
}

// The nearest volume along the ray, with its point, normal and distance; the mask, the
// length and the "Ignore Raycast" layer are respected; volumes of a body are named.
TEST(PhysicsQuery, RaycastHitsNearestWithPointNormalAndMask) {
  Engine e;
  Box("Near", {0, 0, 5}, {1, 1, 1}, {.layer = 9});
  Box("Far", {0, 0, 10}, {2, 2, 2}, {.layer = 8});
  Box("Hidden", {0, 0, 2}, {1, 1, 1}, {.layer = 2});  // "Ignore Raycast"
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->setPosition({5, 0, 0});
  ball->AddComponent<SphereCollider>()->setRadius(1.0f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->setUseGravity(false);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), nullptr);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 8));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f, Physics::kAllLayers));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Hidden");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_EQ(hit.collider, nullptr);

  // A long ground box is hit everywhere along it (Bullet's own convex ray casts miss such
  // boxes here and there).
  GameObject* road = Box("Road", {0, -10.9f, 102}, {10, 1, 400}, {.layer = 9});
  int misses = 0;
  for (float z = -90; z < 290; z += 0.25f)
    misses += !Physics::Raycast({-1, -9, z}, {0, -1, 0}, hit, 100.0f, 1 << 9) || std::abs(hit.point.y + 10.4f) > 1e-3f;
  EXPECT_EQ(misses, 0);
  Object::DestroyImmediate(road);

  // Down at the sphere from above and off-centre: the normal is the sphere's.
  ASSERT_TRUE(Physics::Raycast({5.6f, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), ball);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.point.y, 0.8f, 2e-3f);
  EXPECT_NEAR(hit.normal.x, 0.6f, 2e-3f);
  EXPECT_NEAR(hit.normal.y, 0.8f, 2e-3f);
}

// ---- bodies ----

// A dynamic body falls freely, lands on a static box and rests on it; both hear one
// collision enter, with the ground's normal pointing up at the body.
TEST(PhysicsRigidbody, FallsUnderGravityAndCollidesOnce) {
  Engine e;
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});  // top at y = 0
  GameObject* crate = Box("Crate", {0, 5, 0}, {1, 1, 1}, {.body = true, .kinematic = false});
  auto* rb = crate->GetComponent<Rigidbody>();

  for (int i = 0; i < 25; ++i) e.Frame(kStep);  // 0.5 s of free fall
  EXPECT_NEAR(crate->transform()->position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(rb->velocity().y, -4.0f);
  EXPECT_TRUE(Log(crate)->hits.empty());

  for (int i = 0; i < 100; ++i) e.Frame(kStep);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
  EXPECT_EQ(Log(crate)->hits, Names{"Ground"});
  EXPECT_EQ(Log(ground)->hits, Names{"Crate"});
  EXPECT_GT(Log(crate)->hitContacts, 0);
  EXPECT_NEAR(Log(crate)->hitNormal.y, 1.0f, 1e-3f);
  EXPECT_GT(Log(crate)->hitRelativeVelocity.y, 5.0f);  // the ground came up at it fast
  EXPECT_EQ(Log(ground)->hitBody, rb);
  EXPECT_NEAR(Log(ground)->hitNormal.y, -1.0f, 1e-3f);
}

// A convex piece whose points lie away from its origin (as a sliced half does) falls with
// its centre of mass at the hull's middle and rests flat on the ground. The body is added
// after its volume, as pieces are built.
TEST(PhysicsRigidbody, ConvexPieceRestsOnItsHull) {
  Engine e;
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  std::vector<Vector3> cube;
  for (int i = 0; i < 8; ++i) cube.push_back(Vector3(3 + (i & 1), 2 + ((i >> 1) & 1), (i >> 2) & 1));
  GameObject* piece = GameObject::Create("Piece");
  piece->AddComponent<MeshCollider>(cube);
  auto* rb = piece->AddComponent<Rigidbody>();
  EXPECT_EQ(piece->GetComponent<MeshCollider>()->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->worldCenterOfMass().x, 3.5f, 1e-4f);
  for (int i = 0; i < 150; ++i) e.Frame(kStep);
  Bounds b = piece->GetComponent<MeshCollider>()->bounds();
  EXPECT_NEAR(b.min().y, 0.0f, 0.05f);
  EXPECT_NEAR(b.size().y, 1.0f, 0.02f);  // not tipped over
  EXPECT_NEAR(b.center.x, 3.5f, 0.05f);
}

// Each force mode changes a 2 kg body's velocity as its name says, in one 0.02 s step.
TEST(PhysicsRigidbody, ForceModes) {
  struct Case {
    ForceMode mode;
    float expected;
  } cases[] = {{ForceMode::Force, 10 / 2.0f * kStep},
               {ForceMode::Acceleration, 10 * kStep},
               {ForceMode::Impulse, 10 / 2.0f},
               {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Engine e;
    GameObject* go = Box("Body", {0, 0, 0}, {1, 1, 1}, {.body = true, .kinematic = false});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(2);
    rb->AddForce({10, 0, 0}, c.mode);
    e.Frame(kStep);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
    e.Frame(kStep);  // forces last one step; impulses are not repeated
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
  }
}

// The blast pushes the near body harder than the far one, both up and outward, and leaves
// the one beyond the radius alone. Kinematic bodies are not pushed.
TEST(PhysicsRigidbody, ExplosionPushesNearMoreThanFarAndUpward) {
  Engine e;
  auto body = [&](const char* name, Vector3 at, bool kinematic = false) {
    GameObject* go = Box(name, at, {0.2f, 0.2f, 0.2f}, {.body = true, .kinematic = kinematic});
    go->GetComponent<Rigidbody>()->setUseGravity(false);
    return go->GetComponent<Rigidbody>();
  };
  Rigidbody* near = body("Near", {1, 0, 0});
  Rigidbody* far = body("Far", {-3, 0, 0});
  Rigidbody* outside = body("Outside", {0, 0, 6});
  Rigidbody* fixed = body("Fixed", {0, 0, -1}, true);
  e.Frame(kStep);

  std::vector<Collider*> hit;
  Physics::OverlapSphere({0, 0, 0}, 5.0f, hit);
  EXPECT_EQ(hit.size(), 3u);
  for (Collider* c : hit)
    if (Rigidbody* rb = c->attachedRigidbody()) rb->AddExplosionForce(10, {0, 0, 0}, 5, 0.5f, ForceMode::Impulse);
  outside->AddExplosionForce(10, {0, 0, 0}, 5, 0.5f, ForceMode::Impulse);
  e.Frame(kStep);

  EXPECT_GT(glm::length(near->velocity()), 1.5f * glm::length(far->velocity()));
  EXPECT_GT(near->velocity().x, 0);
  EXPECT_LT(far->velocity().x, 0);
  EXPECT_GT(near->velocity().y, 0);
  EXPECT_GT(far->velocity().y, 0);
  EXPECT_EQ(outside->velocity(), Vector3(0));
  EXPECT_EQ(fixed->velocity(), Vector3(0));
  EXPECT_EQ(fixed->transform()->position(), Vector3(0, 0, -1));
}

// MovePosition on a kinematic body takes effect at the next step: the Transform follows
// after it, and a trigger on the way is entered; a dynamic body it pushes gets moving.
TEST(PhysicsRigidbody, KinematicMovePositionArrivesAtTheStep) {
  Engine e;
  GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, {.body = true});
  Box("Gate", {0, 0, 3}, {1, 1, 1}, {.trigger = true});
  GameObject* ball = Box("Ball", {0, 0, 6.2f}, {0.5f, 0.5f, 0.5f}, {.body = true, .kinematic = false});
  ball->GetComponent<Rigidbody>()->setUseGravity(false);
  auto* rb = mover->GetComponent<Rigidbody>();
  e.Frame(kStep);
  rb->MovePosition({0, 0, 3});
  EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 0));
  e.Frame(kStep);
  EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 3));
  EXPECT_EQ(Log(mover)->enters, Names{"Gate"});
  for (float z = 3.2f; z <= 6.0f; z += 0.2f) {
    rb->MovePosition({0, 0, z});
    e.Frame(kStep);
  }
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().z, 1.0f);
  EXPECT_GT(ball->transform()->position().z, 6.5f);
  EXPECT_EQ(Log(ball)->hits, Names{"Mover"});
}

// Watches another object through its first collision enter: where the other stood before
// the step that reported it, after it, and where the contact says it was when touched.
class FirstTouch final : public Behaviour {
  ENGINE_COMPONENT(FirstTouch)
 public:
  Transform* other = nullptr;
  Vector3 beforeStep{0}, atBefore{0}, atAfter{0}, atTouch{0};
  Matrix4x4 motion{1.0f};
  int hits = 0;
  void FixedUpdate() override { beforeStep = other->position(); }
  void OnCollisionEnter(const Collision& c) override {
    if (hits++ > 0) return;
    atBefore = beforeStep;
    atAfter = c.transform->position();
    motion = c.otherMotionSinceContact;
    atTouch = Vector3(glm::inverse(motion) * c.transform->localToWorldMatrix()[3]);
  }
};

// A round convex body (points on a sphere of radius r), as the game's fruit are.
std::vector<Vector3> RoundHull(float r) {
  std::vector<Vector3> points;
  const int n = 120;
  for (int i = 0; i < n; ++i) {
    const float z = 1 - 2 * (static_cast<float>(i) + 0.5f) / n, ring = std::sqrt(1 - z * z);
    const float a = 2.39996f * static_cast<float>(i);
    points.push_back(r * Vector3(ring * std::cos(a), ring * std::sin(a), z));
  }
  return points;
}

// A fast kinematic box swept down through a resting dynamic ball (no gravity), moved by its
// Transform a fixed distance every step, from many starting offsets: the solver pushes the
// ball ahead, often before the surfaces meet (Bullet keeps points a little apart too). Both
// sides hear the collision in the step that first moved the ball, and the blade's contact
// takes the ball back to where it stood when touched; the ball's contact, with a kinematic
// blade that the step did not move, undoes nothing.
TEST(PhysicsRigidbody, FastKinematicBoxSweptThroughABallReportsItsContact) {
  struct Case {
    const char* ball;
    float stepDistance;  // the box moves this far each fixed step (0.3 tall, 0.5 ball; at
                         // these speeds it cannot jump past the ball's centre in one step)
  };
  const Case cases[] = {{"sphere", 0.05f}, {"sphere", 0.1f}, {"sphere", 0.2f}, {"hull", 0.05f},
                        {"hull", 0.1f},    {"hull", 0.2f},   {"hull", 0.3f}};
  for (const Case& c : cases) {
    for (int phase = 0; phase < 12; ++phase) {
      SCOPED_TRACE(std::string(c.ball) + " at " + std::to_string(c.stepDistance) + " a step, offset " +
                   std::to_string(phase));
      Engine e;
      Physics::setGravity({0, 0, 0});
      GameObject* ball = GameObject::Create("Ball");
      if (std::string(c.ball) == "sphere")
        ball->AddComponent<SphereCollider>(Vector3(0), 0.25f);
      else
        ball->AddComponent<MeshCollider>(RoundHull(0.25f));
      ball->AddComponent<Rigidbody>();
      GameObject* blade = GameObject::Create("Blade");
      float y = 1.0f + c.stepDistance * static_cast<float>(phase) / 12.0f;
      blade->transform()->setPosition({0, y, 0});
      blade->AddComponent<BoxCollider>()->setSize({1.0f, 0.3f, 0.12f});
      blade->AddComponent<Rigidbody>()->setIsKinematic(true);
      auto* bladeSide = blade->AddComponent<FirstTouch>();
      bladeSide->other = ball->transform();
      auto* ballSide = ball->AddComponent<FirstTouch>();
      ballSide->other = blade->transform();
      e.Frame(kStep);
      for (int i = 0; i < 40; ++i) {
        y -= c.stepDistance;
        blade->transform()->setPosition({0, y, 0});
        e.Frame(kStep);
      }
      EXPECT_LT(ball->transform()->position().y, -1.0f) << "the blade drove the ball down";
      ASSERT_GE(bladeSide->hits, 1);
      EXPECT_EQ(ballSide->hits, bladeSide->hits);
      EXPECT_LT(glm::length(bladeSide->atBefore), 1e-4f) << "heard in the step that first moved it";
      EXPECT_GT(glm::length(bladeSide->atAfter - bladeSide->atBefore), 0.01f) << "the push moved it";
      EXPECT_LT(glm::length(bladeSide->atTouch - bladeSide->atBefore), 1e-4f);
      EXPECT_EQ(ballSide->motion, Matrix4x4(1.0f));
    }
  }
}

// An instantiated copy of a template with a trigger and a kinematic body takes part like
// the original would; the template itself never does.
TEST(PhysicsRigidbody, InstantiatedCopiesTakePart) {
  Engine e;
  GameObject* tmpl = GameObject::CreateTemplate("Pickup");
  tmpl->AddComponent<SphereCollider>()->setIsTrigger(true);
  tmpl->AddComponent<ContactLog>();
  GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, {.body = true});
  e.Frame(kStep);
  EXPECT_TRUE(Log(mover)->enters.empty());  // the template at the origin is not there
  GameObject* copy = Instantiate(tmpl, Vector3(0, 0, 0.5f), math::Identity());
  e.Frame(kStep);
  EXPECT_EQ(Log(mover)->enters, Names{"Pickup"});
  EXPECT_EQ(Log(copy)->enters, Names{"Mover"});
  EXPECT_TRUE(Log(tmpl)->enters.empty());
}

// A body that came to rest on a static volume sleeps there; switching the volume off (or
// its object) must let it fall, for both ways of turning the volume off.
TEST(Physics, ABodyAsleepOnAVolumeFallsWhenTheVolumeIsSwitchedOff) {
  for (bool wholeObject : {false, true}) {
    Engine e;
    GameObject* shelf = GameObject::Create("Shelf");
    BoxCollider* box = shelf->AddComponent<BoxCollider>(Vector3(0), Vector3(4, 0.2f, 4));
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->setPosition({0, 0.6f, 0});
    ball->AddComponent<SphereCollider>(Vector3(0), 0.5f);
    Rigidbody* rb = ball->AddComponent<Rigidbody>();
    for (int i = 0; i < 400 && !rb->IsSleeping(); ++i) e.Frame(kStep);
    ASSERT_TRUE(rb->IsSleeping());
    const float resting = ball->transform()->position().y;
    if (wholeObject)
      shelf->SetActive(false);
    else
      box->setEnabled(false);
    for (int i = 0; i < 25; ++i) e.Frame(kStep);
    EXPECT_LT(ball->transform()->position().y, resting - 1.0f) << (wholeObject ? "object off" : "volume off");
  }
}
