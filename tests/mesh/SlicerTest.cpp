// The blade in the engine: a real contact cuts a tagged cube through its centre into two
// tagged bodies that stand in for it; the cool-down and the tags decide which contacts cut;
// bad content leaves the object whole.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mesh/Slicer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestMeshes.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one frame = one fixed step

// An unturned blade: its volume a 2 x 2 x 0.1 plate across z, so its plane is z = at.z with
// the normal -z (the blade's back).
Slicer* MakeBlade(Vector3 at) {
  GameObject* go = GameObject::Create("Blade");
  go->transform()->setPosition(at);
  go->AddComponent<BoxCollider>()->setSize({2, 2, 0.1f});
  go->AddComponent<Rigidbody>()->setIsKinematic(true);
  return go->AddComponent<Slicer>();
}

GameObject* MakeFruit(const char* name, Vector3 at, MeshPtr mesh, const char* tag = "Slicable") {
  GameObject* go = GameObject::Create(name);
  go->setTag(tag);
  go->transform()->setPosition(at);
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create(ShaderKind::Lit, "Skin"));
  go->AddComponent<MeshCollider>(mesh);
  go->AddComponent<Rigidbody>()->setUseGravity(false);
  return go;
}

Collision ContactWith(GameObject* go) {
  Collision c;
  c.gameObject = go;
  c.transform = go->transform();
  c.collider = go->GetComponent<Collider>();
  c.rigidbody = go->GetComponent<Rigidbody>();
  return c;
}

int Tagged() { return static_cast<int>(GameObject::FindGameObjectsWithTag("Slicable").size()); }

int Triangles(GameObject* go) { return go->GetComponent<MeshFilter>()->sharedMesh->indexCount() / 3; }

}  // namespace

// The blade comes down edge first onto a resting cube, its plane through the cube's centre
// and parallel to two faces: after the step's contact the cube is gone and two pieces stand in
// its place, each with its 2 whole face triangles, the 12 pieces of the cut side triangles
// and a 16-triangle cap, the cube's material, a convex volume of its own mesh, a dynamic
// body and the tag; the cool-down is charged with a second.
TEST(Slicer, ARealContactCutsTheCubeIntoTwoTaggedBodies) {
  Engine e;
  Physics::setGravity({0, 0, 0});
  GameObject* cube = MakeFruit("Cube", {0, 0, 5}, testing_support::UnitCube());
  const Handle<GameObject> cubeHandle = cube;  // the pointer dangles once the cut destroys it
  const MaterialPtr skin = cube->GetComponent<MeshRenderer>()->sharedMaterial();
  Slicer* blade = MakeBlade({0, 3, 5});
  blade->setTimer(0);
  e.Frame(kStep);
  ASSERT_EQ(Tagged(), 1);

  for (float y = 3; y > 0 && blade->lastPieceA() == nullptr; y -= 0.1f) {
    blade->transform()->setPosition({0, y, 5});
    e.Frame(kStep);
  }
  ASSERT_EQ(Tagged(), 2) << "the pieces are there in the frame of the cut";
  EXPECT_EQ(blade->lastOutcome(), MeshCut::Outcome::Cut);
  EXPECT_NEAR(blade->timer(), Slicer::kCoolDown, kStep + 1e-4f);
  GameObject* a = blade->lastPieceA();
  GameObject* b = blade->lastPieceB();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->transform()->position(), Vector3(0));
  EXPECT_EQ(b->transform()->rotation(), math::Identity());
  EXPECT_EQ(b->transform()->localScale(), Vector3(1));
  e.Frame(kStep);
  EXPECT_EQ(cubeHandle.get(), nullptr) << "the cut object is destroyed";
  EXPECT_EQ(Tagged(), 2);
  for (GameObject* piece : {a, b}) {
    SCOPED_TRACE(piece == a ? "side A" : "side B");
    EXPECT_TRUE(piece->CompareTag("Slicable"));
    EXPECT_EQ(piece->name(), "Cube");
    EXPECT_EQ(Triangles(piece), 2 + 12 + 16);
    EXPECT_EQ(piece->GetComponent<MeshRenderer>()->sharedMaterial(), skin);
    auto* hull = piece->GetComponent<MeshCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->sharedMesh(), piece->GetComponent<MeshFilter>()->sharedMesh);
    auto* body = piece->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
  }
  // The plane's normal is -z: side A is the half nearer, at z below 5.
  EXPECT_LT(a->GetComponent<MeshFilter>()->sharedMesh->bounds().center.z, 4.9f);
  EXPECT_GT(b->GetComponent<MeshFilter>()->sharedMesh->bounds().center.z, 5.1f);
}

// Which contacts cut: only objects tagged "Slicable", only once the cool-down has run out
// (a new blade waits its first second; a cut charges a second more). A plane that misses
// charges the cool-down and changes nothing else; an untagged object charges nothing.
TEST(Slicer, CoolDownAndTagsDecideWhichContactsCut) {
  struct Case {
    const char* label;
    const char* tag;
    float timer;
    float bladeZ;  // the plane is z = bladeZ; the cube spans -0.5 .. 0.5
    bool cut;
    float timerAfter;
  };
  const Case cases[] = {
      {"tagged, cool-down over", "Slicable", 0, 0.1f, true, 1.0f},
      {"tagged, cool-down at -0.3", "Slicable", -0.3f, 0.1f, true, 0.7f},
      {"a new blade in its first second", "Slicable", Slicer::kCoolDown, 0.1f, false, 1.0f},
      {"within a second of a cut", "Slicable", 0.4f, 0.1f, false, 0.4f},
      {"untagged", "Untagged", 0, 0.1f, false, 0},
      {"plane beside the object", "Slicable", 0, 3.0f, false, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    GameObject* cube = MakeFruit("Cube", {0, 0, 0}, testing_support::UnitCube(), c.tag);
    Slicer* blade = MakeBlade({0, 0, c.bladeZ});
    blade->setTimer(c.timer);
    blade->OnCollisionEnter(ContactWith(cube));
    EXPECT_FLOAT_EQ(blade->timer(), c.timerAfter);
    EXPECT_EQ(cube->isMarkedForDestroy(), c.cut);
    EXPECT_EQ(blade->lastPieceA() != nullptr, c.cut);
    EXPECT_EQ(Tagged(), c.cut ? 2 : (std::string(c.tag) == "Slicable" ? 1 : 0));
  }
}

// The cool-down runs down with game time: a second after a cut the blade cuts again, and a
// piece can be cut once more.
TEST(Slicer, CutsAgainOnceTheCoolDownHasRunOut) {
  Engine e;
  Physics::setGravity({0, 0, 0});
  GameObject* cube = MakeFruit("Cube", {0, 0, 0}, testing_support::UnitCube());
  Slicer* blade = MakeBlade({0, 0, 0.1f});
  blade->setTimer(0);
  blade->OnCollisionEnter(ContactWith(cube));
  GameObject* piece = blade->lastPieceB();
  ASSERT_NE(piece, nullptr);
  blade->transform()->setPosition({0, 0, 20});  // out of the way
  for (int i = 0; i < 25; ++i) e.Frame(kStep);  // 0.5 s
  auto throughPiece = [&] {
    blade->transform()->setPosition(piece->GetComponent<Collider>()->bounds().center);
  };
  throughPiece();
  blade->OnCollisionEnter(ContactWith(piece));
  EXPECT_FALSE(piece->isMarkedForDestroy()) << "still cooling down";
  for (int i = 0; i < 26; ++i) e.Frame(kStep);  // past a second
  EXPECT_LE(blade->timer(), 0.0f);
  throughPiece();
  blade->OnCollisionEnter(ContactWith(piece));
  EXPECT_EQ(blade->lastOutcome(), MeshCut::Outcome::Cut);
  EXPECT_TRUE(piece->isMarkedForDestroy());
}

// Bad content and a plane through corners: the cut is abandoned, the object stays whole
// and nothing is made; the cool-down is charged.
TEST(Slicer, AbandonedCutsLeaveTheObjectWhole) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto meshOf = [](std::vector<Vector3> v, std::vector<uint32_t> tri) {
    MeshPtr m = Mesh::Create("Bad");
    m->setVertices(v);
    m->setTriangles(std::span<const uint32_t>(tri));
    return m;
  };
  struct Case {
    const char* label;
    MeshPtr mesh;
    float bladeZ;
  };
  const Case cases[] = {
      {"no triangles", meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}), 0.1f},
      {"NaN position", meshOf({{-1, 0, 0}, {1, nan, 0}, {0, 1, 0}}, {0, 1, 2}), 0.1f},
      {"no mesh at all", nullptr, 0.1f},
      {"plane through a face of the cube", testing_support::UnitCube(), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Engine e;
    GameObject* target = MakeFruit("Odd", {0, 0, 0}, c.mesh);
    Slicer* blade = MakeBlade({0, 0, c.bladeZ});
    blade->setTimer(0);
    blade->OnCollisionEnter(ContactWith(target));
    EXPECT_EQ(blade->lastOutcome(), MeshCut::Outcome::Abandoned);
    EXPECT_FLOAT_EQ(blade->timer(), Slicer::kCoolDown);
    e.Frame(kStep);
    EXPECT_NE(Handle<GameObject>(target).get(), nullptr);
    EXPECT_EQ(Tagged(), 1);
  }
}

// A mesh whose triangle list holds an index out of range cannot be set on an engine mesh;
// the cut refuses such a list on its own too (the bad-mesh table of the cut's tests), so a
// blade meeting one leaves it whole. Here: the index check runs before anything is placed.
TEST(Slicer, IndexOutOfRangeIsRefusedByTheCut) {
  MeshCut cut;
  const std::vector<Vector3> v = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<uint32_t> idx = {0, 1, 7};
  MeshCut::Plane p{{1, 0, 0}, -0.1f};
  EXPECT_EQ(cut.Cut(v, idx, Matrix4x4(1.0f), p), MeshCut::Outcome::Abandoned);
  EXPECT_EQ(cut.problem(), MeshCut::Problem::IndexOutOfRange);
}
