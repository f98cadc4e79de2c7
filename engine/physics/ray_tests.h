#pragma once
#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Exact ray tests for the engine's shapes, in the shape's own frame, from p to p + d (fractions of
// the ray in (0, 1]). The library's general convex cast costs some thousands of instructions per
// shape a ray passes near (every bullet casts a ray every step); these cost a few dozen. None
// reports a ray that starts inside the shape (queries ignore such colliders).
bool RayBox(const btVector3& p, const btVector3& d, const btVector3& h, btScalar& t, btVector3& n);

// The nearer entry of the ray into a sphere at `c`; false when it misses or starts inside.
bool RaySphere(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r, btScalar& t);

// Upright capsule: radius r, the straight part from y = -hh to y = hh.
bool RayCapsule(const btVector3& p, const btVector3& d, btScalar r, btScalar hh, btScalar& t, btVector3& n);

// The ray against one primitive shape placed at `world`: fraction and world normal, or false.
// Only shapes RayTested accepts come here.
bool RayShape(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
              const btVector3& to, btScalar& t, btVector3& normal);

bool RayTested(const btCollisionShape& shape);

}  // namespace engine::detail
