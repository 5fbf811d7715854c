// The engine's rotation and easing helpers: the shortest turn between two directions, a
// bounded step from one rotation to another, and the smooth ease between two values.

#include <gtest/gtest.h>

#include "platform/core/Math.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, FromToRotationTurnsOneDirectionOntoTheOther) {
  const struct {
    const char* what;
    Vector3 from, to;
    float degrees;  // the turn's angle
  } cases[] = {
      {"a quarter turn", {0, 0, 1}, {1, 0, 0}, 90.0f},
      {"lengths do not matter", {0, 0, 3}, {0, 0.5f, 0.5f}, 45.0f},
      {"the same direction", {1, 2, 3}, {2, 4, 6}, 0.0f},
      {"opposite directions", {0, 1, 0}, {0, -1, 0}, 180.0f},
      {"opposite along the first fallback axis", {1, 0, 0}, {-1, 0, 0}, 180.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Quaternion q = math::FromToRotation(c.from, c.to);
    ExpectNear(q * glm::normalize(c.from), glm::normalize(c.to));
    EXPECT_NEAR(math::Angle(math::Identity(), q), c.degrees, 1e-3f);
  }
}

TEST(Math, RotateTowardsStepsAtMostItsDegreesAndStopsOnTheTarget) {
  const Quaternion from = math::Identity(), to = math::AngleAxis(90.0f, {0, 1, 0});
  const struct {
    float maxDegrees;
    float reached;  // degrees from `from` afterwards
  } cases[] = {{30.0f, 30.0f}, {89.0f, 89.0f}, {90.0f, 90.0f}, {400.0f, 90.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxDegrees);
    const Quaternion q = math::RotateTowards(from, to, c.maxDegrees);
    EXPECT_NEAR(math::Angle(from, q), c.reached, 1e-3f);
    EXPECT_NEAR(math::Angle(q, to), 90.0f - c.reached, 1e-3f);
  }
  EXPECT_EQ(math::RotateTowards(to, to, 5.0f), to);
}

TEST(Math, SmoothStepEasesBetweenTheValuesAndHoldsOutsideZeroToOne) {
  const struct {
    float t, value;
  } cases[] = {{-1.0f, 2.0f}, {0.0f, 2.0f}, {0.25f, 2.625f}, {0.5f, 4.0f}, {0.75f, 5.375f}, {1.0f, 6.0f}, {3.0f, 6.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(math::SmoothStep(2.0f, 6.0f, c.t), c.value) << c.t;
}

}  // namespace
