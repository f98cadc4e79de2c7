#pragma once
// Collision shapes on scene objects. A collider on an object with a rigid body, or on any object
// below one, is part of that body (several of them make a compound body); a collider with no body
// above it is static level geometry. Triggers report overlaps and never push anything.
//
// Resize a live collider through the setters (SetSize, SetRadius, SetHeight, SetCenter): the next
// query sees the new shape. The fields themselves are for set-up before the collider is enabled; a
// direct write to one on a live collider is only picked up at the next physics step.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_setting.h"

namespace engine {

class Physics;
class Rigidbody;
namespace detail {
struct PhysicsCollider;
}

// The largest size or offset content may give a collider, in metres: a level is a few hundred
// metres across.
inline constexpr double kMaxExtent = 10000;

class Collider : public Component {
 public:
  PhysicsSettingField<bool> isTrigger = false;
  Vec3 center{0};  // offset in the object's local space

  ~Collider() override;
  void SetCenter(const Vec3& c) {
    center = c;
    ShapeChanged();
  }
  void OnEnable() override;
  void OnDisable() override;

  // The body this collider moves with: on its object or its nearest ancestor; none for static ones.
  Rigidbody* AttachedRigidbody() const;

  enum class Shape { Box, Sphere, Capsule };
  virtual Shape ShapeKind() const = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Within(-kMaxExtent, kMaxExtent);
  }

 protected:
  // Tells the physics world that the shape's size or offset changed.
  void ShapeChanged();

 private:
  friend class Physics;
  detail::PhysicsCollider* state_ = nullptr;
  Physics* physics_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  PhysicsSettingField<Vec3> size = Vec3(1);
  void SetSize(const Vec3& s) {
    size = s;
    ShapeChanged();
  }
  Shape ShapeKind() const override { return Shape::Box; }
  template <class B>
  static void Describe(B& b) {
    Collider::Describe(b);
    b.Field("size", &BoxCollider::size).Within(0, kMaxExtent);
  }
};

class SphereCollider final : public Collider {
 public:
  PhysicsSettingField<float> radius = 0.5f;
  void SetRadius(float r) {
    radius = r;
    ShapeChanged();
  }
  Shape ShapeKind() const override { return Shape::Sphere; }
  template <class B>
  static void Describe(B& b) {
    Collider::Describe(b);
    b.Field("radius", &SphereCollider::radius).Within(0, kMaxExtent);
  }
};

// Upright (along the object's y axis); height is end to end, including both caps.
class CapsuleCollider final : public Collider {
 public:
  PhysicsSettingField<float> radius = 0.5f;
  PhysicsSettingField<float> height = 2.0f;
  void SetRadius(float r) {
    radius = r;
    ShapeChanged();
  }
  void SetHeight(float h) {
    height = h;
    ShapeChanged();
  }
  Shape ShapeKind() const override { return Shape::Capsule; }
  template <class B>
  static void Describe(B& b) {
    Collider::Describe(b);
    b.Field("radius", &CapsuleCollider::radius)
        .Within(0, kMaxExtent)
        .Field("height", &CapsuleCollider::height)
        .Within(0, kMaxExtent);
  }
};

// What a solid contact tells each side: the other collider and its body, and where they touch.
struct Contact {
  Collider* thisCollider = nullptr;
  Collider* collider = nullptr;    // the other one
  Rigidbody* rigidbody = nullptr;  // the other one's body, if any
  Vec3 point{0};
  Vec3 normal{0};  // from the other collider toward this one
  SceneObject& gameObject() const { return collider->gameObject(); }
};

}  // namespace engine
