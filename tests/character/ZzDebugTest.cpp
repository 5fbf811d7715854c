/*
 * Two probes lay a long ground box under the track, cast rays straight down at it and print the
 * outcome next to the run's state. Their output is meant to be read, as the probes themselves
 * assert nothing about a hit. The first watches one fixed ray frame by frame from scene load and
 * stops at a miss. The second waits for the run to move, then compares a ray from the body with
 * two fixed ones.
 */
#include <gtest/gtest.h>
#include "character/RunnerTestSupport.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/PhysicsWorld.h"
using namespace runner_test;
TEST_F(RunnerFixture, DbgRay3) {
  Build(true);
  auto& w = engine::Engine::current().System<engine::PhysicsWorld>();
  GameObject* ground = GameObject::Create("Ground");
  ground->setLayer(9);
  ground->transform()->setPosition({0, -0.9f, 100});
  // The box is one unit thick, so its top lies at -0.9 + 0.5 = -0.4.
  ground->AddComponent<engine::BoxCollider>(Vector3(0), Vector3(10, 1, 400));
  engine::RaycastHit hit;
  for (int i = 0; i < 120; ++i) {
    Frame();
    bool h = engine::Physics::Raycast(Vector3(0,1,2), Vector3(0,-1,0), hit, 100.0f);
    if (i % 10 == 0 || !h) printf("frame %d objects %d hit %d moving %d loaded %d\n", i, w.objectCount(), h, track->isMoving(), track->isLoaded());
    if (!h) break;
  }
}
TEST_F(RunnerFixture, DbgRay4) {
  Build(true);
  RunUntilMoving();
  GameObject* ground = GameObject::Create("Ground");
  ground->setLayer(9);
  ground->transform()->setPosition({0, -0.9f, BodyZ() + 100});
  ground->AddComponent<engine::BoxCollider>(Vector3(0), Vector3(10, 1, 400));
  engine::RaycastHit hit;
  for (int i = 0; i < 5; ++i) {
    Vector3 o = body->transform()->position() + Vector3(0,1,0);
    bool h = engine::Physics::Raycast(o, Vector3(0,-1,0), hit, 100.0f, 1 << 9);
    bool h2 = engine::Physics::Raycast(Vector3(0,1,2), Vector3(0,-1,0), hit, 100.0f, 1 << 9);
    bool h3 = engine::Physics::Raycast(Vector3(0,1,3), Vector3(0,-1,0), hit, 100.0f, 1 << 9);
    printf("o %f %f %f hit %d %d %d  ground z %f\n", o.x, o.y, o.z, h, h2, h3, ground->transform()->position().z);
    Frame();
  }
}
