/*
 * Derives world-space views from each node's local position, rotation and scale on demand, walking
 * up through the parents and caching results under one bit per view in cached_. Setters end in
 * Changed, which drops the cached views of the node and those below before telling watchers.
 * Watcher counts per subtree let that notification skip unwatched branches. Reparenting has to be
 * bracketed by BeforeDetach and AfterAttach to keep counts and caches right.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->transform() : nullptr;
}

template <class F>
void Transform::ForEachBelow(F&& f) {
  for (SceneObject* child : owner_.Children()) {
    Transform& t = child->transform();
    if (t.watchedBelow_ == 0) continue;
    for (TransformWatcher* w : t.watchers_) f(*w);
    t.ForEachBelow(f);
  }
}

// Stopping at a node with no bit set is right only because computing a child's view first makes
// its parent cache one, up to the root. A new view that caches without touching the parent would
// break this and could stay stale after an ancestor moves.
void Transform::Invalidate() {
  if (cached_ == 0) return;
  cached_ = 0;
  for (SceneObject* child : owner_.Children()) child->transform().Invalidate();
}

// Each count covers the node's own watchers plus those of its whole subtree, so two watchers on a
// leaf add 2 to the leaf and to each ancestor.
void Transform::AddWatchedBelow(std::int64_t delta) {
  for (Transform* t = this; t; t = t->Parent()) t->watchedBelow_ += delta;
}

void Transform::Changed() {
  ++revision_;
  // Every view below is dropped before any watcher runs: a watcher may read any of them.
  Invalidate();
  if (watchedBelow_ == 0) return;
  for (TransformWatcher* w : watchers_) w->OnTransformSet();
  ForEachBelow([](TransformWatcher& w) { w.OnAncestorSet(); });
}

void Transform::NotifyReparented() {
  if (watchedBelow_ == 0) return;
  for (TransformWatcher* w : watchers_) w->OnReparented();
  ForEachBelow([](TransformWatcher& w) { w.OnReparented(); });
}

// Has to run while the old parent is still linked, since Parent() leads to the chain whose counts
// lose this subtree's watchers.
void Transform::BeforeDetach() {
  if (Transform* p = Parent()) p->AddWatchedBelow(-watchedBelow_);
}

void Transform::AfterAttach() {
  // Views cached before the move are stale under the new parent.
  Invalidate();
  if (Transform* p = Parent()) p->AddWatchedBelow(watchedBelow_);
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

const Mat4& Transform::CachedLocalToWorld() const {
  if (!(cached_ & kLocalToWorld)) {
    Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = Parent();
    localToWorld_ = p ? p->CachedLocalToWorld() * local : local;
    cached_ |= kLocalToWorld;
  }
  return localToWorld_;
}

Mat4 Transform::LocalToWorld() const {
  return CachedLocalToWorld();
}

Mat4 Transform::WorldToLocal() const {
  if (!(cached_ & kWorldToLocal)) {
    worldToLocal_ = glm::inverse(CachedLocalToWorld());
    cached_ |= kWorldToLocal;
  }
  return worldToLocal_;
}

Vec3 Transform::Position() const {
  const Transform* p = Parent();
  if (!p) {
    cached_ |= kPosition;  // what is below may now cache views made from it
    return localPosition_;
  }
  if (!(cached_ & kPosition)) {
    position_ = Vec3(p->CachedLocalToWorld() * Vec4(localPosition_, 1.0f));
    cached_ |= kPosition;
  }
  return position_;
}

Quat Transform::Rotation() const {
  const Transform* p = Parent();
  if (!p) {
    cached_ |= kRotation;  // what is below may now cache views made from it
    return localRotation_;
  }
  if (!(cached_ & kRotation)) {
    rotation_ = glm::normalize(p->Rotation() * localRotation_);
    cached_ |= kRotation;
  }
  return rotation_;
}

// Multiplies scales component by component and ignores rotation: parent (2, 1, 1) and child (1, 3,
// 1) give (2, 3, 1).
Vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  if (!p) {
    cached_ |= kScale;  // what is below may now cache views made from it
    return localScale_;
  }
  if (!(cached_ & kScale)) {
    lossyScale_ = p->LossyScale() * localScale_;
    cached_ |= kScale;
  }
  return lossyScale_;
}

void Transform::SetPosition(const Vec3& p) {
  const Transform* parent = Parent();
  // Under an unrotated root parent at x = 10 with scale 2, world x = 14 is stored as (14 - 10) / 2
  // = 2.
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  const Transform* parent = Parent();
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  // The same values as SetPosition then SetRotation (the parent's views do not change between
  // them), with the watchers told once.
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
  Changed();
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 d = worldPoint - Position();
  if (math::Normalized(d) == Vec3(0)) return;
  SetRotation(math::LookRotation(d, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat r = math::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the node's own axes; the other branch multiplies on the
    // left, about the world's.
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
  return Vec3(CachedLocalToWorld() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(WorldToLocal() * Vec4(p, 1.0f));
}
// Undoes rotation alone, so unlike InverseTransformPoint neither position nor scale affects the
// result.
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  return glm::inverse(Rotation()) * d;
}

void Transform::AddWatcher(TransformWatcher* w) {
  if (watchers_.capacity() == 0) watchers_.reserve(8);  // the smallest block holds eight
  watchers_.push_back(w);
  AddWatchedBelow(1);
}
// A watcher added twice is called twice per change and loses both entries here, so the counts drop
// by the number removed; a pointer not in the list changes nothing.
void Transform::RemoveWatcher(TransformWatcher* w) {
  auto end = std::remove(watchers_.begin(), watchers_.end(), w);
  const auto removed = watchers_.end() - end;
  watchers_.erase(end, watchers_.end());
  if (removed) AddWatchedBelow(-removed);
}

}  // namespace engine
