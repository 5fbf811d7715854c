// Path sampling, path length, mirrored paths and Cleanup of a segment, on segments made in
// the scene (no run needed).

#include <gtest/gtest.h>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TrackFixture.h"
#include "track/Coin.h"
#include "track/Pooler.h"
#include "track/TrackSegment.h"

using namespace track_test;

namespace {

// A live segment with the given points (local to the segment), enabled as the loader would.
TrackSegment* LiveSegment(const std::vector<Vector3>& points) {
  TrackSegment* tmpl = MakeSegmentTemplate("Seg", points);
  return engine::Instantiate(tmpl->gameObject())->GetComponent<TrackSegment>();
}

TEST(TrackSegmentTest, LengthSumsTheStretchesAndSamplingIsUniformPerPair) {
  engine::Engine e;
  TrackSegment* seg = LiveSegment({{0, 0, 0}, {0, 0, 1}, {0, 0, 11}});
  EXPECT_FLOAT_EQ(seg->worldLength(), 11.0f);
  EXPECT_TRUE(Near(SampleAt(seg, 0.5f), {0, 0, 1}));
  Vector3 p;
  Quaternion q;
  seg->GetPointAtInWorldUnit(5.5f, p, q);
  EXPECT_TRUE(Near(p, {0, 0, 1}));  // not (0, 0, 5.5): the parameter is per pair of points
  EXPECT_TRUE(Near(SampleAt(seg, 0.75f), {0, 0, 6}));
}

TEST(TrackSegmentTest, ParameterIsClampedToTheEnds) {
  engine::Engine e;
  TrackSegment* seg = LiveSegment({{0, 0, 0}, {1, 0, 4}, {3, 0, 8}});
  EXPECT_TRUE(Near(SampleAt(seg, -0.5f), SampleAt(seg, 0.0f)));
  EXPECT_TRUE(Near(SampleAt(seg, 0.0f), {0, 0, 0}));
  // t = 1 and beyond give the last point exactly, position and rotation.
  Transform* last = seg->pathParent->GetChild(2);
  EXPECT_EQ(SampleAt(seg, 1.7f), last->position());
  EXPECT_EQ(RotationAt(seg, 1.7f), last->rotation());
  EXPECT_EQ(RotationAt(seg, 1.0f), last->rotation());
}

TEST(TrackSegmentTest, RotationIsNormalisedLinearBetweenPoints) {
  engine::Engine e;
  TrackSegment* seg = LiveSegment({{0, 0, 0}, {0, 0, 10}});
  seg->pathParent->GetChild(0)->setLocalRotation(engine::math::Identity());
  seg->pathParent->GetChild(1)->setLocalRotation(engine::math::Euler(0, 90, 0));
  Quaternion half = RotationAt(seg, 0.5f);
  EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
  // Halfway between 0 and 90 degrees of yaw: 45 degrees (nlerp of a quarter turn is exact at
  // the midpoint).
  EXPECT_TRUE(SameRotation(half, engine::math::Euler(0, 45, 0)));
}

TEST(TrackSegmentTest, PathFollowsTheSegmentAndOnePointIsEverySample) {
  engine::Engine e;
  TrackSegment* seg = LiveSegment({{0, 0, 0}, {0, 0, 10}});
  seg->transform()->setPosition({5, 0, 5});
  seg->transform()->setRotation(engine::math::Euler(0, 90, 0));
  // Read in world space at each call: turned a quarter to the right, +z becomes +x.
  EXPECT_TRUE(Near(SampleAt(seg, 1.0f), {15, 0, 5}));

  TrackSegment* single = LiveSegment({{2, 0, 3}});
  EXPECT_FLOAT_EQ(single->worldLength(), 0.0f);
  EXPECT_TRUE(Near(SampleAt(single, 0.3f), {2, 0, 3}));
  EXPECT_TRUE(Near(SampleAt(single, 1.0f), {2, 0, 3}));
}

TEST(TrackSegmentTest, SegmentWithoutPointsCannotBeSampled) {
  engine::Engine e;
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::ClearLines();
  TrackSegment* seg = LiveSegment({});
  Vector3 p(7, 7, 7);
  Quaternion q = engine::math::Identity();
  EXPECT_FALSE(seg->GetPointAt(0.5f, p, q));
  EXPECT_EQ(p, Vector3(7, 7, 7));
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Error, "has no path points"));
}

TEST(TrackSegmentTest, EnablingMakesTheTwoRoots) {
  engine::Engine e;
  TrackSegment* seg = LiveSegment(StraightPath(10.0f));
  ASSERT_TRUE(seg->objectRoot);
  ASSERT_TRUE(seg->collectibleTransform);
  EXPECT_EQ(seg->objectRoot->gameObject()->name(), "ObjectRoot");
  EXPECT_EQ(seg->objectRoot->parent(), seg->transform());
  EXPECT_EQ(seg->collectibleTransform->gameObject()->name(), "Collectibles");
  EXPECT_EQ(seg->collectibleTransform->parent(), seg->objectRoot.get());
  // Disabling and enabling again makes no second pair.
  seg->gameObject()->SetActive(false);
  seg->gameObject()->SetActive(true);
  EXPECT_EQ(seg->transform()->childCount(), 2);  // Path and ObjectRoot
}

TEST(TrackSegmentTest, MirroredSegmentMirrorsItsPathButNotWhatHangsUnderObjectRoot) {
  engine::Engine e;
  // A bend to the right: mirrored, it bends to the left and ends facing left.
  TrackSegment* seg = LiveSegment({{0, 0, 0}, {0, 0, 5}, {2, 0, 9}, {5, 0, 12}});
  const Vector3 plainEnd = SampleAt(seg, 1.0f);
  seg->transform()->setLocalScale({-1, 1, 1});
  seg->objectRoot->setLocalScale({-1, 1, 1});
  EXPECT_TRUE(Near(SampleAt(seg, 1.0f), {-plainEnd.x, plainEnd.y, plainEnd.z}));
  EXPECT_TRUE(Near(SampleAt(seg, 0.5f), {-1, 0, 7}));
  // The end rotation follows the mirrored path: its forward axis points along the mirrored
  // last stretch, and its right axis is a proper right (y up, z forward).
  const Quaternion end = RotationAt(seg, 1.0f);
  const Vector3 fwd = end * engine::math::Forward();
  EXPECT_TRUE(Near(fwd, glm::normalize(Vector3(-3, 0, 3))));
  EXPECT_TRUE(Near(end * engine::math::Right(), glm::cross(engine::math::Up(), fwd)));

  GameObject* child = GameObject::Create("Obstacle", seg->objectRoot.get());
  EXPECT_GT(child->transform()->lossyScale().x, 0.0f);
  EXPECT_GT(glm::determinant(glm::mat3(child->transform()->localToWorldMatrix())), 0.0f);
}

TEST(TrackSegmentTest, CleanupReturnsFishbonesToThePoolAndReleasesTheSegment) {
  engine::Engine e;
  GameObject* fish = MakeFishboneTemplate();
  Coin::SetCoinPool(std::make_unique<Pooler>(fish, 4));
  TrackSegment* seg = LiveSegment(StraightPath(10.0f));
  GameObject* onTrack[3];
  for (auto& f : onTrack) {
    f = Coin::coinPool()->Get({0, 0, 1}, engine::math::Identity());
    f->transform()->SetParent(seg->collectibleTransform.get(), true);
  }
  GameObject* obstacle = GameObject::Create("Obstacle", seg->objectRoot.get());
  engine::Handle<GameObject> segObj(seg->gameObject()), obstacleObj(obstacle);
  ASSERT_EQ(Coin::coinPool()->freeCount(), 1u);

  seg->Cleanup();
  e.Frame(kFrame);
  EXPECT_FALSE(segObj);
  EXPECT_FALSE(obstacleObj);  // went with its segment
  EXPECT_EQ(Coin::coinPool()->freeCount(), 4u);
  for (GameObject* f : onTrack) {
    EXPECT_FALSE(f->activeSelf());
    EXPECT_EQ(f->transform()->parent(), nullptr);
  }
}

TEST(TrackSegmentTest, CleanupWithoutFishbonesReleasesAtOnce) {
  engine::Engine e;
  TrackSegment* seg = LiveSegment(StraightPath(10.0f));
  engine::Handle<GameObject> segObj(seg->gameObject());
  seg->Cleanup();
  EXPECT_TRUE(seg->gameObject()->isMarkedForDestroy());
  e.Frame(kFrame);
  EXPECT_FALSE(segObj);
}

}  // namespace
