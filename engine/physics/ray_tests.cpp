#include "engine/physics/ray_tests.h"

namespace engine::detail {

// Exact ray tests for the engine's shapes, in the shape's own frame, from p to p + d (fractions of
// the ray in (0, 1]). The library's general convex cast costs some thousands of instructions per
// shape a ray passes near (every bullet casts a ray every step); these cost a few dozen. None
// reports a ray that starts inside the shape (queries ignore such colliders).
bool RayBox(const btVector3& p, const btVector3& d, const btVector3& h, btScalar& t, btVector3& n) {
  btScalar enter = 0, exit = 1;
  int axis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -h[i] || p[i] > h[i]) inside = false;
    if (d[i] == 0) {
      if (p[i] < -h[i] || p[i] > h[i]) return false;
      continue;
    }
    btScalar inv = btScalar(1) / d[i];
    btScalar t0 = (-h[i] - p[i]) * inv, t1 = (h[i] - p[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (inside || axis < 0) return false;
  t = enter;
  n = btVector3(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

// The nearer entry of the ray into a sphere at `c`; false when it misses or starts inside.
bool RaySphere(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  const btVector3 o = p - c;
  const btScalar a = d.dot(d), b = o.dot(d), k = o.dot(o) - r * r;
  if (k <= 0 || a == 0) return false;
  const btScalar disc = b * b - a * k;
  if (disc < 0) return false;
  t = (-b - btSqrt(disc)) / a;
  return t >= 0 && t <= 1;
}

// Upright capsule: radius r, the straight part from y = -hh to y = hh.
bool RayCapsule(const btVector3& p, const btVector3& d, btScalar r, btScalar hh, btScalar& t, btVector3& n) {
  const btScalar y = btClamped(p.y(), -hh, hh);
  if ((p - btVector3(0, y, 0)).length2() <= r * r) return false;  // starts inside
  bool hit = false;
  const btScalar a = d.x() * d.x() + d.z() * d.z();
  if (a > 0) {
    const btScalar b = p.x() * d.x() + p.z() * d.z(), k = p.x() * p.x() + p.z() * p.z() - r * r;
    const btScalar disc = b * b - a * k;
    if (disc >= 0) {
      const btScalar tc = (-b - btSqrt(disc)) / a;
      const btScalar yc = p.y() + tc * d.y();
      if (tc >= 0 && tc <= 1 && yc >= -hh && yc <= hh) {
        t = tc;
        n = btVector3(p.x() + tc * d.x(), 0, p.z() + tc * d.z()) / r;
        hit = true;
      }
    }
  }
  for (btScalar cy : {hh, -hh}) {
    btScalar ts;
    const btVector3 c(0, cy, 0);
    if (!RaySphere(p, d, c, r, ts) || (hit && ts >= t)) continue;
    const btVector3 q = p + d * ts;
    if (cy > 0 ? q.y() < hh : q.y() > -hh) continue;  // that part of the sphere is inside the capsule
    t = ts;
    n = (q - c) / r;
    hit = true;
  }
  return hit;
}

// The ray against one primitive shape placed at `world`: fraction and world normal, or false.
// Only shapes RayTested accepts come here.
bool RayShape(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
              const btVector3& to, btScalar& t, btVector3& normal) {
  const btTransform inv = world.inverse();
  const btVector3 p = inv * from, d = inv * to - p;
  btVector3 n;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      if (!RayBox(p, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), t, n)) return false;
      break;
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      if (!RaySphere(p, d, btVector3(0, 0, 0), r, t)) return false;
      n = (p + d * t) / r;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(shape);
      if (!RayCapsule(p, d, cap.getRadius(), cap.getHalfHeight(), t, n)) return false;
      break;
    }
    default:
      return false;
  }
  normal = world.getBasis() * n;
  return true;
}

bool RayTested(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
      return true;
    case CAPSULE_SHAPE_PROXYTYPE:
      return static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1;
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (!RayTested(*compound.getChildShape(i)) ||
            compound.getChildShape(i)->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
          return false;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine::detail
