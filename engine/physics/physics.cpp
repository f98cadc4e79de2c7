#include "engine/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/record_pool.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// A new pair counts as touching below this distance; a touching pair stays so below the larger one,
// so resting contacts do not flicker between enter and exit.
constexpr btScalar kEnterDistance = 0.001f;
constexpr btScalar kStayDistance = 0.015f;
constexpr float kMaxRayLength = 1e6f;
// A dynamic body that has moved slower than this for kSleepSeconds goes to sleep (with everything
// it rests against) until something wakes it: the wreck parts of a battle lie still for the rest of
// the mission and cost nothing then.
constexpr btScalar kSleepLinear = 0.1f;    // m/s
constexpr btScalar kSleepAngular = 0.15f;  // rad/s
constexpr btScalar kSleepSeconds = 0.5f;

btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

float MaxAbs(float a, float b) {
  return std::max(std::fabs(a), std::fabs(b));
}

// Our drag: v *= 1 / (1 + drag * dt) per step; the simulation's damping is v *= (1 - d)^dt.
float DampingFor(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  float perStep = 1.0f / (1.0f + drag * dt);
  return math::Clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

bool InMask(std::uint32_t mask, const Collider& c) {
  return (mask >> (c.gameObject().Layer() & 31)) & 1u;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// The simulation allocates small blocks whenever objects enter and leave it (broadphase proxies,
// tree nodes, pair and manifold arrays). Size-class free lists, never given back, serve them after
// the first time, so pooled objects coming and going cost no heap allocation. Process-wide, as the
// library's allocator hook is.
class SimulationMemory {
 public:
  static void Install() {
    static const bool installed = [] {
      btAlignedAllocSetCustom(&Allocate, &Release);
      return true;
    }();
    (void)installed;
  }

 private:
  static constexpr std::size_t kClasses = 9;  // 16 bytes to 4 KiB
  static constexpr std::uint64_t kMagic = 0x6f7574706f73746dull;
  static constexpr std::uint32_t kLarge = 0xFFFFFFFFu;
  struct alignas(16) Header {
    std::uint64_t magic;
    std::uint32_t sizeClass;
    std::uint32_t unused;
  };
  struct FreeBlock {
    FreeBlock* next;
  };

  // Never destroyed: simulation objects owned by statics may be freed during exit.
  static std::mutex& Mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
  }
  static FreeBlock** Lists() {
    static FreeBlock* lists[kClasses] = {};
    return lists;
  }

  static void* Allocate(std::size_t n) {
    std::uint32_t cls = 0;
    while (cls < kClasses && (std::size_t(16) << cls) < n) ++cls;
    if (cls == kClasses) {
      auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + n));
      if (!h) return nullptr;
      *h = {kMagic, kLarge, 0};
      return h + 1;
    }
    std::lock_guard<std::mutex> lock(Mutex());
    FreeBlock*& head = Lists()[cls];
    if (!head) {
      // About 16 KiB at a time, so a new peak of bodies costs one allocation per size, not one each.
      const std::size_t stride = sizeof(Header) + (std::size_t(16) << cls);
      const std::size_t count = std::max<std::size_t>(1, 16384 / stride);
      auto* chunk = static_cast<unsigned char*>(std::malloc(stride * count));
      if (!chunk) return nullptr;
      for (std::size_t i = count; i-- > 0;) {
        auto* h = reinterpret_cast<Header*>(chunk + i * stride);
        *h = {kMagic, cls, 0};
        auto* b = reinterpret_cast<FreeBlock*>(h + 1);
        b->next = head;
        head = b;
      }
    }
    FreeBlock* b = head;
    head = b->next;
    return b;
  }

  static void Release(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->magic != kMagic) {  // not ours (allocated before the hook was set)
      std::free(p);
      return;
    }
    if (h->sizeClass == kLarge) {
      std::free(h);
      return;
    }
    std::lock_guard<std::mutex> lock(Mutex());
    auto* b = static_cast<FreeBlock*>(p);
    b->next = Lists()[h->sizeClass];
    Lists()[h->sizeClass] = b;
  }
};

}  // namespace

namespace detail {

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
  btTransform local = btTransform::getIdentity();  // as a part: its place in the body
  std::unique_ptr<btCollisionObject> object;       // static geometry and triggers have their own
  std::unique_ptr<btCollisionObject> spareObject;  // out of the world, kept for the next one
  Collider::Shape shapeKind = Collider::Shape::Box;
  std::uint64_t stamp = 0;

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
  // Sleep: what the body's object was told when it fell asleep (code changing it wakes the body).
  bool pulledAsleep = false;
  bool wakeRequested = false;
  Vec3 pulledVelocity{0}, pulledAngularVelocity{0};
  std::uint64_t movedStep = 0;                      // the last step code placed or rebuilt it for
  btTransform offset = btTransform::getIdentity();  // of a direct shape from the object
  Vec3 lastPos{0};
  Quat lastRot{1, 0, 0, 0};

  void OnTransformSet() override;
  void OnAncestorSet() override { OnTransformSet(); }
  void OnReparented() override { OnTransformSet(); }
};

}  // namespace detail

using detail::PhysicsBody;
using detail::PhysicsCollider;

struct ContactPair {
  std::uint64_t a = 0, b = 0;  // serials, a < b
  Ref<Collider> ca, cb;
  bool trigger = false;
  btScalar distance = 0;
  Vec3 point{0};
  Vec3 normalA{0};  // toward a
  bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool SameKey(const ContactPair& o) const { return a == o.a && b == o.b; }
};

namespace {

class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, Physics::Impl* impl)
      : btCollisionDispatcher(config), impl_(impl) {
    setNearCallback(&Near);
  }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  // A pair already looked at, neither side of which can have moved since (asleep, or static or
  // kinematic and not placed by code), keeps its contact points as they are: a resting contact
  // stays touching without the narrowphase.
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
  Physics::Impl* impl_;
};

// A body without parts has no shape to touch anything or to be hit by a query, so it keeps no place
// in the broadphase: no bounds to update every step, no leaf for rays and pair searches to walk
// past (the game's bullets are such bodies: many, fast, and each casting a ray every step).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void AddBody(btRigidBody& body, bool withoutParts) {
    addRigidBody(&body);
    if (!withoutParts) return;
    getBroadphase()->destroyProxy(body.getBroadphaseHandle(), getDispatcher());
    body.setBroadphaseHandle(nullptr);
  }
  // Sleeping bodies do not move: the library would still damp and predict each one every step.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }
  // Only awake dynamic bodies move in a step; static geometry, triggers and kinematic bodies have
  // their bounds updated when code moves or resizes them.
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btCollisionObject* o = m_nonStaticRigidBodies[i];
      if (o->getBroadphaseHandle() && o->isActive() && !o->isStaticOrKinematicObject()) updateSingleAabb(o);
    }
  }
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(Physics::Impl* impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  Physics::Impl* impl_;
};

}  // namespace

struct Physics::Impl {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config, this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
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
  std::vector<std::pair<ContactPair, bool>> events;  // (pair, entered), reused by every step

  Impl() {
    for (auto& m : matrix) m = kAllLayers;
    dyn.setGravity(ToBt(gravity));
    gDeactivationTime = kSleepSeconds;
    dyn.getPairCache()->setOverlapFilterCallback(&filter);
    broadphase.m_deferedcollide = true;
    // Room for a busy battle's touching pairs, so steps do not grow them now and then.
    for (auto* list : {&pairs, &candidates, &kept}) list->reserve(256);
    events.reserve(256);
  }
  ~Impl() { RemoveAll(); }

  void RemoveAll() {
    for (auto& b : bodies) {
      Leave(*b);
      if (b->watched) b->watched->RemoveWatcher(b.get());
    }
    for (auto& c : colliders) {
      if (c->object) dyn.removeCollisionObject(c->object.get());
      if (c->watched) c->watched->RemoveWatcher(c.get());
    }
    unresolved.clear();
    rebuilds.clear();
    dirtyColliders.clear();
    dirtyBodies.clear();
    bodies.clear();
    colliders.clear();
    FreeRetired();
    spareBodies.clear();
    spareColliders.clear();
    for (auto& c : orphanColliders) c->impl = nullptr;
    for (auto& b : orphanBodies) b->impl = nullptr;
    shapeGraveyard.clear();
    compoundGraveyard.clear();
  }

  // Records unregistered since the last sync go, except those a transform may still call: they stay,
  // inert, until the physics world goes.
  // The others wait, with their simulation objects and shapes, for the next registration: pooled
  // objects coming back cost no allocation.
  void FreeRetired() {
    for (auto& b : retiredBodies) {
      if (b->compound) compoundGraveyard.push_back(std::move(b->compound));
      if (b->orphan) {
        orphanBodies.push_back(std::move(b));
        continue;
      }
      std::unique_ptr<btRigidBody> body = std::move(b->body);
      PhysicsBody::ColliderList children = std::move(b->children), members = std::move(b->members);
      *b = PhysicsBody();
      b->body = std::move(body);
      children.clear();
      members.clear();
      b->children = std::move(children);
      b->members = std::move(members);
      spareBodies.push_back(std::move(b));
    }
    retiredBodies.clear();
    for (auto& c : retiredColliders) {
      if (c->orphan) {
        if (c->shape) shapeGraveyard.push_back(std::move(c->shape));
        orphanColliders.push_back(std::move(c));
        continue;
      }
      std::unique_ptr<btCollisionShape> shape = std::move(c->shape);
      std::unique_ptr<btCollisionObject> object = std::move(c->spareObject);
      const Collider::Shape kind = c->shapeKind;
      const Vec3 dims = c->dims;
      *c = PhysicsCollider();
      c->shape = std::move(shape);
      c->spareObject = std::move(object);
      c->shapeKind = kind;
      c->dims = dims;
      spareColliders.push_back(std::move(c));
    }
    retiredColliders.clear();
  }

  std::unique_ptr<PhysicsCollider> NewCollider(Collider& component) {
    std::unique_ptr<PhysicsCollider> rec;
    if (spareColliders.empty()) {
      rec = std::make_unique<PhysicsCollider>();
    } else {
      rec = std::move(spareColliders.back());
      spareColliders.pop_back();
      if (rec->shape && rec->shapeKind != component.ShapeKind()) {
        shapeGraveyard.push_back(std::move(rec->shape));
        rec->dims = Vec3(-1);
      }
    }
    rec->impl = this;
    rec->component = &component;
    rec->shapeKind = component.ShapeKind();
    rec->serial = nextSerial++;
    return rec;
  }

  std::unique_ptr<PhysicsBody> NewBody(Rigidbody& component) {
    std::unique_ptr<PhysicsBody> rec;
    if (spareBodies.empty()) {
      rec = std::make_unique<PhysicsBody>();
    } else {
      rec = std::move(spareBodies.back());
      spareBodies.pop_back();
      if (rec->body) {
        rec->body->setLinearVelocity(btVector3(0, 0, 0));
        rec->body->setAngularVelocity(btVector3(0, 0, 0));
        rec->body->clearForces();
      }
    }
    rec->impl = this;
    rec->component = &component;
    return rec;
  }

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
  void WakeTouching(std::uint64_t serial) {
    for (const ContactPair& p : pairs) {
      if (p.trigger || (p.a != serial && p.b != serial)) continue;
      Collider* other = (p.a == serial ? p.cb : p.ca).Get();
      if (other && other->state_ && other->state_->body) Wake(*other->state_->body);
    }
  }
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
  void UnresolveSubtree(const SceneObject& root) {
    for (const auto& comp : root.Components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->state_) MarkUnresolved(*c->state_);
    for (const SceneObject* child : root.Children()) UnresolveSubtree(*child);
  }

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

  bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    PhysicsCollider* c0 = ColliderObject(o0);
    PhysicsCollider* c1 = ColliderObject(o1);
    PhysicsBody* b0 = c0 ? c0->body : BodyObject(o0);
    PhysicsBody* b1 = c1 ? c1->body : BodyObject(o1);
    if ((c0 && !c0->component) || (c1 && !c1->component)) return false;
    if ((!c0 && (!b0 || b0->children.empty())) || (!c1 && (!b1 || b1->children.empty()))) return false;
    if (b0 && b0 == b1) return false;
    bool dynamic0 = !c0 && !b0->kinematicApplied;
    bool dynamic1 = !c1 && !b1->kinematicApplied;
    if (!dynamic0 && !dynamic1) {
      bool trigger = (c0 && c0->triggerApplied) || (c1 && c1->triggerApplied);
      if (!trigger || (!b0 && !b1)) return false;
    }
    const SceneObject& l0 = c0 ? c0->component->gameObject() : b0->component->gameObject();
    const SceneObject& l1 = c1 ? c1->component->gameObject() : b1->component->gameObject();
    return LayersCollide(l0.Layer(), l1.Layer());
  }

  // --- Structure
  PhysicsBody* Resolve(const PhysicsCollider& c) const {
    for (const SceneObject* o = &c.component->gameObject(); o; o = o->Parent()) {
      Rigidbody* rb = o->GetComponent<Rigidbody>();
      if (rb && rb->state_ && rb->state_->component) return rb->state_;
    }
    return nullptr;
  }

  static Vec3 Dims(const Collider& c) {
    Vec3 s = c.transform().LossyScale();
    switch (c.ShapeKind()) {
      case Collider::Shape::Box: {
        const auto& box = static_cast<const BoxCollider&>(c);
        Vec3 h = glm::abs(box.size * s) * 0.5f;
        return glm::max(h, Vec3(1e-4f));
      }
      case Collider::Shape::Sphere: {
        float r = static_cast<const SphereCollider&>(c).radius * std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
        return Vec3(std::max(r, 1e-4f), 0, 0);
      }
      case Collider::Shape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        float r = std::max(cap.radius * MaxAbs(s.x, s.z), 1e-4f);
        float h = std::max(cap.height * std::fabs(s.y), 2 * r);
        return Vec3(r, h, 0);
      }
    }
    return Vec3(1e-4f);
  }

  // Rebuilds the collider's shape when its size changed; true when it did.
  bool UpdateShape(PhysicsCollider& c) {
    Vec3 dims = Dims(*c.component);
    if (c.shape && dims == c.dims) return false;
    std::unique_ptr<btCollisionShape> shape;
    switch (c.component->ShapeKind()) {
      case Collider::Shape::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(dims));
        float m = std::min(0.04f, 0.2f * std::min(dims.x, std::min(dims.y, dims.z)));
        box->setMargin(m);
        shape = std::move(box);
        break;
      }
      case Collider::Shape::Sphere:
        shape = std::make_unique<btSphereShape>(dims.x);
        break;
      case Collider::Shape::Capsule:
        shape = std::make_unique<btCapsuleShape>(dims.x, dims.y - 2 * dims.x);
        break;
    }
    bool had = c.shape != nullptr;
    if (had) shapeGraveyard.push_back(std::move(c.shape));
    c.shape = std::move(shape);
    c.dims = dims;
    if (had) {
      c.movedStep = step;
      WakeTouching(c.serial);
      if (c.asChild && c.body) MarkRebuild(*c.body);
      if (c.object) {
        c.object->setCollisionShape(c.shape.get());
        dyn.getPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(), &dispatcher);
        dyn.updateSingleAabb(c.object.get());
      }
    }
    return true;
  }

  static btTransform ColliderWorld(const Collider& c) {
    const Transform& t = c.transform();
    Quat q = t.Rotation();
    Vec3 p = t.Position() + q * (c.center * t.LossyScale());
    return btTransform(ToBt(q), ToBt(p));
  }

  static btTransform ChildLocal(const PhysicsBody& b, const Collider& c) {
    const Transform& bt = b.component->transform();
    const Transform& ct = c.transform();
    Vec3 off = c.center * ct.LossyScale();
    if (&bt == &ct) return btTransform(btQuaternion::getIdentity(), ToBt(off));
    Quat bq = bt.Rotation(), cq = ct.Rotation();
    Quat inv = glm::inverse(bq);
    Vec3 cp = ct.Position() + cq * off;
    return btTransform(ToBt(glm::normalize(inv * cq)), ToBt(inv * (cp - bt.Position())));
  }

  static bool IsIdentity(const btTransform& t) {
    return t.getOrigin() == btVector3(0, 0, 0) && t.getRotation() == btQuaternion::getIdentity();
  }

  // A body with one part uses that part's shape itself (no compound, whose every new overlap builds
  // and frees a collision algorithm): always when kinematic, and for a dynamic body when the part
  // sits at the body's origin (elsewhere the compound keeps it turning about that origin).
  static bool WantsDirect(const PhysicsBody& b) {
    return b.children.size() == 1 && (b.component->isKinematic || IsIdentity(b.children[0]->local));
  }

  void CreateObject(PhysicsCollider& c) {
    std::unique_ptr<btCollisionObject> o = std::move(c.spareObject);
    if (!o) o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape.get());
    int flags = 0;
    if (c.triggerApplied) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setActivationState(DISABLE_DEACTIVATION);
    o->setUserPointer(&c);
    o->setUserIndex(kColliderTag);
    o->setWorldTransform(ColliderWorld(*c.component));
    c.movedStep = step;
    dyn.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.object = std::move(o);
  }

  void RemoveObject(PhysicsCollider& c) {
    if (!c.object) return;
    WakeTouching(c.serial);
    dyn.removeCollisionObject(c.object.get());
    c.spareObject = std::move(c.object);
  }

  void ApplyMassAndMode(PhysicsBody& b) {
    Rigidbody& rb = *b.component;
    bool kin = rb.isKinematic;
    btScalar m = kin ? 0 : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kin) {
      if (b.children.empty()) {
        inertia = btVector3(1, 1, 1) * (0.1f * m);
      } else if (b.compound) {
        b.compound->calculateLocalInertia(m, inertia);
      } else {
        // What a compound of this one part gives: a box the size of the part's bounds.
        btVector3 lo, hi;
        b.children[0]->shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 l = hi - lo;
        inertia = btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                            l.x() * l.x() + l.y() * l.y()) *
                  (m / btScalar(12));
      }
    }
    btRigidBody& body = *b.body;
    body.setMassProps(m, inertia);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
    b.kinematicApplied = kin;
    b.massApplied = rb.mass;
  }

  // A body without parts touches nothing, so the library's world has nothing to do for it but the
  // integration every body gets (and islands, a solver entry and a second prediction on top, for
  // each of the many bullets): a dynamic one is moved here instead, the library's world never
  // holding it. Kinematic bodies and bodies with parts are the library's.
  void Enter(PhysicsBody& b) {
    b.outside = b.children.empty() && !b.kinematicApplied;
    if (!b.outside) dyn.AddBody(*b.body, b.children.empty());
    b.inWorld = true;
  }
  void Leave(PhysicsBody& b) {
    if (b.inWorld && !b.outside) dyn.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.outside = false;
  }

  // One step of a body without parts, the library's own way for a body that touches nothing: damping,
  // then forces and gravity into the velocity, then the pose moved by the new velocity (the rotation
  // by the exponential map), the same operations in the same order, so results do not change when a
  // body gains or loses its parts.
  // A body that does not turn (most bullets) keeps its rotation as it is and skips the rotation's
  // integration altogether.
  static void IntegrateOutside(PhysicsBody& b, btScalar dt) {
    btRigidBody& body = *b.body;
    body.applyGravity();
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    v *= b.linearKeep;
    w *= b.angularKeep;
    v = v + body.getTotalForce() * body.getInvMass() * dt;
    body.setLinearVelocity(v);
    const btVector3 zero(0, 0, 0);
    b.turned = !(w == zero && body.getTotalTorque() == zero);
    if (!b.turned) {
      body.setAngularVelocity(zero);
      btTransform& pose = body.getWorldTransform();
      pose.setOrigin(pose.getOrigin() + v * dt);
      body.setInterpolationWorldTransform(pose);
    } else {
      body.setAngularVelocity(w + body.getTotalTorque() * body.getInvInertiaTensorWorld() * dt);
      btTransform next;
      body.predictIntegratedTransform(dt, next);
      body.proceedToTransform(next);
    }
    body.clearForces();
  }

  // Teleports the body: no interpolation from where it was.
  static void PlaceBody(PhysicsBody& b, const Vec3& p, const Quat& q) {
    b.lastPos = p;
    b.lastRot = q;
    btTransform w(ToBt(q), ToBt(p));
    if (b.direct) w = w * b.offset;
    b.body->setWorldTransform(w);
    b.body->setInterpolationWorldTransform(w);
  }

  void RebuildBody(PhysicsBody& b) {
    Leave(b);
    for (std::size_t i = 0; i < b.children.size(); ++i) b.children[i]->childIndex = static_cast<int>(i);
    if (b.compound) compoundGraveyard.push_back(std::move(b.compound));
    b.direct = WantsDirect(b);
    btCollisionShape* shape = &emptyShape;
    b.offset = btTransform::getIdentity();
    if (b.direct) {
      shape = b.children[0]->shape.get();
      b.offset = b.children[0]->local;
    } else if (!b.children.empty()) {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
      for (PhysicsCollider* c : b.children) b.compound->addChildShape(c->local, c->shape.get());
      shape = b.compound.get();
    }
    if (!b.body) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
      info.m_friction = 0.6f;
      b.body = std::make_unique<btRigidBody>(info);
      b.body->setUserPointer(&b);
      b.body->setUserIndex(kBodyTag);
      b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    } else {
      b.body->setCollisionShape(shape);
    }
    ApplyMassAndMode(b);
    const Transform& t = b.component->transform();
    PlaceBody(b, t.Position(), t.Rotation());
    Enter(b);
    Wake(b);
    b.movedStep = step;
    b.needsRebuild = false;
  }

  template <class List>
  static void RemoveFrom(List& list, PhysicsCollider* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  }

  // Which body the collider moves with, and whether it is a part of that body's shape or has its
  // own simulation object.
  void ResolveCollider(PhysicsCollider& c) {
    c.unresolved = false;
    if (!c.component) return;
    PhysicsBody* b = Resolve(c);
    bool trigger = c.component->isTrigger;
    bool child = b && !trigger;
    if (c.body == b && c.asChild == child && c.triggerApplied == trigger && (child || c.object)) return;
    if (c.body) {
      if (c.asChild) {
        RemoveFrom(c.body->children, &c);
        MarkRebuild(*c.body);
      }
      RemoveFrom(c.body->members, &c);
    }
    RemoveObject(c);
    c.body = b;
    c.asChild = child;
    c.triggerApplied = trigger;
    UpdateShape(c);
    if (b) b->members.push_back(&c);
    if (child) {
      c.local = ChildLocal(*b, *c.component);
      b->children.push_back(&c);
      MarkRebuild(*b);
    } else {
      CreateObject(c);
    }
  }

  // A collider's shape and place after its transform, an ancestor's or its shape changed.
  void SyncCollider(PhysicsCollider& c) {
    c.dirty = false;
    if (!c.component || c.unresolved) return;
    UpdateShape(c);
    if (c.asChild) {
      PhysicsBody& b = *c.body;
      btTransform local = ChildLocal(b, *c.component);
      if (SameTransform(local, c.local)) return;
      c.local = local;
      WakeTouching(c.serial);
      if (b.needsRebuild) return;  // the rebuild places it
      Wake(b);
      b.movedStep = step;
      if (b.direct || WantsDirect(b)) {
        if (!b.direct || !WantsDirect(b)) {
          MarkRebuild(b);
          return;
        }
        b.offset = local;
        PlaceBody(b, b.lastPos, b.lastRot);
      } else {
        b.compound->updateChildTransform(c.childIndex, local, false);
        b.compound->recalculateLocalAabb();
      }
      if (b.inWorld) dyn.updateSingleAabb(b.body.get());
      return;
    }
    if (!c.object) return;
    btTransform w = ColliderWorld(*c.component);
    if (!SameTransform(w, c.object->getWorldTransform())) {
      c.object->setWorldTransform(w);
      dyn.updateSingleAabb(c.object.get());
      c.movedStep = step;
      if (!c.body && !c.triggerApplied) WakeTouching(c.serial);
    }
  }

  void SyncBody(PhysicsBody& b) {
    b.dirty = false;
    if (!b.component || b.needsRebuild) return;
    const Transform& t = b.component->transform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    if (p == b.lastPos && q == b.lastRot) return;
    PlaceBody(b, p, q);
    b.movedStep = step;
    if (!b.kinematicApplied) {
      // Teleported: it wakes, and so does what rested on it. (A moving kinematic body wakes what
      // it touches in the step itself.)
      Wake(b);
      for (PhysicsCollider* c : b.children) WakeTouching(c->serial);
    }
    // Queries never hit a body without parts; the step brings its bounds up to date.
    if (b.inWorld && !b.children.empty()) dyn.updateSingleAabb(b.body.get());
  }

  // Brings the simulation up to date with what changed in the scene since the last sync.
  void SyncChanges() {
    // Parts of unregistered colliders leave their body's shape.
    for (auto& c : retiredColliders) {
      if (!c->body) continue;
      if (c->asChild) {
        RemoveFrom(c->body->children, c.get());
        MarkRebuild(*c->body);
      }
      RemoveFrom(c->body->members, c.get());
    }
    // Colliders of unregistered bodies move to the next body up, or become static.
    for (auto& b : retiredBodies)
      for (PhysicsCollider* c : b->members) MarkUnresolved(*c);
    for (std::size_t i = 0; i < unresolved.size(); ++i) ResolveCollider(*unresolved[i]);
    unresolved.clear();
    for (PhysicsBody* b : rebuilds) {
      b->rebuildQueued = false;
      if (b->component && b->needsRebuild) RebuildBody(*b);
    }
    rebuilds.clear();
    for (PhysicsBody* b : dirtyBodies) SyncBody(*b);
    dirtyBodies.clear();
    for (std::size_t i = 0; i < dirtyColliders.size(); ++i) SyncCollider(*dirtyColliders[i]);
    dirtyColliders.clear();
    // A part that moved off or back onto its body's origin changes how the body is built.
    for (PhysicsBody* b : rebuilds) {
      b->rebuildQueued = false;
      if (b->component && b->needsRebuild) RebuildBody(*b);
    }
    rebuilds.clear();
    FreeRetired();
    shapeGraveyard.clear();
    compoundGraveyard.clear();
  }

  // Before a step: also what code may have written to fields directly (trigger flags, shape sizes,
  // body settings), then velocities and forces.
  void SyncForStep(float dt) {
    for (auto& c : colliders) {
      if (c->component->isTrigger != c->triggerApplied) MarkUnresolved(*c);
      if (!c->unresolved && Dims(*c->component) != c->dims) MarkDirty(*c);
    }
    for (auto& bp : bodies) {
      PhysicsBody& b = *bp;
      Rigidbody& rb = *b.component;
      if (rb.isKinematic == b.kinematicApplied) continue;
      if (rb.isKinematic) {
        rb.velocity = Vec3(0);
        rb.angularVelocity = Vec3(0);
      }
      if (b.children.size() == 1 && !b.needsRebuild && b.direct != WantsDirect(b)) MarkRebuild(b);
    }
    if (HasChanges()) SyncChanges();

    for (auto& bp : bodies) {
      PhysicsBody& b = *bp;
      Rigidbody& rb = *b.component;
      btRigidBody& body = *b.body;
      if (Asleep(b)) {
        // Left alone, a sleeper needs nothing; anything code did to it since wakes it.
        const bool poked = b.wakeRequested || rb.isKinematic || rb.mass != b.massApplied ||
                           rb.useGravity != b.gravityApplied || rb.drag != b.dragApplied ||
                           rb.angularDrag != b.angularDragApplied || rb.velocity != b.pulledVelocity ||
                           rb.angularVelocity != b.pulledAngularVelocity || rb.pendingForce_ != Vec3(0) ||
                           rb.pendingTorque_ != Vec3(0) || rb.pendingTorqueImpulse_ != Vec3(0) ||
                           rb.pendingAngularAcceleration_ != Vec3(0);
        if (!poked) continue;
        Wake(b);
      }
      b.wakeRequested = false;
      if (rb.isKinematic != b.kinematicApplied || rb.mass != b.massApplied) {
        if (rb.isKinematic && !b.kinematicApplied) {
          rb.velocity = Vec3(0);
          rb.angularVelocity = Vec3(0);
        }
        Leave(b);
        ApplyMassAndMode(b);
        Enter(b);
        Wake(b);
        b.movedStep = step;
      }
      if (b.kinematicApplied) {
        // Awake only in a step it was moved in: then it wakes the sleepers it touches.
        body.forceActivationState(b.movedStep == step ? ACTIVE_TAG : ISLAND_SLEEPING);
        body.setDeactivationTime(0);
      }
      if (rb.drag != b.dragApplied || rb.angularDrag != b.angularDragApplied || dt != b.dtApplied) {
        body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
        // As the library damps, once per setting rather than every step.
        b.linearKeep = btPow(btScalar(1) - body.getLinearDamping(), dt);
        b.angularKeep = btPow(btScalar(1) - body.getAngularDamping(), dt);
        b.dragApplied = rb.drag;
        b.angularDragApplied = rb.angularDrag;
        b.dtApplied = dt;
      }
      b.gravityApplied = rb.useGravity;
      body.setGravity(rb.useGravity && !rb.isKinematic ? ToBt(gravity) : btVector3(0, 0, 0));
      if (!rb.isKinematic) {
        rb.angularVelocity += rb.pendingAngularAcceleration_ * dt;
        body.setLinearVelocity(ToBt(rb.velocity));
        body.setAngularVelocity(ToBt(rb.angularVelocity));
        if (rb.pendingForce_ != Vec3(0)) body.applyCentralForce(ToBt(rb.pendingForce_));
        if (rb.pendingTorque_ != Vec3(0)) body.applyTorque(ToBt(rb.pendingTorque_));
        if (rb.pendingTorqueImpulse_ != Vec3(0)) body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
      }
      rb.pendingForce_ = rb.pendingTorque_ = rb.pendingTorqueImpulse_ = rb.pendingAngularAcceleration_ =
          Vec3(0);
    }
  }

  void SyncForQuery() {
    if (HasChanges()) SyncChanges();
  }

  void Pull() {
    for (auto& bp : bodies) {
      PhysicsBody& b = *bp;
      if (b.kinematicApplied) continue;
      if (Asleep(b)) {
        if (b.pulledAsleep) continue;  // its rest was written back when it fell asleep
        b.pulledAsleep = true;
      }
      Rigidbody& rb = *b.component;
      btTransform w = b.body->getWorldTransform();
      if (b.direct) w = w * b.offset.inverse();
      Transform& t = rb.transform();
      pulling = &b;
      if (b.outside && !b.turned) {
        t.SetPosition(FromBt(w.getOrigin()));
      } else {
        t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
        b.lastRot = t.Rotation();
      }
      pulling = nullptr;
      b.lastPos = t.Position();
      rb.velocity = b.pulledVelocity = FromBt(b.body->getLinearVelocity());
      rb.angularVelocity = b.pulledAngularVelocity = FromBt(b.body->getAngularVelocity());
    }
  }

  bool InKept(const ContactPair& p) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), p);
    return it != pairs.end() && it->SameKey(p);
  }

  void CollectPairs() {
    candidates.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      // The deepest touching point of each pair of parts in the manifold, before any lookup.
      const btManifoldPoint* deepest[MANIFOLD_CACHE_SIZE];
      int found = 0;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() >= kStayDistance) continue;
        int k = 0;
        while (k < found && (deepest[k]->m_index0 != pt.m_index0 || deepest[k]->m_index1 != pt.m_index1)) ++k;
        if (k == found)
          deepest[found++] = &pt;
        else if (pt.getDistance() < deepest[k]->getDistance())
          deepest[k] = &pt;
      }
      for (int k = 0; k < found; ++k) {
        const btManifoldPoint& pt = *deepest[k];
        PhysicsCollider* c0 = ColliderAt(m->getBody0(), pt.m_index0);
        PhysicsCollider* c1 = ColliderAt(m->getBody1(), pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        if (!LayersCollide(c0->component->gameObject().Layer(), c1->component->gameObject().Layer()))
          continue;
        ContactPair p;
        bool swap = c1->serial < c0->serial;
        PhysicsCollider* a = swap ? c1 : c0;
        PhysicsCollider* b = swap ? c0 : c1;
        p.a = a->serial;
        p.b = b->serial;
        p.ca = a->component;
        p.cb = b->component;
        p.trigger = a->triggerApplied || b->triggerApplied;
        p.distance = pt.getDistance();
        p.point = FromBt(pt.getPositionWorldOnB());
        Vec3 n0 = FromBt(pt.m_normalWorldOnB);  // toward body 0
        p.normalA = swap ? -n0 : n0;
        candidates.push_back(p);
      }
    }
    std::sort(candidates.begin(), candidates.end(), [](const ContactPair& x, const ContactPair& y) {
      if (!x.SameKey(y)) return x < y;
      return x.distance < y.distance;
    });
    // One entry per pair (the deepest point), kept when touching by the enter or stay rule.
    auto last = std::unique(candidates.begin(), candidates.end(),
                            [](const ContactPair& x, const ContactPair& y) { return x.SameKey(y); });
    candidates.erase(last, candidates.end());
    std::erase_if(candidates,
                  [&](const ContactPair& p) { return p.distance >= kEnterDistance && !InKept(p); });
  }
};

namespace detail {
void PhysicsCollider::OnTransformSet() {
  if (impl && !(impl->pulling && asChild)) impl->MarkDirty(*this);
}
void PhysicsCollider::OnAncestorSet() {
  if (impl && !(impl->pulling && asChild)) impl->MarkDirty(*this);
}
void PhysicsCollider::OnReparented() {
  if (!impl) return;
  impl->MarkUnresolved(*this);
  impl->MarkDirty(*this);
}
void PhysicsBody::OnTransformSet() {
  if (impl && impl->pulling != this) impl->MarkDirty(*this);
}
}  // namespace detail

namespace {
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return impl_->PairAllowed(a, b);
}
void Dispatcher::Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  const Physics::Impl& im = *static_cast<Dispatcher&>(d).impl_;
  if (pair.m_algorithm && im.Frozen(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
      im.Frozen(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
    return;
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return impl_->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                            static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// A query's broadphase test: a live collider on a layer in the mask, or a body with parts (each
// part's layer is checked on the hit itself).
bool QueryMayHit(std::uint32_t mask, btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (PhysicsCollider* c = Physics::Impl::ColliderObject(o))
    return c->component && InMask(mask, *c->component);
  PhysicsBody* b = Physics::Impl::BodyObject(o);
  return b && b->component && !b->children.empty();
}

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

// Nearest hit, filtered per collider (a compound body's parts can sit on different layers).
struct RayCallback final : btCollisionWorld::RayResultCallback {
  explicit RayCallback(std::uint32_t mask) : mask(mask) {}
  std::uint32_t mask;
  PhysicsCollider* best = nullptr;
  btVector3 normal;

  void Offer(PhysicsCollider* c, const btCollisionObject* o, btScalar fraction, const btVector3& n) {
    if (!c || !InMask(mask, *c->component)) return;
    if (fraction <= 0) return;  // the origin is inside this collider
    if (fraction >= m_closestHitFraction && best) return;
    m_closestHitFraction = fraction;
    m_collisionObject = o;
    best = c;
    normal = n;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMayHit(mask, proxy); }
  // Shapes the exact tests do not cover go through the library's own test.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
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
  RayWalk(RayCallback& cb, const btVector3& from, const btVector3& to)
      : cb_(cb),
        from_(from),
        to_(to),
        fromT_(btQuaternion::getIdentity(), from),
        toT_(btQuaternion::getIdentity(), to) {
    // As the library sets up its own walk.
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (cb_.m_closestHitFraction == btScalar(0)) return false;
    if (!cb_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape& shape = *o->getCollisionShape();
    if (!RayTested(shape)) {
      btCollisionWorld::rayTestSingle(fromT_, toT_, o, &shape, o->getWorldTransform(), cb_);
    } else if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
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
  btTransform fromT_, toT_;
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
    if (cp.getDistance() > 0) return 0;
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    PhysicsCollider* c = Physics::Impl::ColliderAt(other, probeFirst ? index1 : index0);
    if (!c || c->stamp == stamp) return 0;
    if (!InMask(mask, *c->component)) return 0;
    c->stamp = stamp;
    out.push_back(c->component);
    return 0;
  }
};

}  // namespace

// ---------------------------------------------------------------- Physics

namespace {
// Game code's queries name no world (every bullet casts a ray each step): the current world's
// physics is looked up once, until that world changes or any physics world goes.
struct CurrentPhysics {
  const World* world = nullptr;
  Physics* physics = nullptr;
  std::uint64_t generation = 0;
};
thread_local CurrentPhysics currentPhysics;
std::atomic<std::uint64_t> physicsGeneration{1};
}  // namespace

Physics::Physics(World& world)
    : world_(world), impl_((SimulationMemory::Install(), std::make_unique<Impl>())) {}
Physics::~Physics() {
  physicsGeneration.fetch_add(1, std::memory_order_acq_rel);
  Shutdown();
}

Physics& Physics::Get() {
  World& w = World::Current();
  CurrentPhysics& c = currentPhysics;
  const std::uint64_t g = physicsGeneration.load(std::memory_order_acquire);
  if (c.world != &w || c.generation != g) c = {&w, &w.GetSystem<Physics>(), g};
  return *c.physics;
}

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
  list.clear();
  tSpareOverlapLists.push_back(std::move(list));
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Get().SetLayerCollision(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return !Get().LayersCollide(a, b);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Layer collision " + std::to_string(a) + "/" + std::to_string(b) +
               " is outside 0-31; ignored.");
    return;
  }
  auto set = [&](int x, int y) {
    if (collide)
      impl_->matrix[x] |= 1u << y;
    else
      impl_->matrix[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Pairs already found by the broadphase are re-filtered at the next step by the dispatcher.
}
bool Physics::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->LayersCollide(a, b);
}
void Physics::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  impl_->dyn.setGravity(ToBt(g));
  for (auto& b : impl_->bodies) Impl::Wake(*b);
}
Vec3 Physics::Gravity() const {
  return impl_->gravity;
}

std::size_t Physics::BodyCount() const {
  return impl_->bodies.size();
}
std::size_t Physics::ColliderCount() const {
  return impl_->colliders.size();
}

bool Physics::CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit) {
  Vec3 d = math::Normalized(direction);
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
  hit.distance = f * len;
  hit.normal = math::Normalized(FromBt(cb.normal));
  hit.collider = cb.best->component;
  hit.rigidbody = cb.best->body ? cb.best->body->component : nullptr;
  return true;
}

void Physics::Overlap(const Vec3& center, float radius, std::uint32_t layerMask,
                      std::vector<Collider*>& out) {
  out.clear();
  if (!(radius >= 0) || impl_->shut) return;
  impl_->SyncForQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(layerMask, ++impl_->stamp, &probe, out);
  impl_->dyn.contactTest(&probe, cb);
}

void* Physics::RawWorldForBenchmark() {
  impl_->SyncForQuery();
  return &impl_->dyn;
}

void Physics::FixedStep(float dt) {
  Impl& im = *impl_;
  if (im.shut) return;
  // An empty world (menus, the map) has nothing to step.
  if (im.colliders.empty() && im.bodies.empty() && im.pairs.empty() && !im.HasChanges()) return;
  im.SyncForStep(dt);
  im.dyn.stepSimulation(dt, 0, dt);
  for (auto& b : im.bodies)
    if (b->outside) Impl::IntegrateOutside(*b, dt);
  im.Pull();
  im.CollectPairs();
  ++im.step;

  // Compare with the pairs touching after the previous step: both lists are sorted by key.
  std::vector<ContactPair>& now = im.candidates;
  auto& events = im.events;
  events.clear();
  im.kept.clear();
  std::size_t i = 0, j = 0;
  while (i < im.pairs.size() || j < now.size()) {
    if (j == now.size() || (i < im.pairs.size() && im.pairs[i] < now[j])) {
      events.emplace_back(im.pairs[i++], false);
    } else if (i == im.pairs.size() || now[j] < im.pairs[i]) {
      events.emplace_back(now[j++], true);
    } else {
      im.kept.push_back(now[j]);
      ++i;
      ++j;
    }
  }
  auto live = [](Collider* c) { return c && c->state_ && c->state_->component; };
  auto deliverSide = [&](Collider& self, Collider& other, const ContactPair& p, bool selfIsA, bool enter) {
    if (!live(&self)) return;
    SceneObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->gameObject() != targets[0])
      targets[1] = &rb->gameObject();
    Contact contact;
    contact.thisCollider = &self;
    contact.collider = &other;
    contact.rigidbody = other.AttachedRigidbody();
    contact.point = p.point;
    contact.normal = selfIsA ? p.normalA : -p.normalA;
    for (SceneObject* target : targets) {
      if (!target) continue;
      Ref<SceneObject> targetRef(target);
      for (std::size_t k = 0; k < target->Components().size(); ++k) {
        if (!targetRef || !target->ActiveInHierarchy()) break;
        Component* c = target->Components()[k].get();
        if (!c->IsActiveAndEnabled()) continue;
        const char* what = p.trigger ? (enter ? "a trigger enter" : "a trigger exit")
                                     : (enter ? "a contact enter" : "a contact exit");
        world_.Guard(c, what, [&] {
          if (p.trigger) {
            if (enter)
              c->OnTriggerEnter(other);
            else
              c->OnTriggerExit(other);
          } else {
            if (enter)
              c->OnContactEnter(contact);
            else
              c->OnContactExit(contact);
          }
        });
      }
    }
  };
  for (auto& [p, entered] : events) {
    Collider* a = p.ca.Get();
    Collider* b = p.cb.Get();
    if (!a || !b) continue;
    if (entered) {
      if (!live(a) || !live(b)) continue;  // one side went away earlier in this dispatch
      im.kept.push_back(p);
    }
    deliverSide(*a, *b, p, true, entered);
    deliverSide(*b, *a, p, false, entered);
  }
  std::sort(im.kept.begin(), im.kept.end());
  im.pairs.swap(im.kept);
}

void Physics::Shutdown() {
  if (!impl_ || impl_->shut) return;
  impl_->shut = true;
  for (auto& c : impl_->colliders) {
    c->component->state_ = nullptr;
    c->component->physics_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->component->state_ = nullptr;
    b->component->physics_ = nullptr;
  }
  impl_->RemoveAll();
  impl_->pairs.clear();
}

void Physics::Register(Collider& c) {
  if (impl_->shut || c.state_) return;
  std::unique_ptr<PhysicsCollider> rec = impl_->NewCollider(c);
  rec->watched = &c.transform();
  rec->watched->AddWatcher(rec.get());
  rec->slot = impl_->colliders.size();
  c.state_ = rec.get();
  c.physics_ = this;
  impl_->MarkUnresolved(*rec);
  impl_->colliders.push_back(std::move(rec));
}

namespace {
// Takes the record out of its registration list (swapping the last one into its slot).
template <class R>
std::unique_ptr<R> TakeRecord(std::vector<std::unique_ptr<R>>& list, R* rec) {
  std::size_t slot = rec->slot;
  std::unique_ptr<R> out = std::move(list[slot]);
  if (slot + 1 != list.size()) {
    list[slot] = std::move(list.back());
    list[slot]->slot = slot;
  }
  list.pop_back();
  return out;
}
}  // namespace

void Physics::Unregister(Collider& c, bool transformAlive) {
  PhysicsCollider* rec = c.state_;
  if (!rec) return;
  // What rested on it wakes (removing its own object does that too).
  if (!rec->object) impl_->WakeTouching(rec->serial);
  impl_->RemoveObject(*rec);  // gone from queries at once
  rec->component = nullptr;
  c.state_ = nullptr;
  if (transformAlive) {
    rec->watched->RemoveWatcher(rec);
    rec->watched = nullptr;
  }
  rec->orphan = !transformAlive;
  impl_->retiredColliders.push_back(TakeRecord(impl_->colliders, rec));
}

void Physics::Register(Rigidbody& b) {
  if (impl_->shut || b.state_) return;
  std::unique_ptr<PhysicsBody> rec = impl_->NewBody(b);
  rec->watched = &b.transform();
  rec->watched->AddWatcher(rec.get());
  rec->slot = impl_->bodies.size();
  b.state_ = rec.get();
  b.physics_ = this;
  impl_->MarkRebuild(*rec);
  impl_->bodies.push_back(std::move(rec));
  // Colliders on this object and below may now move with it.
  impl_->UnresolveSubtree(b.gameObject());
}

void Physics::Unregister(Rigidbody& b, bool transformAlive) {
  PhysicsBody* rec = b.state_;
  if (!rec) return;
  for (PhysicsCollider* c : rec->children) impl_->WakeTouching(c->serial);
  impl_->Leave(*rec);
  rec->component = nullptr;
  b.state_ = nullptr;
  if (transformAlive) {
    rec->watched->RemoveWatcher(rec);
    rec->watched = nullptr;
  }
  rec->orphan = !transformAlive;
  impl_->retiredBodies.push_back(TakeRecord(impl_->bodies, rec));
}

Transform* RaycastHit::transform() const {
  if (rigidbody) return &rigidbody->transform();
  return collider ? &collider->transform() : nullptr;
}

// ---------------------------------------------------------------- components

Collider::~Collider() {
  // Disabled first, except when the object itself is being freed (its transform may be gone).
  if (state_ && physics_) physics_->Unregister(*this, false);
}
void Collider::OnEnable() {
  world().GetSystem<Physics>().Register(*this);
}
void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this, true);
}
void Collider::ShapeChanged() {
  if (state_ && state_->impl) state_->impl->MarkDirty(*state_);
}
Rigidbody* Collider::AttachedRigidbody() const {
  for (const SceneObject* o = &gameObject(); o; o = o->Parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->Enabled()) return rb;
  return nullptr;
}

Rigidbody::~Rigidbody() {
  if (state_ && physics_) physics_->Unregister(*this, false);
}
void Rigidbody::OnEnable() {
  world().GetSystem<Physics>().Register(*this);
}
void Rigidbody::OnDisable() {
  ClearMotion();
  if (physics_) physics_->Unregister(*this, true);
}
void Rigidbody::ClearMotion() {
  velocity = angularVelocity = Vec3(0);
  pendingForce_ = pendingTorque_ = pendingTorqueImpulse_ = pendingAngularAcceleration_ = Vec3(0);
}
Vec3 Rigidbody::Position() const {
  return transform().Position();
}
bool Rigidbody::IsSleeping() const {
  return state_ && state_->component && Physics::Impl::Asleep(*state_);
}
void Rigidbody::WakeUp() {
  if (state_) state_->wakeRequested = true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * m;
      break;
    case ForceMode::Impulse:
      velocity += force / m;
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ += torque;
      break;
    case ForceMode::Acceleration:
      pendingAngularAcceleration_ += torque;
      break;
    case ForceMode::Impulse:
      pendingTorqueImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      angularVelocity += torque;
      break;
  }
}

OUTPOST_REGISTER_COMPONENT(BoxCollider);
OUTPOST_REGISTER_COMPONENT(SphereCollider);
OUTPOST_REGISTER_COMPONENT(CapsuleCollider);
OUTPOST_REGISTER_COMPONENT(Rigidbody);

}  // namespace engine
