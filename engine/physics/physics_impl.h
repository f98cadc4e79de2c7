#pragma once
// The insides of the physics world, shared by the files of engine/physics/ and by nothing else:
// the records that tie colliders and bodies to the library's objects, and the world that keeps
// them in step with the scene. Where each part lives:
//   simulation_memory.cpp  the library's block storage
//   records.cpp            records coming and going, change tracking, registration
//   sync.cpp               shapes, bodies and their places brought up to date with the scene
//   step.cpp               the fixed step: sleep, bodies outside the library, poses back, contacts
//   ray_tests.cpp          exact ray tests for the engine's shapes
//   queries.cpp            ray casts and sphere overlaps
//   physics.cpp            the world itself: layers, gravity, start and shut down
//   components.cpp         the Collider and Rigidbody components
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/record_pool.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"

namespace engine {

namespace detail {

inline constexpr int kColliderTag = 1;
inline constexpr int kBodyTag = 2;
// A new pair counts as touching below this distance; a touching pair stays so below the larger one,
// so resting contacts do not flicker between enter and exit.
inline constexpr btScalar kEnterDistance = 0.001f;
inline constexpr btScalar kStayDistance = 0.015f;
inline constexpr float kMaxRayLength = 1e6f;
// A dynamic body that has moved slower than this for kSleepSeconds goes to sleep (with everything
// it rests against) until something wakes it: the wreck parts of a battle lie still for the rest of
// the mission and cost nothing then.
inline constexpr btScalar kSleepLinear = 0.1f;    // m/s
inline constexpr btScalar kSleepAngular = 0.15f;  // rad/s
inline constexpr btScalar kSleepSeconds = 0.5f;

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

inline float MaxAbs(float a, float b) {
  return std::max(std::fabs(a), std::fabs(b));
}

// Our drag: v *= 1 / (1 + drag * dt) per step; the simulation's damping is v *= (1 - d)^dt.
inline float DampingFor(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  float perStep = 1.0f / (1.0f + drag * dt);
  return math::Clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

inline bool InMask(std::uint32_t mask, const Collider& c) {
  return (mask >> (c.gameObject().Layer() & 31)) & 1u;
}

inline bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

struct PhysicsBody;

// Both records watch their object's transform, so a sync touches only what changed since the last.
struct PhysicsCollider final : TransformWatcher, PooledRecord<PhysicsCollider> {
  Physics::Impl* impl = nullptr;
  Collider* component = nullptr;  // null once unregistered (freed at the next sync)
  Transform* watched = nullptr;
  std::uint64_t serial = 0;
  PhysicsBody* body = nullptr;  // the body it moves with, if any
  bool asChild = false;         // a solid part of the body's shape
  bool triggerApplied = false;
  bool dirty = false;       // waiting in the pose queue
  bool unresolved = false;  // waiting in the structure queue
  bool orphan = false;      // unregistered while still on its transform's watcher list
  int childIndex = -1;
  std::uint64_t movedStep = 0;  // own object: the last step it was placed, resized or created for
  std::size_t slot = 0;         // in Impl::colliders
  std::unique_ptr<btCollisionShape> shape;
  Vec3 dims{-1};
  // The component's own size fields `dims` was made from (the scale is watched through the
  // transform): a step compares these, not the shape, to find direct writes to the fields.
  Vec3 fields{-1};
  // The scale `dims` was last worked out with (with `fields`: `dims` follows from the two).
  Vec3 scaleApplied{std::numeric_limits<float>::quiet_NaN()};
  btTransform local = btTransform::getIdentity();  // as a part: its place in the body
  std::unique_ptr<btCollisionObject> object;       // static geometry and triggers have their own
  std::unique_ptr<btCollisionObject> spareObject;  // out of the world, kept for the next one
  Collider::Shape shapeKind = Collider::Shape::Box;
  std::uint64_t stamp = 0;
  // At least Impl::pairsMark while it may be a side of a solid pair in Impl::pairs (below it, it
  // certainly is not, and moving it wakes nothing).
  std::uint64_t touchingMark = 0;

  void OnTransformSet() override;
  void OnAncestorSet() override;
  void OnReparented() override;
};

struct PhysicsBody final : TransformWatcher, PooledRecord<PhysicsBody> {
  Physics::Impl* impl = nullptr;
  Rigidbody* component = nullptr;
  Transform* watched = nullptr;
  std::unique_ptr<btCompoundShape> compound;  // with several parts, or one placed off the body's origin
  std::unique_ptr<btRigidBody> body;
  // From the sized storage, so a new peak of bodies takes lists earlier ones gave back.
  using ColliderList = std::vector<PhysicsCollider*, SizedAllocator<PhysicsCollider*>>;
  ColliderList children;  // solid parts, in shape order
  ColliderList members;   // every collider moving with it, triggers too
  bool needsRebuild = true;
  bool rebuildQueued = false;
  bool dirty = false;
  bool inWorld = false;  // simulated: in the library's world, or moved by us when `outside`
  bool outside = false;  // a dynamic body without parts: integrated by the engine itself
  bool turned = true;    // outside: its rotation changed in the last step
  bool kinematicApplied = false;
  bool direct = false;   // the single part's own shape is the body's shape
  bool orphan = false;   // unregistered while still on its transform's watcher list
  std::size_t slot = 0;  // in Impl::bodies
  float massApplied = -1;
  float dragApplied = -1, angularDragApplied = -1, dtApplied = -1;
  btScalar linearKeep = 1, angularKeep = 1;  // the share of each velocity damping leaves per step
  bool gravityApplied = false;
  // Whether the library body's gravity is what the last step gave it (the world's gravity, or none):
  // a new mass or world gravity makes the next step set it again.
  bool gravitySet = false;
  bool gravityPulls = false;
  // Sleep: what the body's object was told when it fell asleep (code changing it wakes the body).
  bool pulledAsleep = false;
  bool wakeRequested = false;
  Vec3 pulledVelocity{0}, pulledAngularVelocity{0};
  // The component's velocities are the simulation's own, written back by the last step: unless code
  // writes them, the next step need not hand them over again.
  bool velocitiesPulled = false;
  std::uint64_t movedStep = 0;                      // the last step code placed or rebuilt it for
  btTransform offset = btTransform::getIdentity();  // of a direct shape from the object
  Vec3 lastPos{0};
  Quat lastRot{1, 0, 0, 0};

  void OnTransformSet() override;
  void OnAncestorSet() override { OnTransformSet(); }
  void OnReparented() override { OnTransformSet(); }
};

// A touching point found in a step, before it is known whether its pair counts.
struct FoundPoint {
  std::uint64_t a = 0, b = 0;  // serials, a < b
  btScalar distance = 0;
  bool swap = false;  // a is the manifold's second body
  PhysicsCollider* ca = nullptr;
  PhysicsCollider* cb = nullptr;
  const btManifoldPoint* point = nullptr;
  const btPersistentManifold* source = nullptr;
};

struct SortKey {
  std::uint64_t key = 0;
  btScalar distance = 0;
  std::uint32_t index = 0;  // in Impl::found
};

struct ContactPair {
  std::uint64_t a = 0, b = 0;  // serials, a < b
  Ref<Collider> ca, cb;
  bool trigger = false;
  btScalar distance = 0;
  Vec3 point{0};
  Vec3 normalA{0};  // toward a
  // The manifold the point was read from: while the narrowphase leaves it alone, so is the pair.
  const btPersistentManifold* source = nullptr;
  // Their records, for the touching marks (records outlive their components: they are pooled).
  PhysicsCollider* ra = nullptr;
  PhysicsCollider* rb = nullptr;
  bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool SameKey(const ContactPair& o) const { return a == o.a && b == o.b; }
};

class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, Physics::Impl* impl)
      : btCollisionDispatcher(config), impl_(impl) {
    setNearCallback(&Near);
    states_.reserve(1024);
    touched_.reserve(256);
    lost_.reserve(256);
    scratch_.reserve(64);
  }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

  // Which manifolds changed since the contacts were last collected: a resting battle's pairs are
  // mostly asleep or static, and their manifolds keep last step's points untouched.
  btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
  void releaseManifold(btPersistentManifold* m) override;
  void clearManifold(btPersistentManifold* m) override;
  // Manifolds written since the last collection, each once.
  const std::vector<btPersistentManifold*>& Touched() const { return touched_; }
  bool IsTouched(const btPersistentManifold& m) const { return states_[m.m_index1a].touched == step_; }
  // Whether a manifold the last collection read (or one written since) has gone: its pairs are
  // looked at again. The pointer is only compared (the manifold may be gone, its place reused).
  bool Lost(const btPersistentManifold* m) const {
    return !lost_.empty() && std::find(lost_.begin(), lost_.end(), m) != lost_.end();
  }
  // More went at once than are kept track of: only a full reading sees every pair they took along.
  bool LostCollected() const { return lostCollected_; }
  // Once the pairs are compared: the touched manifolds (or all) count as read.
  void Collected(bool all);
  void SetStep(std::uint64_t step) { step_ = step; }

 private:
  struct ManifoldState {
    std::uint64_t touched = 0;  // the step that last wrote it
    bool collected = false;     // read by a collection since it was made
  };
  void Touch(btPersistentManifold* m);
  // A pair already looked at, neither side of which can have moved since (asleep, or static or
  // kinematic and not placed by code), keeps its contact points as they are: a resting contact
  // stays touching without the narrowphase.
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
  // The narrowphase for a pair that may have moved, and the marking of the manifolds it wrote.
  [[gnu::noinline]] void Collide(btBroadphasePair& pair, const btDispatcherInfo& info);
  Physics::Impl* impl_;
  // Parallel to the library's manifold array, whose order it keeps (a manifold knows its index).
  std::vector<ManifoldState> states_;
  std::vector<btPersistentManifold*> touched_;
  std::vector<const btPersistentManifold*> lost_;
  btManifoldArray scratch_;
  std::uint64_t step_ = 1;
  bool releasing_ = false;
  bool lostCollected_ = false;
};

// A body without parts has no shape to touch anything or to be hit by a query, so it keeps no place
// in the broadphase: no bounds to update every step, no leaf for rays and pair searches to walk
// past (the game's bullets are such bodies: many, fast, and each casting a ray every step).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // Room for a busy battle's objects up front, so a new peak in a mission grows no array.
  void Reserve(int objects) {
    m_collisionObjects.reserve(objects);
    m_nonStaticRigidBodies.reserve(objects);
  }
  void AddBody(btRigidBody& body, bool withoutParts) {
    addRigidBody(&body);
    if (!withoutParts) return;
    getBroadphase()->destroyProxy(body.getBroadphaseHandle(), getDispatcher());
    body.setBroadphaseHandle(nullptr);
  }
  // Sleeping bodies do not move: the library would still damp and predict each one every step.
  void predictUnconstraintMotion(btScalar timeStep) override;
  // Only awake dynamic bodies move in a step; static geometry, triggers and kinematic bodies have
  // their bounds updated when code moves or resizes them.
  void updateAabbs() override;
};

// The library's solver, its working arrays sized for a busy battle's contacts from the start: each
// new peak of touching points would otherwise grow them in the middle of a mission.
class Solver final : public btSequentialImpulseConstraintSolver {
 public:
  Solver() {
    m_tmpSolverBodyPool.reserve(512);
    m_tmpSolverContactConstraintPool.reserve(1024);
    m_tmpSolverContactFrictionConstraintPool.reserve(2048);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(256);
    m_orderTmpConstraintPool.reserve(1024);
    m_orderFrictionConstraintPool.reserve(2048);
  }
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(Physics::Impl* impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  Physics::Impl* impl_;
};

}  // namespace detail

using detail::ContactPair;
using detail::DampingFor;
using detail::FromBt;
using detail::InMask;
using detail::kBodyTag;
using detail::kColliderTag;
using detail::kEnterDistance;
using detail::kMaxRayLength;
using detail::kSleepAngular;
using detail::kSleepLinear;
using detail::kSleepSeconds;
using detail::kStayDistance;
using detail::MaxAbs;
using detail::PhysicsBody;
using detail::PhysicsCollider;
using detail::SameTransform;
using detail::ToBt;

struct Physics::Impl {
  using Dispatcher = detail::Dispatcher;
  using DynamicsWorld = detail::DynamicsWorld;
  using PairFilter = detail::PairFilter;

  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config, this};
  btDbvtBroadphase broadphase;
  detail::Solver solver;
  DynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter{this};
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<PhysicsCollider>> colliders;  // registered ones, in no particular order
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  // Unregistered records, freed at the end of the next sync (queues may still point at them).
  std::vector<std::unique_ptr<PhysicsCollider>> retiredColliders;
  std::vector<std::unique_ptr<PhysicsBody>> retiredBodies;
  // Records of components destroyed while registered: their transform may be gone, so they stay
  // on its watcher list, inert, until the physics world goes.
  std::vector<std::unique_ptr<PhysicsCollider>> orphanColliders;
  std::vector<std::unique_ptr<PhysicsBody>> orphanBodies;
  std::vector<std::unique_ptr<PhysicsCollider>> spareColliders;
  std::vector<std::unique_ptr<PhysicsBody>> spareBodies;
  // What the next sync has to look at.
  std::vector<PhysicsCollider*> unresolved;  // which body, part or own object
  std::vector<PhysicsBody*> rebuilds;        // the body's shape
  std::vector<PhysicsCollider*> dirtyColliders;
  std::vector<PhysicsBody*> dirtyBodies;
  std::vector<std::unique_ptr<btCollisionShape>> shapeGraveyard;
  std::vector<std::unique_ptr<btCompoundShape>> compoundGraveyard;
  bool shut = false;
  std::uint64_t nextSerial = 1;
  std::uint64_t stamp = 0;
  std::uint32_t matrix[32];
  Vec3 gravity{0, -9.81f, 0};
  std::uint64_t step = 1;  // the step the next FixedStep makes (changes made now are seen by it)
  // The body whose transform the step's results are being written to: its parts keep their place in
  // it (recomputing that place from the new world poses would only add rounding, every step).
  const PhysicsBody* pulling = nullptr;
  std::vector<ContactPair> pairs, candidates, kept;
  std::vector<detail::FoundPoint> found;
  std::vector<detail::SortKey> order;
  std::vector<ContactPair> merged;
  // Grows whenever pairs enter or leave `pairs`, and every solid pair's colliders then take it; a
  // step's candidates carry the value before, so both the pairs of the step before and those
  // entering count while their callbacks run.
  std::uint64_t pairsMark = 1;
  // The counts of code's writes to the components' settings and velocities when the last step had
  // taken them all in (see physics_setting.h).
  std::uint64_t settingsWritesSeen = ~std::uint64_t(0);
  std::uint64_t velocityWritesSeen = ~std::uint64_t(0);
  // What a collection of only the touched manifolds relies on: no layer or layer filter changed.
  std::uint64_t layerEditsRead = 0;
  bool filtersChanged = true;
  std::vector<std::pair<ContactPair, bool>> events;          // (pair, entered), reused by every step
  std::vector<std::pair<std::size_t, std::size_t>> updates;  // (in pairs, in candidates) that stayed

  Impl();
  ~Impl() { RemoveAll(); }

  void RemoveAll();

  // Records unregistered since the last sync go, except those a transform may still call: they stay,
  // inert, until the physics world goes.
  // The others wait, with their simulation objects and shapes, for the next registration: pooled
  // objects coming back cost no allocation.
  void FreeRetired();

  std::unique_ptr<PhysicsCollider> NewCollider(Collider& component);

  std::unique_ptr<PhysicsBody> NewBody(Rigidbody& component);

  // --- Sleep
  static bool Asleep(const PhysicsBody& b) {
    return b.inWorld && !b.outside && !b.kinematicApplied && b.body->getActivationState() == ISLAND_SLEEPING;
  }
  static void Wake(PhysicsBody& b) {
    b.pulledAsleep = false;
    if (!b.body || !b.inWorld || b.outside || b.kinematicApplied) return;
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
  }
  // The bodies resting against a collider that moves, changes or goes: they may have lost their
  // support, so they wake and find out.
  void WakeTouching(const PhysicsCollider& c);
  // Whether the object cannot have moved since the last step: asleep, or static or kinematic and
  // not placed, resized or created by code since.
  bool Frozen(const btCollisionObject* o) const {
    if (PhysicsCollider* c = ColliderObject(o)) return c->movedStep != step;
    PhysicsBody* b = BodyObject(o);
    if (!b) return false;
    if (b->kinematicApplied) return b->movedStep != step;
    return o->getActivationState() == ISLAND_SLEEPING;
  }

  // --- Change tracking
  void MarkDirty(PhysicsCollider& c) {
    if (c.dirty || !c.component) return;
    c.dirty = true;
    dirtyColliders.push_back(&c);
  }
  void MarkDirty(PhysicsBody& b) {
    if (b.dirty || !b.component) return;
    b.dirty = true;
    dirtyBodies.push_back(&b);
  }
  void MarkUnresolved(PhysicsCollider& c) {
    if (c.unresolved || !c.component) return;
    c.unresolved = true;
    unresolved.push_back(&c);
  }
  void MarkRebuild(PhysicsBody& b) {
    b.needsRebuild = true;
    if (b.rebuildQueued || !b.component) return;
    b.rebuildQueued = true;
    rebuilds.push_back(&b);
  }
  bool HasChanges() const {
    return !unresolved.empty() || !rebuilds.empty() || !dirtyColliders.empty() || !dirtyBodies.empty() ||
           !retiredColliders.empty() || !retiredBodies.empty();
  }

  // Every registered collider on `root` or below: a body appeared or left above them.
  void UnresolveSubtree(const SceneObject& root);

  // --- Identity of simulation objects
  static PhysicsCollider* ColliderObject(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<PhysicsCollider*>(o->getUserPointer()) : nullptr;
  }
  static PhysicsBody* BodyObject(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
  }
  // The collider behind a hit on `o`; `index` is the child index for compound bodies.
  static PhysicsCollider* ColliderAt(const btCollisionObject* o, int index) {
    if (PhysicsCollider* c = ColliderObject(o)) return c->component ? c : nullptr;
    PhysicsBody* b = BodyObject(o);
    if (!b) return nullptr;
    PhysicsCollider* c = nullptr;
    if (index >= 0 && index < static_cast<int>(b->children.size()))
      c = b->children[index];
    else if (b->children.size() == 1)
      c = b->children[0];
    return c && c->component ? c : nullptr;
  }

  bool LayersCollide(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }

  bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const;

  // --- Structure
  PhysicsBody* Resolve(const PhysicsCollider& c) const;

  static Vec3 Dims(const Collider& c, const Vec3& scale);
  // The size fields of the collider's shape, unscaled.
  static Vec3 ShapeFields(const Collider& c, Collider::Shape kind);

  // Rebuilds the collider's shape when its size changed; true when it did.
  bool UpdateShape(PhysicsCollider& c);

  static btTransform ColliderWorld(const Collider& c);

  static btTransform ChildLocal(const PhysicsBody& b, const Collider& c);

  static bool IsIdentity(const btTransform& t) {
    return t.getOrigin() == btVector3(0, 0, 0) && t.getRotation() == btQuaternion::getIdentity();
  }

  // A body with one part uses that part's shape itself (no compound, whose every new overlap builds
  // and frees a collision algorithm): always when kinematic, and for a dynamic body when the part
  // sits at the body's origin (elsewhere the compound keeps it turning about that origin).
  static bool WantsDirect(const PhysicsBody& b) {
    return b.children.size() == 1 && (b.component->isKinematic || IsIdentity(b.children[0]->local));
  }

  void CreateObject(PhysicsCollider& c);

  void RemoveObject(PhysicsCollider& c);

  void ApplyMassAndMode(PhysicsBody& b);

  // A body without parts touches nothing, so the library's world has nothing to do for it but the
  // integration every body gets (and islands, a solver entry and a second prediction on top, for
  // each of the many bullets): a dynamic one is moved here instead, the library's world never
  // holding it. Kinematic bodies and bodies with parts are the library's.
  void Enter(PhysicsBody& b);
  void Leave(PhysicsBody& b);

  // One step of a body without parts, the library's own way for a body that touches nothing: damping,
  // then forces and gravity into the velocity, then the pose moved by the new velocity (the rotation
  // by the exponential map), the same operations in the same order, so results do not change when a
  // body gains or loses its parts.
  // A body that does not turn (most bullets) keeps its rotation as it is and skips the rotation's
  // integration altogether.
  static void IntegrateOutside(PhysicsBody& b, btScalar dt);

  // Teleports the body: no interpolation from where it was.
  static void PlaceBody(PhysicsBody& b, const Vec3& p, const Quat& q) {
    b.lastPos = p;
    b.lastRot = q;
    btTransform w(ToBt(q), ToBt(p));
    if (b.direct) w = w * b.offset;
    b.body->setWorldTransform(w);
    b.body->setInterpolationWorldTransform(w);
  }

  void RebuildBody(PhysicsBody& b);

  template <class List>
  static void RemoveFrom(List& list, PhysicsCollider* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  }

  // Which body the collider moves with, and whether it is a part of that body's shape or has its
  // own simulation object.
  void ResolveCollider(PhysicsCollider& c);

  // A collider's shape and place after its transform, an ancestor's or its shape changed.
  void SyncCollider(PhysicsCollider& c);

  void SyncBody(PhysicsBody& b);

  // Brings the simulation up to date with what changed in the scene since the last sync.
  void SyncChanges();

  // Before a step: also what code may have written to fields directly (trigger flags, shape sizes,
  // body settings), then velocities and forces.
  void SyncForStep(float dt);

  void SyncForQuery() {
    if (HasChanges()) SyncChanges();
  }

  // Bodies without parts moved, then every awake body's pose and velocities written back.
  void Pull(float dt);

  bool InKept(const ContactPair& p) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), p);
    return it != pairs.end() && it->SameKey(p);
  }

  // The pairs touching after a step, into `candidates` in key order. Returns false when it read only
  // the manifolds the step wrote: then only pairs from those can have entered, left or changed.
  bool CollectPairs();
  // The deepest touching point of each pair of parts in the manifold, into `found`.
  void ScanManifold(const btPersistentManifold& m);
  // One candidate per pair found, kept when touching by the enter or stay rule.
  void CandidatesFromFound();
};

}  // namespace engine
