// Handles, transforms, finds and instantiation.

#include <gtest/gtest.h>

#include <type_traits>

#include "platform/app/Debug.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/scene/Scene.h"
#include "support/Recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {
// Compares each axis with a tolerance, as rotated and scaled positions carry float rounding. All
// three axes are checked even if the first is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Holds one reference of each form that instantiation has to redirect: an object, a transform, a
// component of its own type, and a list.
class Linker : public Behaviour {
  ENGINE_COMPONENT(Linker)
 public:
  Handle<GameObject> object;
  Handle<Transform> transformRef;
  Handle<Linker> peer;
  std::vector<Handle<GameObject>> list;
  int value = 0;
  // Stays -1 until Awake runs, and then shows what value held at that moment, so one field tells
  // both whether Awake ran and whether the fields were filled in before it.
  int awakeSawValue = -1;
  void Awake() override { awakeSawValue = value; }
};
}  // namespace

TEST(Handle, ReadsNullOnceTheTargetIsDestroyed) {
  Engine e;
  auto* go = GameObject::Create("a");
  Handle<GameObject> h = go;
  // A handle to a component must go null along with its object, though only the object is passed
  // to Destroy.
  Handle<Transform> t = go->transform();
  EXPECT_EQ(h.get(), go);
  Object::Destroy(go);
  EXPECT_EQ(h.get(), go);  // deferred to the end of the frame
  e.Frame(1 / 30.f);
  EXPECT_FALSE(h);
  EXPECT_FALSE(t);
  // The slot is reused by a new object, and the old handle still reads null.
  auto* other = GameObject::Create("b");
  EXPECT_FALSE(h);
  EXPECT_EQ(Handle<GameObject>(other).get(), other);
}

// A handle never decays to a raw pointer by itself: the pointer is taken with get(), in
// sight, and not held across a wait. Pointer-like use (->, *, a test for null) stays.
static_assert(!std::is_convertible_v<Handle<GameObject>, GameObject*>);
static_assert(!std::is_convertible_v<const Handle<Transform>&, Transform*>);
static_assert(std::is_constructible_v<bool, Handle<GameObject>>);

TEST(Transform, WorldPlacementAndParenting) {
  Engine e;
  auto* p = GameObject::Create("p")->transform();
  auto* c = GameObject::Create("c")->transform();
  p->setPosition({10, 0, 0});
  p->setRotation(math::Euler(0, 90, 0));
  p->setLocalScale({2, 2, 2});
  c->setPosition({0, 0, 1});

  // The local values must change to hold the child still: its offset from the parent is (-10, 0,
  // 1), which undoing the yaw and the scale of 2 turns into a local position of (-0.5, 0, -5) with
  // a local scale of 0.5.
  c->SetParent(p, true);  // keeps the world placement
  ExpectNear(c->position(), {0, 0, 1});
  ExpectNear(c->lossyScale(), {1, 1, 1});

  auto* d = GameObject::Create("d")->transform();
  d->setLocalPosition({0, 0, 1});
  d->SetParent(p, false);  // keeps the local values
  ExpectNear(d->position(), {12, 0, 0});  // forward of a 90° yaw is +x, scaled by 2
  ExpectNear(p->forward(), {1, 0, 0});
  ExpectNear(p->right(), {0, 0, -1});
  ExpectNear(p->TransformPoint({0, 1, 0}), {10, 2, 0});
  // The way back from world to local: 12 - 10 = 2 along +x, which is the parent's forward, and 2 /
  // 2 = 1 along local z.
  ExpectNear(p->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // A direction is rotated but neither moved nor scaled, so its length stays 1 under a scale of 2.
  ExpectNear(p->TransformDirection({0, 0, 1}), {1, 0, 0});

  // Children keep their order; moving the parent moves them.
  EXPECT_EQ(p->childCount(), 2);
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(p->GetChild(1), d);
  d->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0), d);
  p->setPosition({0, 0, 0});
  ExpectNear(d->position(), {2, 0, 0});

  // A cycle is refused.
  p->SetParent(d);
  EXPECT_EQ(p->parent(), nullptr);
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "SetParent refused"));
  Debug::ClearLines();
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {0, 90, 0}, {300, 10, 5}};
  for (const Vector3& c : cases) {
    Quaternion q = math::Euler(c);
    // Compares the rotations and not the angles, since different angles can describe the same
    // rotation: 350 and -10 degrees, for example.
    Quaternion back = math::Euler(math::EulerAngles(q));
    EXPECT_LT(math::Angle(q, back), 0.05f) << c.x << "," << c.y << "," << c.z;
  }
}

TEST(Find, ActiveObjectsOnlyByNameAndTag) {
  Engine e;
  auto* a = GameObject::Create("a");
  a->setTag("Food");
  auto* b = GameObject::Create("b", a->transform());
  b->setTag("Food");
  auto* c = GameObject::Create("c");
  c->setTag("Food");
  c->SetActive(false);
  EXPECT_EQ(GameObject::Find("b"), b);
  // A slash walks down from parent to child, while the plain name above finds b although it is not
  // a root.
  EXPECT_EQ(GameObject::Find("a/b"), b);
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Food").size(), 2u);
  // b was never switched off itself, but an inactive parent makes it inactive too. With c already
  // off, no Food is left to find.
  a->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Food"), nullptr);
  // Templates are never found.
  GameObject::CreateTemplate("t");
  EXPECT_EQ(GameObject::Find("t"), nullptr);
}

TEST(Instantiate, RedirectsInnerReferencesAndKeepsOuterOnes) {
  Engine e;
  auto* outside = GameObject::Create("outside");
  auto* tmpl = GameObject::CreateTemplate("tmpl");
  auto* child = GameObject::Create("child", tmpl->transform());
  child->transform()->setLocalPosition({0, 1, 0});
  auto* rootLink = tmpl->AddComponent<Linker>();
  auto* childLink = child->AddComponent<Linker>();
  // References within the template's own tree (child, its transform, each Linker, tmpl itself)
  // must point into the copy later; those to outside must stay. The two Linkers point at each
  // other, so neither can be resolved fully before both copies exist.
  rootLink->object = child;
  rootLink->transformRef = child->transform();
  rootLink->peer = childLink;
  rootLink->list = {Handle<GameObject>(child), Handle<GameObject>(outside), Handle<GameObject>(tmpl)};
  rootLink->value = 7;
  childLink->peer = rootLink;
  childLink->object = outside;

  e.Frame(1 / 30.f);
  EXPECT_EQ(rootLink->awakeSawValue, -1);  // templates never wake

  GameObject* copy = Instantiate(tmpl, Vector3(5, 0, 0), math::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isTemplate());
  auto* copyLink = copy->GetComponent<Linker>();
  Transform* copyChild = copy->transform()->Find("child");
  ASSERT_NE(copyChild, nullptr);
  auto* copyChildLink = copyChild->gameObject()->GetComponent<Linker>();
  EXPECT_EQ(copyLink->object.get(), copyChild->gameObject());
  EXPECT_EQ(copyLink->transformRef.get(), copyChild);
  EXPECT_EQ(copyLink->peer.get(), copyChildLink);
  EXPECT_EQ(copyChildLink->peer.get(), copyLink);
  EXPECT_EQ(copyChildLink->object.get(), outside);  // outer reference left alone
  EXPECT_EQ(copyLink->list[0].get(), copyChild->gameObject());
  EXPECT_EQ(copyLink->list[1].get(), outside);
  // The list is redirected entry by entry in its order, and an entry naming the template's root
  // becomes the root of the copy.
  EXPECT_EQ(copyLink->list[2].get(), copy);
  EXPECT_EQ(copyLink->awakeSawValue, 7);  // Awake ran after the fields were copied
  // The copy's root is at (5, 0, 0) and the child keeps its local (0, 1, 0).
  ExpectNear(copyChild->position(), {5, 1, 0});
  // The template is untouched.
  EXPECT_EQ(rootLink->object.get(), child);
  EXPECT_EQ(tmpl->transform()->childCount(), 1);
}

TEST(Instantiate, UnderAParentAndFromALiveObject) {
  Journal j;  // outlives the engine, whose teardown still records
  Engine e;
  auto* parent = GameObject::Create("parent");
  parent->transform()->setPosition({0, 0, 10});
  auto* live = GameObject::Create("live");
  live->transform()->setPosition({1, 0, 0});
  live->AddComponent<Recorder>(&j);
  // With false the local position is kept and read under the new parent: (1, 0, 0) under (0, 0,
  // 10) lands at (1, 0, 10).
  GameObject* copy = Instantiate(live, parent->transform(), false);
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  ExpectNear(copy->transform()->position(), {1, 0, 10});
  // No frame has run yet, so Awake comes at once when a component joins a live object or a copy is
  // made. Both count in the same journal, so the copy's Recorder carried over its pointer to j.
  EXPECT_EQ(j.Count("r.Awake"), 2);  // original and copy
  EXPECT_EQ(copy->scene(), parent->scene());
}
