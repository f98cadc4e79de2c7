/*
 * Feeds raw bytes into one running FNV-1a hash: EndOfFrame adds the frame number, has Visit walk
 * both sets of roots, then adds the object count.
 */
#include "app/position_trace.h"

#include <algorithm>

#include "engine/core/scene_object.h"

void PositionTrace::Add(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash_ ^= p[i];
    hash_ *= 1099511628211ull;  // FNV-1a prime
  }
}

void PositionTrace::Visit(const engine::SceneObject& object, std::uint64_t& count) {
  // An inactive object ends the walk here, so nothing below it is hashed or counted either.
  if (!object.ActiveInHierarchy()) return;
  const engine::Vec3 p = object.transform().Position();
  // A plain array, so only the three coordinates reach the hash.
  const float xyz[3] = {p.x, p.y, p.z};
  Add(xyz, sizeof xyz);
  ++count;
  for (const engine::SceneObject* child : object.Children()) Visit(*child, count);
}

void PositionTrace::EndOfFrame() {
  ++frames_;
  Add(&frames_, sizeof frames_);
  std::uint64_t count = 0;
  for (const engine::SceneObject* root : world_.ActiveScene().Roots()) Visit(*root, count);
  for (const engine::SceneObject* root : world_.KeptObjects().Roots()) Visit(*root, count);
  Add(&count, sizeof count);
  mostObjects_ = std::max(mostObjects_, count);
}
