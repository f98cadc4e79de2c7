#pragma once
// How every object pool adds objects: copies of a template, each switched off as soon as it exists
// and appended to the pool's list.
#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/record_pool.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

using PooledList = std::vector<engine::Ref<engine::SceneObject>>;
// A pool's list kept by the pool alone, from the size-class storage: a pool that grows in battle
// (every copy busy) takes room another list gave back rather than the heap.
using KeptPooledList =
    std::vector<engine::Ref<engine::SceneObject>, engine::SizedAllocator<engine::Ref<engine::SceneObject>>>;

// The most copies content may ask one pool entry to make up front: far more than a mission keeps
// busy, and few enough that filling a pool never runs the machine out of memory.
inline constexpr double kMaxPoolAmount = 1000;

// `amount` copies of `original`; with a `parent`, each becomes its child, placed where the template is.
template <class List>
void AddPooledCopies(engine::World& world, engine::SceneObject& original, engine::SceneObject* parent,
                     int amount, List& list) {
  // Pools growing one at a time (rockets) still double their list, from room for sixteen.
  const std::size_t need = list.size() + static_cast<std::size_t>(std::max(amount, 0));
  if (list.capacity() < need) list.reserve(std::max({std::size_t(16), need, 2 * list.capacity()}));
  for (int i = 0; i < amount; ++i) {
    engine::SceneObject* copy = world.Instantiate(original);
    if (parent) copy->SetParent(parent, true);
    copy->SetActive(false);
    list.push_back(copy);
  }
}
