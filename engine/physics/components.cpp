/*
 * Connects colliders and rigid bodies to the physics world: enabling registers them, and disabling
 * or destroying unregisters them. Between those calls, edits only leave work for later: a shape
 * change queues the collider, a wake sets a flag, and forces add up in pending sums. Changes that
 * need no time step go straight into the velocities.
 */
#include "engine/physics/physics_impl.h"

namespace engine {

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
  // Queued at most once until the next sync; before registration there is no record, so nothing is
  // queued.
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
  // Cleared even when unregistered, so a body enabled again does not resume its old motion or
  // forces.
  ClearMotion();
  if (physics_) physics_->Unregister(*this, true);
}
void Rigidbody::ClearMotion() {
  velocity = angularVelocity = Vec3(0);
  pendingForce_ = pendingTorque_ = pendingTorqueImpulse_ = pendingAngularAcceleration_ = Vec3(0);
  pendingAny_ = false;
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
  // The floor keeps the impulse division finite: with mass 0, an impulse of 1 adds 10000 to the
  // velocity.
  float m = std::max(mass.get(), 1e-4f);
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      pendingAny_ = true;
      break;
    case ForceMode::Acceleration:
      // Turned into a force to share one sum: acceleration 3 on mass 2 adds 6.
      pendingForce_ += force * m;
      pendingAny_ = true;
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
      pendingAny_ = true;
      break;
    case ForceMode::Acceleration:
      pendingAngularAcceleration_ += torque;
      pendingAny_ = true;
      break;
    case ForceMode::Impulse:
      // Kept in its own sum, unlike a linear impulse, because turning it into angular velocity
      // takes the body's inertia, not just its mass.
      pendingTorqueImpulse_ += torque;
      pendingAny_ = true;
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
