// The shattering block: the block of cubes it leaves (one cube for cubesInRow 1; the default
// 125 in x, y, z order), who sets it off (only an object named "Player"; once), and the
// blast through the physics engine (the cubes and a body nearby fly up and out, a body out
// of reach stays).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/Explosion.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

Explosion* MakeBreakable(Vector3 at, int cubesInRow = 5) {
  GameObject* go = GameObject::Create("Crate");
  go->transform()->setPosition(at);
  go->AddComponent<BoxCollider>()->setIsTrigger(true);
  auto* ex = go->AddComponent<Explosion>();
  ex->cubesInRow = cubesInRow;
  return ex;
}

std::vector<GameObject*> Cubes() {
  std::vector<GameObject*> out;
  for (const auto& s : Engine::current().loadedScenes())
    for (size_t i = 0; i < s->objectCount(); ++i)
      if (s->objectAt(i)->name() == "Cube") out.push_back(s->objectAt(i));
  return out;
}

GameObject* Mover(const char* name, Vector3 at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->setPosition(at);
  go->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  go->AddComponent<Rigidbody>()->setIsKinematic(true);
  return go;
}

}  // namespace

// cubesInRow 1: one cube of edge cubeSize at the object's position less half a cube on every
// axis, with a box volume, a body of mass cubeSize and the piece look. The defaults: 125
// cubes of 0.2 whose centres run from -0.5 to +0.3 around the object, x outermost and z
// innermost.
TEST(Explosion, LeavesABlockOfCubesInRowCubed) {
  struct Case {
    int cubesInRow;
    float cubeSize;
    size_t count;
    Vector3 first, second;  // centres of the first two cubes, relative to the object
    Vector3 last;
  };
  const Case cases[] = {
      {1, 0.2f, 1, {-0.1f, -0.1f, -0.1f}, {-0.1f, -0.1f, -0.1f}, {-0.1f, -0.1f, -0.1f}},
      {1, 0.5f, 1, {-0.25f, -0.25f, -0.25f}, {-0.25f, -0.25f, -0.25f}, {-0.25f, -0.25f, -0.25f}},
      {5, 0.2f, 125, {-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.3f}, {0.3f, 0.3f, 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cubesInRow);
    Engine e;
    Physics::setGravity({0, 0, 0});
    const Vector3 at(2, 3, 4);
    Explosion* ex = MakeBreakable(at, c.cubesInRow);
    ex->cubeSize = c.cubeSize;
    ex->explosionForce = 0;
    ex->pieceMaterial = Material::Create(ShaderKind::Lit, "Crate");
    e.Frame(kStep);
    EXPECT_FLOAT_EQ(ex->cubesPivotDistance, c.cubeSize * static_cast<float>(c.cubesInRow) * 0.5f);
    ex->explode();
    EXPECT_FALSE(ex->gameObject()->activeSelf());
    std::vector<GameObject*> cubes;
    for (GameObject* g : Cubes()) cubes.push_back(g);
    ASSERT_EQ(cubes.size(), c.count);
    // Objects made in one go keep their order in a scene until something is destroyed.
    auto near = [](Vector3 a, Vector3 b) { return glm::length(a - b) < 1e-5f; };
    EXPECT_TRUE(near(cubes.front()->transform()->position() - at, c.first));
    EXPECT_TRUE(near(cubes[cubes.size() > 1 ? 1 : 0]->transform()->position() - at, c.second));
    EXPECT_TRUE(near(cubes.back()->transform()->position() - at, c.last));
    for (GameObject* g : cubes) {
      EXPECT_EQ(g->transform()->localScale(), Vector3(c.cubeSize));
      EXPECT_NE(g->GetComponent<BoxCollider>(), nullptr);
      ASSERT_NE(g->GetComponent<Rigidbody>(), nullptr);
      EXPECT_FLOAT_EQ(g->GetComponent<Rigidbody>()->mass(), c.cubeSize);
      EXPECT_EQ(g->GetComponent<MeshRenderer>()->sharedMaterial(), ex->pieceMaterial);
      EXPECT_EQ(g->GetComponent<MeshFilter>()->sharedMesh->indexCount(), 36);
    }
  }
}

// Only an object named exactly "Player" sets the block off through the trigger; it goes
// off once (a second call makes nothing more).
TEST(Explosion, OnlyThePlayerSetsItOffAndOnlyOnce) {
  struct Case {
    const char* name;
    bool explodes;
  };
  for (const Case& c : {Case{"Player", true}, Case{"player", false}, Case{"Player (1)", false}, Case{"Runner", false}}) {
    SCOPED_TRACE(c.name);
    Engine e;
    Physics::setGravity({0, 0, 0});
    Explosion* ex = MakeBreakable({0, 0, 5}, 2);
    GameObject* mover = Mover(c.name, {0, 0, 0});
    for (float z = 0; z <= 5; z += 0.25f) {
      mover->transform()->setPosition({0, 0, z});
      e.Frame(kStep);
    }
    EXPECT_EQ(ex->exploded(), c.explodes);
    EXPECT_EQ(ex->gameObject()->activeSelf(), !c.explodes);
    EXPECT_EQ(Cubes().size(), c.explodes ? 8u : 0u);
    ex->explode();
    EXPECT_EQ(Cubes().size(), 8u) << "a call from a scene event still works once, never twice";
  }
}

// The blast through the physics engine: after one step the cubes fly away from the centre
// and upward on the whole, a dynamic ball within reach is pushed away, one out of reach is
// not.
TEST(Explosion, TheBlastThrowsEverythingInReachUpAndOut) {
  Engine e;
  Physics::setGravity({0, 0, 0});
  Explosion* ex = MakeBreakable({0, 1, 0});
  auto ball = [](const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->AddComponent<SphereCollider>()->setRadius(0.2f);
    return go->AddComponent<Rigidbody>();
  };
  Rigidbody* nearBall = ball("Near", {2, 1, 0});
  Rigidbody* farBall = ball("Far", {6, 1, 0});
  e.Frame(kStep);
  ex->explode();
  e.Frame(kStep);
  e.Frame(kStep);
  float up = 0;
  int away = 0;
  const std::vector<GameObject*> cubes = Cubes();
  ASSERT_EQ(cubes.size(), 125u);
  for (GameObject* g : cubes) {
    const Vector3 v = g->GetComponent<Rigidbody>()->velocity();
    const Vector3 from = g->transform()->position() - Vector3(0, 1, 0);
    up += v.y;
    away += glm::dot(v, from) > 0;
  }
  EXPECT_GT(up / 125.0f, 0.5f) << "thrown up on the whole";
  EXPECT_GE(away, 110) << "nearly all fly away from the centre";
  EXPECT_GT(nearBall->velocity().x, 0.3f);
  EXPECT_EQ(farBall->velocity(), Vector3(0));
}
