#pragma once
// A small snake game for the tests: templates of a body part (tag "Tail", a static sphere)
// and a food item (tag "Food", a trigger), walls tagged "Wall", and a head with a kinematic
// body, a trigger ahead of its centre and the Player behaviour. "MenuScene" is in the
// build list so that the game's end can load it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "snake/Player.h"

namespace snake_test {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kHeight = 0.3f;

inline GameObject* BoneTemplate() {
  GameObject* t = GameObject::CreateTemplate("Bone");
  t->transform()->setPosition({0, kHeight, 0});  // also the head's restart point
  t->setTag("Tail");
  t->AddComponent<SphereCollider>(Vector3(0.0f), 0.18f);
  return t;
}

inline GameObject* FoodTemplate() {
  GameObject* t = GameObject::CreateTemplate("Food");
  t->transform()->setPosition({3, kHeight, 3});
  t->setTag("Food");
  t->AddComponent<SphereCollider>(Vector3(0.0f), 0.28f)->setIsTrigger(true);
  return t;
}

class SnakeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    Random::InitState(7);
    SceneManager::SetBuildList({{"Game", nullptr}, {"MenuScene", [] { GameObject::Create("menu-object"); }}});
    SceneManager::LoadScene("Game");
  }

  // The head at the bone template's point, heading +z, with `parts` parts behind it.
  Player* MakeGame(int parts = 3, float speed = 0.07f, float spacing = 0.44f) {
    bone = BoneTemplate();
    food = FoodTemplate();
    GameObject* head = GameObject::Create("Player");
    head->transform()->setPosition(bone->transform()->position());
    Rigidbody* body = head->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    head->AddComponent<SphereCollider>(Vector3(0, 0, 0.32f), 0.14f)->setIsTrigger(true);
    Player* p = head->AddComponent<Player>();
    p->speed = speed;
    p->bonesDistance = spacing;
    p->bonePrefab = bone;
    p->foodPrefab = food;
    for (int i = 1; i <= parts; ++i)
      p->tails.emplace_back(Instantiate(bone, head->transform()->position() - Vector3(0, 0, spacing * static_cast<float>(i)),
                                        math::Identity())
                                ->transform());
    p->livesText = GameObject::Create("Lives")->AddComponent<Text>();
    p->onEat.AddListener([this] { ++eats; });
    p->onDie.AddListener([this] { ++deaths; });
    p->onGameOver.AddListener([this] { ++gameOvers; });
    return p;
  }

  // A wall tagged "Wall" across the way at z = `z`.
  GameObject* WallAt(float z) {
    GameObject* w = GameObject::Create("Wall");
    w->setTag("Wall");
    w->transform()->setPosition({0, kHeight, z});
    w->transform()->setLocalScale({20, 1, 0.5f});
    w->AddComponent<BoxCollider>();
    return w;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kDt);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      e.Frame(kDt);
    }
    return done();
  }
  std::string ActiveScene() const {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  std::vector<GameObject*> Tagged(const char* tag) { return GameObject::FindGameObjectsWithTag(tag); }

  Engine e;
  GameObject* bone = nullptr;
  GameObject* food = nullptr;
  int eats = 0, deaths = 0, gameOvers = 0;
};

}  // namespace snake_test
