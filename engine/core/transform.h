#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world-space views.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/record_pool.h"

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
  // One set: the watchers hear of it once.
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
  // The hierarchy calls these around moving this object under another parent (or none): the
  // cached world poses of the subtree are dropped and its watcher count moves with it.
  void BeforeDetach();
  void AfterAttach();

  // Counts every direct set of any transform in the process, so a system can tell cheaply
  // whether anything moved since it last looked.
  static std::uint64_t Revision() { return revision_; }

 private:
  // World views computed from the parent's and kept until this transform or an ancestor is set
  // or re-parented. Each is computed exactly as it would be from scratch, so values do not
  // depend on what was read before. A view is made from the parent's, which is then marked
  // cached too (on a root it is the local value, marked all the same), so a transform with
  // nothing cached has nothing cached anywhere below it: invalidation stops there.
  enum Cached : std::uint8_t {
    kPosition = 1,
    kRotation = 2,
    kScale = 4,
    kLocalToWorld = 8,
    kWorldToLocal = 16,
  };

  void Changed();
  // Calls `f` on the watchers of every transform below, in depth-first order, skipping subtrees
  // that no watcher watches (Invalidate drops the cached views).
  template <class F>
  void ForEachBelow(F&& f);
  void Invalidate();
  void AddWatchedBelow(std::int64_t delta);
  const Mat4& CachedLocalToWorld() const;

  SceneObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable std::uint8_t cached_ = 0;
  mutable Vec3 position_{0};
  mutable Quat rotation_{1, 0, 0, 0};
  mutable Vec3 lossyScale_{1};
  mutable Mat4 localToWorld_{1};
  mutable Mat4 worldToLocal_{1};
  // Watchers on this transform and below (never fewer than there are; more only until the
  // extra ones' objects are gone).
  std::int64_t watchedBelow_ = 0;
  // Most transforms have none, a body or collider has one or two: their lists share the sized
  // storage, so a pool's new copies take their room from copies an earlier scene left.
  std::vector<TransformWatcher*, SizedAllocator<TransformWatcher*>> watchers_;
  static inline std::uint64_t revision_ = 0;
};

}  // namespace engine
