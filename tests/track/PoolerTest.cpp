// The fishbone pool: made in advance, last freed first reused, growing when empty.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TrackFixture.h"
#include "track/Coin.h"
#include "track/Pooler.h"

using namespace track_test;

namespace {

TEST(PoolerTest, MakesInactiveCopiesInAdvance) {
  engine::Engine e;
  GameObject* fish = MakeFishboneTemplate();
  Pooler pool(fish, 3);
  EXPECT_EQ(pool.freeCount(), 3u);
  GameObject* a = pool.Get();
  ASSERT_NE(a, nullptr);
  // The pool hands out copies and keeps the template itself back.
  EXPECT_NE(a, fish);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_NE(a->GetComponent<Coin>(), nullptr);
  // Get without arguments places the copy at the origin.
  EXPECT_EQ(a->transform()->position(), Vector3(0.0f));
  EXPECT_EQ(pool.freeCount(), 2u);
}

TEST(PoolerTest, EmptyPoolMakesANewCopyAndFreeGrowsIt) {
  engine::Engine e;
  GameObject* fish = MakeFishboneTemplate();
  // With nothing made in advance, the first Get has to create its copy.
  Pooler pool(fish, 0);
  const Quaternion turn = engine::math::Euler(0, 30, 0);
  GameObject* a = pool.Get({1, 2, 3}, turn);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(Near(a->transform()->position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(a->transform()->rotation(), turn));
  // The new copy goes straight to the caller and counts as free only once it is returned.
  EXPECT_EQ(pool.freeCount(), 0u);
  pool.Free(a);
  EXPECT_EQ(pool.freeCount(), 1u);
  EXPECT_FALSE(a->activeSelf());
}

TEST(PoolerTest, LastFreedIsFirstReusedAtTheNewPlacement) {
  engine::Engine e;
  GameObject* fish = MakeFishboneTemplate();
  Pooler pool(fish, 2);
  GameObject* parent = GameObject::Create("Collectibles");
  // If the new placement were taken relative to this old parent, the reused copy would land at z =
  // 54 instead of 4.
  parent->transform()->setPosition({0, 0, 50});
  GameObject* a = pool.Get();
  GameObject* b = pool.Get();
  a->transform()->SetParent(parent->transform(), true);
  b->transform()->SetParent(parent->transform(), true);
  pool.Free(a);
  pool.Free(b);
  EXPECT_EQ(b->transform()->parent(), nullptr);  // detached
  // Freed in the order a, b, so b comes back first and a second.
  EXPECT_EQ(pool.Get({4, 0, 4}, engine::math::Identity()), b);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_TRUE(Near(b->transform()->position(), {4, 0, 4}));
  EXPECT_EQ(pool.Get(), a);
}

TEST(PoolerTest, ACopyDestroyedFromOutsideIsSkipped) {
  engine::Engine e;
  GameObject* fish = MakeFishboneTemplate();
  Pooler pool(fish, 1);
  GameObject* a = pool.Get();
  pool.Free(a);
  // No frame runs before the next Get, so the pool must notice a copy that is merely marked for
  // destruction.
  engine::Object::Destroy(a);
  GameObject* b = pool.Get();
  EXPECT_NE(b, a);
  EXPECT_TRUE(b->activeSelf());
}

TEST(PoolerTest, AReplacedPoolDestroysTheCopiesItHolds) {
  engine::Engine e;
  GameObject* fish = MakeFishboneTemplate();
  auto pool = std::make_unique<Pooler>(fish, 0);
  // Handles turn false when their object is gone, which a raw pointer could not show.
  engine::Handle<GameObject> held(pool->Get()), out(pool->Get());
  pool->Free(held.get());
  pool.reset();
  // The destruction takes effect during a frame, so one must pass before the handles are checked.
  e.Frame(kFrame);
  EXPECT_FALSE(held);
  EXPECT_TRUE(out);  // a copy that is out belongs to whatever it hangs under
}

}  // namespace
