/*
 * Carries what code changed on components and transforms over to the Bullet world. A solid
 * collider under a rigidbody becomes a part of that body's shape, while triggers and colliders
 * without a body get a collision object of their own. Changes wait in queues until SyncChanges
 * settles them in a fixed order: ownership, rebuilds, moved bodies, moved colliders, then the
 * freeing of retired records and old shapes. SyncForStep runs before each step; it finds changed
 * settings, calls SyncChanges, then hands velocities, damping, gravity and pending forces to the
 * bodies that are awake.
 */
#include "engine/physics/physics_impl.h"

namespace engine {

using namespace detail;

// The nearest registered body wins, starting at the collider's own object; a Rigidbody component
// without a live record is passed over and the search goes on upward.
PhysicsBody* Physics::Impl::Resolve(const PhysicsCollider& c) const {
  for (const SceneObject* o = &c.component->gameObject(); o; o = o->Parent()) {
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    if (rb && rb->state_ && rb->state_->component) return rb->state_;
  }
  return nullptr;
}

// Sizes with the scale worked in: half extents for a box, the radius in x for a sphere, radius and
// full height for a capsule. A box of size (2, 4, 6) at scale (1, -0.5, 2) gives (1, 1, 6). The
// floor of 1e-4 keeps zero sizes from making a degenerate shape.
Vec3 Physics::Impl::Dims(const Collider& c, const Vec3& s) {
  switch (c.ShapeKind()) {
    case Collider::Shape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      Vec3 h = glm::abs(box.size.get() * s) * 0.5f;
      return glm::max(h, Vec3(1e-4f));
    }
    case Collider::Shape::Sphere: {
      // A sphere cannot stretch, so the largest axis scale decides.
      float r = static_cast<const SphereCollider&>(c).radius * std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
      return Vec3(std::max(r, 1e-4f), 0, 0);
    }
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      float r = std::max(cap.radius * MaxAbs(s.x, s.z), 1e-4f);
      // At least two radii, so the cylinder between the caps never gets a negative length: radius
      // 0.5 with height 0.6 becomes height 1, a plain ball.
      float h = std::max(cap.height * std::fabs(s.y), 2 * r);
      return Vec3(r, h, 0);
    }
  }
  return Vec3(1e-4f);
}

// The raw fields without scale, packed only to be compared with those last applied.
Vec3 Physics::Impl::ShapeFields(const Collider& c, Collider::Shape kind) {
  switch (kind) {
    case Collider::Shape::Box:
      return static_cast<const BoxCollider&>(c).size;
    case Collider::Shape::Sphere:
      return Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return Vec3(cap.radius, cap.height, 0);
    }
  }
  return Vec3(0);
}

// Makes a new shape only when the size really changed, and returns whether it did.
bool Physics::Impl::UpdateShape(PhysicsCollider& c) {
  const Vec3 fields = ShapeFields(*c.component, c.shapeKind);
  const Vec3 scale = c.component->transform().LossyScale();
  // The same fields at the same scale make the same size: most calls are for a collider that moved.
  const bool same = c.shape && fields == c.fields && scale == c.scaleApplied;
  c.fields = fields;
  if (same) return false;
  c.scaleApplied = scale;
  Vec3 dims = Dims(*c.component, scale);
  // Different inputs can give one size, such as a box of size 2 at scale 1 and one of size 1 at
  // scale 2. A shape kept from a recycled record also passes here when it fits.
  if (c.shape && dims == c.dims) return false;
  std::unique_ptr<btCollisionShape> shape;
  switch (c.component->ShapeKind()) {
    case Collider::Shape::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(dims));
      // A fifth of the thinnest half extent, at most 0.04: a plate 0.05 thick each way from its
      // middle gets 0.01, so the margin cannot swallow it.
      float m = std::min(0.04f, 0.2f * std::min(dims.x, std::min(dims.y, dims.z)));
      box->setMargin(m);
      shape = std::move(box);
      break;
    }
    case Collider::Shape::Sphere:
      shape = std::make_unique<btSphereShape>(dims.x);
      break;
    case Collider::Shape::Capsule:
      // Bullet wants the distance between the cap centres: radius 0.5 and height 2 give 1.
      shape = std::make_unique<btCapsuleShape>(dims.x, dims.y - 2 * dims.x);
      break;
  }
  bool had = c.shape != nullptr;
  // A body, compound or collision object may still point to the old shape, so it lives on until
  // the end of SyncChanges.
  if (had) shapeGraveyard.push_back(std::move(c.shape));
  c.shape = std::move(shape);
  c.dims = dims;
  // For a first shape there is nothing to swap; ResolveCollider creates the object or queues the
  // rebuild itself.
  if (had) {
    c.movedStep = step;
    WakeTouching(c);
    if (c.asChild && c.body) MarkRebuild(*c.body);
    if (c.object) {
      c.object->setCollisionShape(c.shape.get());
      // Cached pair algorithms and contacts were made for the old shape and must be dropped.
      dyn.getPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(), &dispatcher);
      dyn.updateSingleAabb(c.object.get());
    }
  }
  return true;
}

// Bullet transforms carry no scale: it goes into the centre offset here and into the shape through
// Dims.
btTransform Physics::Impl::ColliderWorld(const Collider& c) {
  const Transform& t = c.transform();
  Quat q = t.Rotation();
  Vec3 p = t.Position() + q * (c.center * t.LossyScale());
  return btTransform(ToBt(q), ToBt(p));
}

// The collider's pose as seen from its body, in unscaled units: an unturned body at x = 10 and a
// part at x = 12 give an offset of 2.
btTransform Physics::Impl::ChildLocal(const PhysicsBody& b, const Collider& c) {
  const Transform& bt = b.component->transform();
  const Transform& ct = c.transform();
  Vec3 off = c.center * ct.LossyScale();
  // On the same object the rotation is exactly identity, free of the rounding the general path
  // would bring.
  if (&bt == &ct) return btTransform(btQuaternion::getIdentity(), ToBt(off));
  Quat bq = bt.Rotation(), cq = ct.Rotation();
  Quat inv = glm::inverse(bq);
  Vec3 cp = ct.Position() + cq * off;
  return btTransform(ToBt(glm::normalize(inv * cq)), ToBt(inv * (cp - bt.Position())));
}

void Physics::Impl::CreateObject(PhysicsCollider& c) {
  std::unique_ptr<btCollisionObject> o = std::move(c.spareObject);
  if (!o) o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(c.shape.get());
  int flags = 0;
  if (c.triggerApplied) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // One that has a body is a trigger riding along with it, hence kinematic; the rest are static.
  flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o->setCollisionFlags(flags);
  o->setActivationState(DISABLE_DEACTIVATION);
  o->setUserPointer(&c);
  o->setUserIndex(kColliderTag);
  // Set before the object is added, since adding computes its broadphase bounds from this pose.
  o->setWorldTransform(ColliderWorld(*c.component));
  c.movedStep = step;
  // The groups let everything through; layers and ownership are judged by PairAllowed through the
  // pair filter.
  dyn.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.object = std::move(o);
}

void Physics::Impl::RemoveObject(PhysicsCollider& c) {
  if (!c.object) return;
  WakeTouching(c);
  dyn.removeCollisionObject(c.object.get());
  // Kept for the next CreateObject, which saves an allocation when a pooled collider returns.
  c.spareObject = std::move(c.object);
}

void Physics::Impl::ApplyMassAndMode(PhysicsBody& b) {
  Rigidbody& rb = *b.component;
  bool kin = rb.isKinematic;
  btScalar m = kin ? 0 : std::max(rb.mass.get(), 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!kin) {
    if (b.children.empty()) {
      // Without parts there are no bounds to use, so a tenth of the mass on each axis lets torques
      // act: mass 2 gives 0.2.
      inertia = btVector3(1, 1, 1) * (0.1f * m);
    } else if (b.compound) {
      b.compound->calculateLocalInertia(m, inertia);
    } else {
      // What a compound of this one part gives: a box the size of the part's bounds.
      btVector3 lo, hi;
      b.children[0]->shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 l = hi - lo;
      // Bounds of (1, 2, 3) with mass 12 give (13, 10, 5).
      inertia = btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                          l.x() * l.x() + l.y() * l.y()) *
                (m / btScalar(12));
    }
  }
  btRigidBody& body = *b.body;
  body.setMassProps(m, inertia);
  b.gravitySet = false;  // the library's gravity force follows the mass
  // This has to follow setMassProps, which marks a body of zero mass as static; a kinematic one
  // must lose that flag.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Keeps the world from setting its own gravity when the body is added; SyncForStep sets it per
  // body.
  body.setFlags(BT_DISABLE_WORLD_GRAVITY);
  body.updateInertiaTensor();
  b.kinematicApplied = kin;
  // The raw field, not the clamped mass, so a mass of 0 compares equal later and is not applied
  // again.
  b.massApplied = rb.mass;
}

void Physics::Impl::Enter(PhysicsBody& b) {
  // A dynamic body without parts can touch nothing, so it stays out of the Bullet world and Pull
  // moves it through IntegrateOutside. This reads kinematicApplied, so ApplyMassAndMode must have
  // run.
  b.outside = b.children.empty() && !b.kinematicApplied;
  if (!b.outside) dyn.AddBody(*b.body, b.children.empty());
  b.inWorld = true;
}

void Physics::Impl::Leave(PhysicsBody& b) {
  if (b.inWorld && !b.outside) dyn.removeRigidBody(b.body.get());
  b.inWorld = false;
  b.outside = false;
}

// Refits the body to its current parts. The order matters: it leaves the world first, mass and
// inertia need the new shape, placing needs the new offset, and Enter needs the applied mode.
void Physics::Impl::RebuildBody(PhysicsBody& b) {
  Leave(b);
  // The index of each part in the compound, which SyncCollider uses to move it; removals may have
  // shifted it.
  for (std::size_t i = 0; i < b.children.size(); ++i) b.children[i]->childIndex = static_cast<int>(i);
  if (b.compound) compoundGraveyard.push_back(std::move(b.compound));
  b.direct = WantsDirect(b);
  btCollisionShape* shape = &emptyShape;
  b.offset = btTransform::getIdentity();
  // A direct body uses its single part's shape without a compound. Its Bullet origin then sits at
  // the part, and offset lets Pull work back to the object's pose.
  if (b.direct) {
    shape = b.children[0]->shape.get();
    b.offset = b.children[0]->local;
  } else if (!b.children.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (PhysicsCollider* c : b.children) b.compound->addChildShape(c->local, c->shape.get());
    shape = b.compound.get();
  }
  if (!b.body) {
    // The mass of 1 is only a start value; ApplyMassAndMode replaces it below.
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

void Physics::Impl::ResolveCollider(PhysicsCollider& c) {
  c.unresolved = false;
  if (!c.component) return;
  PhysicsBody* b = Resolve(c);
  bool trigger = c.component->isTrigger;
  bool child = b && !trigger;
  // The last test is for new static colliders: no body, no part and no trigger already match a
  // fresh record, yet it still needs its object.
  if (c.body == b && c.asChild == child && c.triggerApplied == trigger && (child || c.object)) return;
  if (c.body) {
    // Triggers are listed in members but not in children, so losing one does not rebuild the body.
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
  // The shape must exist before CreateObject or the rebuild uses it.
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

void Physics::Impl::SyncCollider(PhysicsCollider& c) {
  c.dirty = false;
  if (!c.component || c.unresolved) return;
  UpdateShape(c);
  if (c.asChild) {
    PhysicsBody& b = *c.body;
    btTransform local = ChildLocal(b, *c.component);
    // When the body and its part moved together, nothing changed between them.
    if (SameTransform(local, c.local)) return;
    c.local = local;
    WakeTouching(c);
    if (b.needsRebuild) return;  // the rebuild places it
    Wake(b);
    b.movedStep = step;
    if (b.direct || WantsDirect(b)) {
      // The part moved onto or off the spot that allows a direct body, so the body has to be built
      // the other way; SyncChanges handles it in its second round of rebuilds.
      if (!b.direct || !WantsDirect(b)) {
        MarkRebuild(b);
        return;
      }
      // Still direct: the shape stays and only the Bullet origin shifts, while the object keeps
      // its pose.
      b.offset = local;
      PlaceBody(b, b.lastPos, b.lastRot);
    } else {
      // False puts off the bounds, which the next call recomputes.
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
    // Of the colliders that get here, only a solid static one can have something resting on it.
    if (!c.body && !c.triggerApplied) WakeTouching(c);
  }
}

void Physics::Impl::SyncBody(PhysicsBody& b) {
  b.dirty = false;
  if (!b.component || b.needsRebuild) return;
  const Transform& t = b.component->transform();
  Vec3 p = t.Position();
  Quat q = t.Rotation();
  // Compared exactly with the last known pose, so a transform moved and put back before the sync
  // is no teleport.
  if (p == b.lastPos && q == b.lastRot) return;
  PlaceBody(b, p, q);
  b.movedStep = step;
  if (!b.kinematicApplied) {
    // Teleported: it wakes, and so does what rested on it. (A moving kinematic body wakes what
    // it touches in the step itself.)
    Wake(b);
    for (PhysicsCollider* c : b.children) WakeTouching(*c);
  }
  // Queries never hit a body without parts; the step brings its bounds up to date.
  if (b.inWorld && !b.children.empty()) dyn.updateSingleAabb(b.body.get());
}

void Physics::Impl::SyncChanges() {
  // Parts of unregistered colliders leave their body's shape.
  for (auto& c : retiredColliders) {
    // Must come before FreeRetired, which would leave the body pointing to a recycled record.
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
  // Ownership is settled for every collider before the first rebuild, so a body that gains five
  // parts is built once.
  for (std::size_t i = 0; i < unresolved.size(); ++i) ResolveCollider(*unresolved[i]);
  unresolved.clear();
  for (PhysicsBody* b : rebuilds) {
    b->rebuildQueued = false;
    if (b->component && b->needsRebuild) RebuildBody(*b);
  }
  rebuilds.clear();
  // Bodies go before colliders because SyncCollider places a direct body from lastPos and lastRot,
  // which must be current by then.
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
  // Only now does no list or queue refer to the retired records. It also adds to the graveyards,
  // so they are emptied after it.
  FreeRetired();
  shapeGraveyard.clear();
  compoundGraveyard.clear();
}

void Physics::Impl::SyncForStep(float dt) {
  // Settings and velocities are compared with what was applied only after code wrote some.
  const bool settingsWritten = detail::physicsWrites.settings != settingsWritesSeen;
  const bool velocitiesWritten = detail::physicsWrites.velocities != velocityWritesSeen;
  if (settingsWritten) {
    for (auto& c : colliders) {
      // Turning into a trigger or back decides between being a part and having an own object, so
      // ownership is worked out again.
      if (c->component->isTrigger != c->triggerApplied) MarkUnresolved(*c);
      if (!c->unresolved && ShapeFields(*c->component, c->shapeKind) != c->fields) MarkDirty(*c);
    }
    for (auto& bp : bodies) {
      PhysicsBody& b = *bp;
      Rigidbody& rb = *b.component;
      if (rb.isKinematic == b.kinematicApplied) continue;
      // Cleared before SyncChanges, because a rebuild there sets kinematicApplied and the check
      // further down would no longer see the switch.
      if (rb.isKinematic) {
        rb.velocity = Vec3(0);
        rb.angularVelocity = Vec3(0);
      }
      if (b.children.size() == 1 && !b.needsRebuild && b.direct != WantsDirect(b)) MarkRebuild(b);
    }
  }
  // RebuildBody makes the Bullet body of a new record, and the loop below uses it without a check.
  if (HasChanges()) SyncChanges();

  for (auto& bp : bodies) {
    PhysicsBody& b = *bp;
    Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (Asleep(b)) {
      // Left alone, a sleeper needs nothing; anything code did to it since wakes it.
      const bool poked = b.wakeRequested ||
                         (settingsWritten &&
                          (rb.isKinematic || rb.mass != b.massApplied || rb.useGravity != b.gravityApplied ||
                           rb.drag != b.dragApplied || rb.angularDrag != b.angularDragApplied)) ||
                         (velocitiesWritten && (rb.velocity.get() != b.pulledVelocity ||
                                                rb.angularVelocity.get() != b.pulledAngularVelocity)) ||
                         (rb.pendingAny_ &&
                          (rb.pendingForce_ != Vec3(0) || rb.pendingTorque_ != Vec3(0) ||
                           rb.pendingTorqueImpulse_ != Vec3(0) || rb.pendingAngularAcceleration_ != Vec3(0)));
      // Values decide, not the act of writing: a velocity set to what it already was, or pending
      // forces that add up to zero, leave it asleep.
      if (!poked) continue;
      Wake(b);
    }
    b.wakeRequested = false;
    // What was applied stays so until code writes a setting; a new body has none applied yet (no
    // step's damping, no gravity).
    if (settingsWritten && (rb.isKinematic != b.kinematicApplied || rb.mass != b.massApplied)) {
      if (rb.isKinematic && !b.kinematicApplied) {
        rb.velocity = Vec3(0);
        rb.angularVelocity = Vec3(0);
      }
      // Taken out and put back because the mode decides whether the body belongs in the world at
      // all and how the world treats it.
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
    // The damping depends on the step length too, so a new dt recomputes it even when no setting
    // was written.
    if (dt != b.dtApplied ||
        (settingsWritten && (rb.drag != b.dragApplied || rb.angularDrag != b.angularDragApplied))) {
      body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
      // As the library damps, once per setting rather than every step.
      b.linearKeep = btPow(btScalar(1) - body.getLinearDamping(), dt);
      // With a damping of 0.75 and a dt of 0.5 the factor is the square root of 0.25, so
      // IntegrateOutside keeps half the speed.
      b.angularKeep = btPow(btScalar(1) - body.getAngularDamping(), dt);
      b.dragApplied = rb.drag;
      b.angularDragApplied = rb.angularDrag;
      b.dtApplied = dt;
    }
    if (settingsWritten || !b.gravitySet) {
      b.gravityApplied = rb.useGravity;
      const bool pulls = rb.useGravity && !rb.isKinematic;
      // gravitySet is false after a mass change, which forces the gravity force to be computed
      // again even if pulls stayed the same.
      if (!b.gravitySet || pulls != b.gravityPulls) {
        body.setGravity(pulls ? ToBt(gravity) : btVector3(0, 0, 0));
        b.gravitySet = true;
        b.gravityPulls = pulls;
      }
    }
    // Most bodies (bullets in flight) have nothing pending: they only take their velocities.
    // Velocities the last step wrote back and no code wrote since are the body's already.
    const bool velocitiesHeld = b.velocitiesPulled && !velocitiesWritten;
    // Holds for one step only; Pull sets it again when it writes the results back.
    b.velocitiesPulled = false;
    if (!rb.isKinematic) {
      // Goes in through the velocity, before that is handed over: 10 radians per second squared at
      // a dt of 0.02 adds 0.2.
      if (rb.pendingAny_) rb.angularVelocity += rb.pendingAngularAcceleration_ * dt;
      if (!velocitiesHeld || rb.pendingAny_) {
        body.setLinearVelocity(ToBt(rb.velocity));
        body.setAngularVelocity(ToBt(rb.angularVelocity));
      }
      if (rb.pendingAny_) {
        if (rb.pendingForce_ != Vec3(0)) body.applyCentralForce(ToBt(rb.pendingForce_));
        if (rb.pendingTorque_ != Vec3(0)) body.applyTorque(ToBt(rb.pendingTorque_));
        // Changes the angular velocity at once, so it must follow setAngularVelocity, which would
        // overwrite it.
        if (rb.pendingTorqueImpulse_ != Vec3(0)) body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
      }
    }
    // Cleared for kinematic bodies as well, so forces added meanwhile do not act once the body is
    // dynamic again.
    if (rb.pendingAny_) {
      rb.pendingForce_ = rb.pendingTorque_ = rb.pendingTorqueImpulse_ = rb.pendingAngularAcceleration_ =
          Vec3(0);
      rb.pendingAny_ = false;
    }
  }
}

}  // namespace engine
