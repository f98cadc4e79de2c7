/*
 * Builds and takes apart rotations, and interpolates, clamps and wraps vectors and numbers.
 * Rotations are made from axis turns or a direction, and most of the other functions rest on two
 * small helpers: Normalized, whose exact zero result marks a direction too short to use, and
 * Clamp01, which bounds the interpolation fractions. Degrees are converted to radians just around
 * the trigonometric calls.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::math {

Quat Identity() {
  return Quat(1, 0, 0, 0);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  // A zero axis would leave only the cosine part, which is not a unit quaternion.
  if (n == Vec3(0)) return Identity();
  return glm::angleAxis(degrees * kDegToRad, n);
}

Quat Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, kUp) * AngleAxis(xDeg, kRight) * AngleAxis(zDeg, kForward);
}

Quat Euler(const Vec3& d) {
  return Euler(d.x, d.y, d.z);
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign: -90 stays -90 and becomes 270 here. A tiny negative value plus 360 can
  // round to exactly 360, which the next line turns into 0.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& qIn) {
  // Decompose R = Ry * Rx * Rz. Row/column names follow glm's column-major mat3 (m[col][row]).
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  float sinX = -m[2][1];  // -R(1,2)
  // Rounding can push the sine slightly past 1, where asin gives NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
    z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
  } else {
    // Gimbal lock: put all of the remaining turn into y.
    z = 0;
    // With z taken as 0 the first column of R is (cos y, 0, -sin y), so these two entries still
    // give y.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (f == Vec3(0)) return Identity();
  Vec3 u = Normalized(up);
  Vec3 r = Normalized(Cross(u, f));
  // Also reached when `up` is zero, since the cross product is zero then too.
  if (r == Vec3(0)) {
    // Forward parallel to up: any right-angle up will do, keep it stable.
    r = Normalized(Cross(std::abs(f.y) < 0.9f ? kUp : kForward, f));
  }
  // f and r are perpendicular unit vectors, so this is already of unit length.
  Vec3 trueUp = Cross(f, r);
  glm::mat3 m(r, trueUp, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; a negative dot means the blend would go the long way round.
  const Quat end = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(a * (1 - t) + end * t);
}

float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // The dot is the cosine of half the angle, hence the factor 2. Near 1 acos magnifies rounding
  // noise, so almost equal rotations count as 0 degrees apart.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero below. For rotations 90 degrees apart and a limit of 30, the fraction
  // is 1/3.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Rotate(const Quat& q, const Vec3& v) {
  return q * v;
}

float Length(const Vec3& v) {
  return glm::length(v);
}
Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0);
}
float Distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}
float Dot(const Vec3& a, const Vec3& b) {
  return glm::dot(a, b);
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return glm::cross(a, b);
}

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
  t = Clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  if (la <= 1e-5f || lb <= 1e-5f) return a + (b - a) * t;
  const Vec3 ua = a / la, ub = b / lb;
  const float angle = std::acos(std::clamp(glm::dot(ua, ub), -1.0f, 1.0f));
  const float length = la + (lb - la) * t;
  if (angle <= 1e-5f) return ua * length;
  Vec3 axis = Normalized(glm::cross(ua, ub));
  // Opposite directions have a zero cross product, so a perpendicular axis is made from up, or
  // from forward when `ua` is itself nearly vertical.
  if (axis == Vec3(0)) axis = Normalized(glm::cross(ua, std::abs(ua.y) < 0.9f ? kUp : kForward));
  // Slerp from (2, 0, 0) to (0, 4, 0) at 0.5 turns 45 degrees about z with length 3, giving about
  // (2.12, 2.12, 0).
  return glm::angleAxis(angle * t, axis) * ua * length;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

float Clamp(float v, float lo, float hi) {
  // When the bounds are crossed, `lo` wins.
  return std::max(lo, std::min(hi, v));
}
float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float Repeat(float t, float length) {
  // floor rather than truncation wraps negatives upward: Repeat(-30, 360) is -30 + 360 = 330. The
  // clamp catches rounding just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // PingPong(5, 3): 5 stays 5 within the period of 6, then 3 - |5 - 3| = 1.
  return length - std::abs(t - length);
}
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, so the result is -20.
  return d > 180.0f ? d - 360.0f : d;
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // Points are scaled first, then rotated, then moved.
  Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

}  // namespace engine::math
