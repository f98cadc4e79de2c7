#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world-space views.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

// Told when code sets a transform directly: physics and navigation use it to warp what they
// simulate. The other two tell of changes to the world pose that do not set this transform, for
// systems that keep a copy of it (physics syncs only what changed).
class TransformWatcher {
 public:
  virtual ~TransformWatcher() = default;
  virtual void OnTransformSet() = 0;
  // An ancestor's transform was set.
  virtual void OnAncestorSet() {}
  // This object or an ancestor was moved under another parent.
  virtual void OnReparented() {}
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return owner_; }
  Transform* Parent() const;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
  // Product of the local scales up the hierarchy (rotation skew ignored).
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return Rotation() * math::kForward; }
  Vec3 Right() const { return Rotation() * math::kRight; }
  Vec3 Up() const { return Rotation() * math::kUp; }
  void SetForward(const Vec3& f) { SetRotation(math::LookRotation(f, math::kUp)); }

  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = math::kUp) {
    LookAt(target.Position(), worldUp);
  }
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void Translate(const Vec3& delta, Space space = Space::Self);

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& localPoint) const;
  Vec3 InverseTransformPoint(const Vec3& worldPoint) const;
  Vec3 TransformDirection(const Vec3& localDirection) const { return Rotation() * localDirection; }
  Vec3 InverseTransformDirection(const Vec3& worldDirection) const;

  void AddWatcher(TransformWatcher* w);
  void RemoveWatcher(TransformWatcher* w);
  // Tells the watchers of this transform and of every one below it that the object was re-parented.
  void NotifyReparented();

  // Counts every direct set of any transform in the process, so a system can tell cheaply
  // whether anything moved since it last looked.
  static std::uint64_t Revision() { return revision_; }

 private:
  void Changed();
  template <class F>
  void ForEachWatcherBelow(F&& f);

  SceneObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  std::vector<TransformWatcher*> watchers_;
  static inline std::uint64_t revision_ = 0;
};

}  // namespace engine
