/*
 * Gives each registered collider and rigidbody component a record, and recycles the records of
 * those that leave. Register links the component and the record both ways, watches the transform
 * and queues work for the next SyncChanges. Unregister cuts those links at once but only moves the
 * record to a retired list, because bodies and work queues still hold raw pointers to it.
 * FreeRetired, called once those pointers are gone, turns retired records into spares, or sets
 * them aside as orphans when their transform went first.
 */
#include "engine/physics/physics_impl.h"

namespace engine {

Physics::Impl::Impl() {
  for (auto& m : matrix) m = kAllLayers;
  dyn.setGravity(ToBt(gravity));
  gDeactivationTime = kSleepSeconds;
  dyn.getPairCache()->setOverlapFilterCallback(&filter);
  // Overlaps are then searched in one pass per step instead of on each insertion or move of a
  // proxy.
  broadphase.m_deferedcollide = true;
  // Room for a busy battle's touching pairs, so steps do not grow them now and then.
  for (auto* list : {&pairs, &candidates, &kept, &merged}) list->reserve(256);
  events.reserve(256);
  updates.reserve(256);
  found.reserve(512);
  order.reserve(512);
  // The same for the records and the lists that track them: a mission that reaches a new peak of
  // bullets, wreck parts or enemies grows none of them mid-battle.
  constexpr std::size_t kColliders = 1024, kBodies = 512;
  for (auto* list : {&colliders, &retiredColliders, &spareColliders}) list->reserve(kColliders);
  for (auto* list : {&bodies, &retiredBodies, &spareBodies}) list->reserve(kBodies);
  unresolved.reserve(kColliders);
  dirtyColliders.reserve(kColliders);
  rebuilds.reserve(kBodies);
  dirtyBodies.reserve(kBodies);
  shapeGraveyard.reserve(256);
  compoundGraveyard.reserve(64);
  dyn.Reserve(static_cast<int>(kColliders + kBodies));
  // The record storage is per thread and kept for good: fill it once with as many records.
  thread_local const bool filled = [] {
    // All of them must be alive together: made and dropped one by one, they would keep reusing a
    // single block.
    std::vector<std::unique_ptr<PhysicsCollider>> c(kColliders);
    std::vector<std::unique_ptr<PhysicsBody>> b(kBodies);
    for (auto& r : c) r = std::make_unique<PhysicsCollider>();
    for (auto& r : b) r = std::make_unique<PhysicsBody>();
    return true;
  }();
  (void)filled;
}

void Physics::Impl::RemoveAll() {
  for (auto& b : bodies) {
    Leave(*b);
    if (b->watched) b->watched->RemoveWatcher(b.get());
  }
  for (auto& c : colliders) {
    if (c->object) dyn.removeCollisionObject(c->object.get());
    if (c->watched) c->watched->RemoveWatcher(c.get());
  }
  // The queues hold raw pointers into the record lists, so they empty before the records are
  // destroyed.
  unresolved.clear();
  rebuilds.clear();
  dirtyColliders.clear();
  dirtyBodies.clear();
  bodies.clear();
  colliders.clear();
  // Sorts what was retired into spares and orphans first, so the spares dropped next include them.
  FreeRetired();
  spareBodies.clear();
  spareColliders.clear();
  // Orphans outlive the simulation; with a null impl their transform callbacks do nothing.
  for (auto& c : orphanColliders) c->impl = nullptr;
  for (auto& b : orphanBodies) b->impl = nullptr;
  shapeGraveyard.clear();
  compoundGraveyard.clear();
}

void Physics::Impl::FreeRetired() {
  for (auto& b : retiredBodies) {
    if (b->compound) compoundGraveyard.push_back(std::move(b->compound));
    // An orphan was never taken off its transform's watcher list, so it is kept as it is and not
    // handed to a new component.
    if (b->orphan) {
      orphanBodies.push_back(std::move(b));
      continue;
    }
    std::unique_ptr<btRigidBody> body = std::move(b->body);
    PhysicsBody::ColliderList children = std::move(b->children), members = std::move(b->members);
    *b = PhysicsBody();
    // The Bullet body's user pointer is set only when it is made, so it has to stay with this same
    // record.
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
    // Kind and dims describe the kept shape: if the next collider comes out at the same size,
    // UpdateShape keeps that shape instead of making one.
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

std::unique_ptr<PhysicsCollider> Physics::Impl::NewCollider(Collider& component) {
  std::unique_ptr<PhysicsCollider> rec;
  if (spareColliders.empty()) {
    rec = std::make_unique<PhysicsCollider>();
  } else {
    rec = std::move(spareColliders.back());
    spareColliders.pop_back();
    // A kept shape serves only a collider of its own kind.
    if (rec->shape && rec->shapeKind != component.ShapeKind()) {
      shapeGraveyard.push_back(std::move(rec->shape));
      rec->dims = Vec3(-1);
    }
  }
  rec->impl = this;
  rec->component = &component;
  rec->shapeKind = component.ShapeKind();
  // Contact pairs are keyed by serial, so a recycled record needs a new one or it would be taken
  // for the collider it served before.
  rec->serial = nextSerial++;
  return rec;
}

std::unique_ptr<PhysicsBody> Physics::Impl::NewBody(Rigidbody& component) {
  std::unique_ptr<PhysicsBody> rec;
  if (spareBodies.empty()) {
    rec = std::make_unique<PhysicsBody>();
  } else {
    rec = std::move(spareBodies.back());
    spareBodies.pop_back();
    // A reused body must not start with the motion of its last life.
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

void Physics::Impl::WakeTouching(const PhysicsCollider& c) {
  // Every collider in a current solid pair carries pairsMark, so an older mark means the scan
  // would find nothing: at pairsMark 7, a collider last stamped 6 returns here.
  if (c.touchingMark < pairsMark) return;
  const std::uint64_t serial = c.serial;
  for (const ContactPair& p : pairs) {
    if (p.trigger || (p.a != serial && p.b != serial)) continue;
    Collider* other = (p.a == serial ? p.cb : p.ca).Get();
    if (other && other->state_ && other->state_->body) Wake(*other->state_->body);
  }
}

void Physics::Impl::UnresolveSubtree(const SceneObject& root) {
  for (const auto& comp : root.Components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->state_) MarkUnresolved(*c->state_);
  for (const SceneObject* child : root.Children()) UnresolveSubtree(*child);
}

namespace detail {
void PhysicsCollider::OnTransformSet() {
  // While Pull writes a body's pose its parts ride along and keep their local offsets. Triggers
  // are not parts and still have to follow.
  if (impl && !(impl->pulling && asChild)) impl->MarkDirty(*this);
}
void PhysicsCollider::OnAncestorSet() {
  if (impl && !(impl->pulling && asChild)) impl->MarkDirty(*this);
}
void PhysicsCollider::OnReparented() {
  if (!impl) return;
  // The new parent may bring another body, and even under the same body the local offset may
  // differ, so both marks are needed.
  impl->MarkUnresolved(*this);
  impl->MarkDirty(*this);
}
void PhysicsBody::OnTransformSet() {
  if (impl && impl->pulling != this) impl->MarkDirty(*this);
}
}  // namespace detail

void Physics::Register(Collider& c) {
  if (impl_->shut || c.state_) return;
  std::unique_ptr<PhysicsCollider> rec = impl_->NewCollider(c);
  rec->watched = &c.transform();
  rec->watched->AddWatcher(rec.get());
  // The index the push_back below will give it; TakeRecord relies on it.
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
  // Taking slot 2 of 5 moves record 4 into slot 2 and corrects its slot, so removal costs the same
  // at any length but the list order is not kept.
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
  if (!rec->object) impl_->WakeTouching(*rec);
  impl_->RemoveObject(*rec);  // gone from queries at once
  // A null component marks the record as retired: pair filtering and the sync steps skip it from
  // here on.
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
  // The Bullet body is made or refitted by the next SyncChanges, not here.
  impl_->MarkRebuild(*rec);
  impl_->bodies.push_back(std::move(rec));
  // Colliders on this object and below may now move with it.
  impl_->UnresolveSubtree(b.gameObject());
}

void Physics::Unregister(Rigidbody& b, bool transformAlive) {
  PhysicsBody* rec = b.state_;
  if (!rec) return;
  for (PhysicsCollider* c : rec->children) impl_->WakeTouching(*c);
  impl_->Leave(*rec);
  rec->component = nullptr;
  b.state_ = nullptr;
  if (transformAlive) {
    rec->watched->RemoveWatcher(rec);
    rec->watched = nullptr;
  }
  rec->orphan = !transformAlive;
  // The members list stays filled, since SyncChanges reads it to find new owners for these
  // colliders.
  impl_->retiredBodies.push_back(TakeRecord(impl_->bodies, rec));
}

}  // namespace engine
