#pragma once
// Vectors, rotations and the game's conventions: x right, y up, z forward (left-handed); angles in
// degrees at the game's surface; Euler(x, y, z) applies z, then x, then y; q * r applies r first.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

Quat Identity();
// Rotation from Euler angles in degrees: about z, then x, then y.
Quat Euler(float xDeg, float yDeg, float zDeg);
Quat Euler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible;
// a zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation with the fraction clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Normalised linear interpolation of rotations (the shorter way round), the fraction clamped.
Quat Nlerp(const Quat& a, const Quat& b, float t);
// Turns from `from` toward `to` by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
Vec3 Rotate(const Quat& q, const Vec3& v);

// Unit vector, or zero for a vector of length 1e-5 or less.
Vec3 Normalized(const Vec3& v);
float Length(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
// Angle in degrees between two directions, 0 when either is zero.
float Angle(const Vec3& from, const Vec3& to);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
// Turns the direction of `a` toward `b` by the fraction t (clamped) of the angle between them and
// interpolates the length; a zero-length end falls back to a straight lerp, opposite directions
// turn about a fixed perpendicular axis.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Wraps an angle in degrees into (-180, 180].
float DeltaAngle(float current, float target);

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace engine
