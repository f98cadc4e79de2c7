#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->transform() : nullptr;
}

template <class F>
void Transform::ForEachWatcherBelow(F&& f) {
  for (SceneObject* child : owner_.Children()) {
    Transform& t = child->transform();
    for (TransformWatcher* w : t.watchers_) f(*w);
    t.ForEachWatcherBelow(f);
  }
}

void Transform::Changed() {
  ++revision_;
  for (TransformWatcher* w : watchers_) w->OnTransformSet();
  ForEachWatcherBelow([](TransformWatcher& w) { w.OnAncestorSet(); });
}

void Transform::NotifyReparented() {
  for (TransformWatcher* w : watchers_) w->OnReparented();
  ForEachWatcherBelow([](TransformWatcher& w) { w.OnReparented(); });
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Changed();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Changed();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Changed();
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
  const Transform* p = Parent();
  return p ? p->LocalToWorld() * local : local;
}

Mat4 Transform::WorldToLocal() const {
  return glm::inverse(LocalToWorld());
}

Vec3 Transform::Position() const {
  const Transform* p = Parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  const Transform* p = Parent();
  return p ? glm::normalize(p->Rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  const Transform* parent = Parent();
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 d = worldPoint - Position();
  if (math::Normalized(d) == Vec3(0)) return;
  SetRotation(math::LookRotation(d, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat r = math::Euler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
  } else {
    SetRotation(math::AngleAxis(degrees, axis) * Rotation());
  }
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(LocalToWorld() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(WorldToLocal() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  return glm::inverse(Rotation()) * d;
}

void Transform::AddWatcher(TransformWatcher* w) {
  watchers_.push_back(w);
}
void Transform::RemoveWatcher(TransformWatcher* w) {
  watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), w), watchers_.end());
}

}  // namespace engine
