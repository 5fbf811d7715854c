#pragma once
// Vector maths on glm, with the game's conventions: y is up, z is forward, x is right (a
// left-handed frame as seen from the camera). Angles are degrees unless a name says radians.
// Euler angles apply z, then x, then y (roll, pitch, yaw).

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Vector3 Right() { return {1, 0, 0}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Forward() { return {0, 0, 1}; }
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Rotation by euler angles in degrees: z first, then x, then y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles in degrees in [0, 360) of a rotation, the inverse of Euler.
Vector3 EulerAngles(const Quaternion& q);
// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation that turns +z to `forward` with +y as close to `up` as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Shortest rotation from one direction to another.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// From `from` towards `to` by at most `maxDegrees`; `to` itself once within reach.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
float Repeat(float t, float length);
float PingPong(float t, float length);
bool Approximately(float a, float b);
// Hermite ease from `from` to `to` as t runs over [0, 1] (t clamped).
float SmoothStep(float from, float to, float t);

Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
}  // namespace math

}  // namespace engine
