/*
 * Answers ray casts and sphere overlaps against the physics world. Both paths sync the world
 * first, let the broadphase pick candidates with a coarse layer test, then check the layer again
 * on the collider actually hit. A ray walks the broadphase itself, using the exact shape tests
 * where they apply and the library's test otherwise; both feed one callback that keeps the nearest
 * hit. An overlap runs the library's contact test with a temporary sphere and uses a stamp on the
 * colliders to list them once.
 */
#include "engine/core/math.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/ray_tests.h"

namespace engine {

namespace {

using namespace detail;

// A query's broadphase test: a live collider on a layer in the mask, or a body with parts (each
// part's layer is checked on the hit itself).
bool QueryMayHit(std::uint32_t mask, btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (PhysicsCollider* c = Physics::Impl::ColliderObject(o))
    return c->component && InMask(mask, *c->component);
  PhysicsBody* b = Physics::Impl::BodyObject(o);
  return b && b->component && !b->children.empty();
}

// Nearest hit, filtered per collider (a compound body's parts can sit on different layers).
struct RayCallback final : btCollisionWorld::RayResultCallback {
  explicit RayCallback(std::uint32_t mask) : mask(mask) {}
  std::uint32_t mask;
  PhysicsCollider* best = nullptr;
  btVector3 normal;

  void Offer(PhysicsCollider* c, const btCollisionObject* o, btScalar fraction, const btVector3& n) {
    if (!c || !InMask(mask, *c->component)) return;
    if (fraction <= 0) return;  // the origin is inside this collider
    // The closest fraction starts at 1, so without the `best` check a first hit exactly at the
    // ray's end would be dropped. On equal fractions the collider offered first stays.
    if (fraction >= m_closestHitFraction && best) return;
    m_closestHitFraction = fraction;
    m_collisionObject = o;
    best = c;
    normal = n;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMayHit(mask, proxy); }
  // Shapes the exact tests do not cover go through the library's own test.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound the library puts the child's index in m_triangleIndex; -1 stands for an
    // object with a single shape, as in RayWalk.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Offer(Physics::Impl::ColliderAt(r.m_collisionObject, index), r.m_collisionObject, r.m_hitFraction,
          normalInWorldSpace ? r.m_hitNormalLocal
                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    return m_closestHitFraction;
  }
};

// The broadphase walk of a ray: each object whose bounds it crosses is tested exactly.
class RayWalk final : public btBroadphaseRayCallback {
 public:
  RayWalk(RayCallback& cb, const btVector3& from, const btVector3& to) : cb_(cb), from_(from), to_(to) {
    // As the library sets up its own walk.
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // An axis the ray doesn't move along gets a huge inverse instead of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // `dir` has unit length, so this is the ray's length: 10 for a ray from (0,0,0) to (0,0,10).
    // It isn't shortened after a hit, so farther objects may still be tested, and Offer rejects
    // them.
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (cb_.m_closestHitFraction == btScalar(0)) return false;
    if (!cb_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape& shape = *o->getCollisionShape();
    // One uncovered part, such as a capsule that isn't upright along its own y axis, sends the
    // whole compound to the library.
    if (!RayTested(shape)) {
      // Made only here: most rays meet no shape the exact tests leave to the library.
      const btTransform fromT(btMatrix3x3::getIdentity(), from_), toT(btMatrix3x3::getIdentity(), to_);
      btCollisionWorld::rayTestSingle(fromT, toT, o, &shape, o->getWorldTransform(), cb_);
    } else if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      // Parts are tested one by one with their own index, so a part on a masked-out layer can't
      // hide one behind it.
      for (int i = 0; i < compound.getNumChildShapes(); ++i)
        Test(o, *compound.getChildShape(i), o->getWorldTransform() * compound.getChildTransform(i), i);
    } else {
      Test(o, shape, o->getWorldTransform(), -1);
    }
    return true;
  }

 private:
  void Test(const btCollisionObject* o, const btCollisionShape& shape, const btTransform& world, int index) {
    btScalar t;
    btVector3 n;
    if (RayShape(shape, world, from_, to_, t, n)) cb_.Offer(Physics::Impl::ColliderAt(o, index), o, t, n);
  }
  RayCallback& cb_;
  btVector3 from_, to_;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(std::uint32_t mask, std::uint64_t stamp, const btCollisionObject* probe,
                  std::vector<Collider*>& out)
      : mask(mask), stamp(stamp), probe(probe), out(out) {}
  std::uint32_t mask;
  std::uint64_t stamp;
  const btCollisionObject* probe;
  std::vector<Collider*>& out;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMayHit(mask, proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // The library can also report points of shapes that are near but still apart; a distance of 0
    // or less means touching or overlapping.
    if (cp.getDistance() > 0) return 0;
    // The probe can be on either side of the pair, so the other object and its child index must be
    // taken from the same side.
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    PhysicsCollider* c = Physics::Impl::ColliderAt(other, probeFirst ? index1 : index0);
    // One collider can yield several contact points; the stamp lets just the first add it.
    if (!c || c->stamp == stamp) return 0;
    if (!InMask(mask, *c->component)) return 0;
    c->stamp = stamp;
    out.push_back(c->component);
    return 0;
  }
};

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit) {
  return Get().CastRay(origin, direction, maxDistance, layerMask, hit);
}
std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask) {
  std::vector<Collider*> out;
  Get().Overlap(center, radius, layerMask, out);
  return out;
}
namespace {
thread_local std::vector<std::vector<Collider*>> tSpareOverlapLists;
}  // namespace
std::vector<Collider*> Physics::TakeOverlapList() {
  if (tSpareOverlapLists.empty()) return {};
  std::vector<Collider*> list = std::move(tSpareOverlapLists.back());
  tSpareOverlapLists.pop_back();
  return list;
}
void Physics::GiveOverlapList(std::vector<Collider*> list) {
  // Clearing keeps the allocated storage, which the next TakeOverlapList on this thread reuses.
  list.clear();
  if (tSpareOverlapLists.capacity() == 0) tSpareOverlapLists.reserve(16);
  tSpareOverlapLists.push_back(std::move(list));
}

bool Physics::CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit) {
  Vec3 d = math::Normalized(direction);
  // Written as a negation so that a NaN distance is refused too. `hit` stays untouched whenever
  // the result is false.
  if (d == Vec3(0) || !(maxDistance > 0) || impl_->shut) return false;
  float len = std::min(maxDistance, kMaxRayLength);
  impl_->SyncForQuery();
  btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
  RayCallback cb(layerMask);
  RayWalk walk(cb, from, to);
  impl_->broadphase.rayTest(from, to, walk);
  if (!cb.best) return false;
  float f = cb.m_closestHitFraction;
  hit.point = FromBt(from.lerp(to, f));
  // The fraction is of the clamped length: 0.25 on a 20-unit ray gives 5.
  hit.distance = f * len;
  hit.normal = math::Normalized(FromBt(cb.normal));
  hit.collider = cb.best->component;
  hit.rigidbody = cb.best->body ? cb.best->body->component : nullptr;
  return true;
}

void Physics::Overlap(const Vec3& center, float radius, std::uint32_t layerMask,
                      std::vector<Collider*>& out) {
  // Cleared before the early return, so a refused query leaves no old results. A radius of 0 is
  // allowed and raised to 1e-4 below.
  out.clear();
  if (!(radius >= 0) || impl_->shut) return;
  impl_->SyncForQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  // A new stamp per query makes marks from earlier ones stale without resetting any collider.
  OverlapCallback cb(layerMask, ++impl_->stamp, &probe, out);
  impl_->dyn.contactTest(&probe, cb);
}

void* Physics::RawWorldForBenchmark() {
  impl_->SyncForQuery();
  return &impl_->dyn;
}

Transform* RaycastHit::transform() const {
  // The body wins over the collider, so a hit on a compound's part gives the body's transform.
  if (rigidbody) return &rigidbody->transform();
  return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
