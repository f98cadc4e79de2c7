#pragma once
// A simulated body. Velocities and settings are public fields that read as their values: read them
// after a step, set them at any time (the next step starts from what they hold); their members are
// read through -> (`body->velocity->y`), since each write is counted (physics_setting.h).
//
// Deactivation and pools: a body whose object is deactivated (or whose component is disabled)
// leaves the simulation at once and its velocities and pending forces are cleared. When it comes
// back it starts from its object's transform with whatever velocity was set while it was away
// (zero unless code set one), so a pooled projectile never keeps the speed of its last life.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_setting.h"

namespace engine {

class Physics;
namespace detail {
struct PhysicsBody;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
 public:
  PhysicsSettingField<float> mass = 1.0f;
  PhysicsSettingField<float> drag = 0.0f;  // linear damping per second
  PhysicsSettingField<float> angularDrag = 0.05f;
  PhysicsSettingField<bool> useGravity = true;
  PhysicsSettingField<bool> isKinematic = false;  // moved by its transform only; pushes dynamic bodies

  VelocityField<Vec3> velocity = Vec3(0);
  VelocityField<Vec3> angularVelocity = Vec3(0);  // radians per second, world space

  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;

  // Force and Acceleration act over the next physics step; Impulse and VelocityChange change the
  // velocity at once.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  Vec3 Position() const;

  // A dynamic body at rest for a moment sleeps: it stops moving and costs nothing until something
  // wakes it: code setting its velocity, a force or torque, its transform (or an ancestor's), its
  // mode, mass or gravity, a change to its parts, a moving body touching it, or losing what it rests
  // on. Contacts it had stay (no exit for falling asleep).
  bool IsSleeping() const;
  void WakeUp();

  template <class B>
  static void Describe(B& b) {
    b.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
  }

 private:
  friend class Physics;
  void ClearMotion();
  Vec3 pendingForce_{0};          // newtons over the next step
  Vec3 pendingTorque_{0};         // newton-metres over the next step
  Vec3 pendingTorqueImpulse_{0};  // applied at the next step's start
  Vec3 pendingAngularAcceleration_{0};
  // False while all four above are zero: a sleeping body's step then reads none of them.
  bool pendingAny_ = false;
  detail::PhysicsBody* state_ = nullptr;
  Physics* physics_ = nullptr;
};

}  // namespace engine
