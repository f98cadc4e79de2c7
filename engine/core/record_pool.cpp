#include "engine/core/record_pool.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
constexpr std::size_t kClassStep = 64;  // bytes between size classes
constexpr std::size_t kClasses = 64;    // blocks up to 4 KiB are kept
constexpr std::size_t kRefillBytes = 4096;
struct FreeBlock {
  FreeBlock* next;
};
thread_local FreeBlock* tFree[kClasses] = {};
std::size_t ClassOf(std::size_t size) {
  return OUTPOST_PLAIN_RECORDS ? 0 : (size + kClassStep - 1) / kClassStep;
}

// Blocks a battle holds at its peak, by class (the busiest level played alone, with a quarter
// more): the scene objects, components, their lists and the routine frames of a wave. A world
// makes them all at its start, so no frame of its battles finds a class empty.
struct BattleNeed {
  std::size_t sizeClass, blocks;
};
constexpr BattleNeed kBattleNeeds[] = {{1, 5120}, {2, 4352}, {3, 1680}, {4, 208},
                                       {5, 96},   {6, 3960}, {46, 132}};

void Fill(std::size_t c, std::size_t count) {
  FreeBlock*& head = tFree[c - 1];
  const std::size_t bytes = c * kClassStep;
  auto* chunk = static_cast<unsigned char*>(::operator new(bytes * count));
  for (std::size_t i = count; i-- > 0;) {
    auto* f = reinterpret_cast<FreeBlock*>(chunk + i * bytes);
    f->next = head;
    head = f;
  }
}

// About 4 KiB at a time: a new peak of objects of one size (a pool growing by ten) costs one
// allocation, not one each.
void Refill(std::size_t c) {
  Fill(c, std::max<std::size_t>(1, kRefillBytes / (c * kClassStep)));
}
thread_local bool tPrepared = false;
}  // namespace

void SizedStorage::Prepare() {
  if (OUTPOST_PLAIN_RECORDS) return;
  if (!std::exchange(tPrepared, true))
    for (const BattleNeed& need : kBattleNeeds) Fill(need.sizeClass, need.blocks);
  for (std::size_t c = 1; c <= kClasses; ++c)
    if (!tFree[c - 1]) Refill(c);
}

void* SizedStorage::Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kClasses) return ::operator new(size);
  FreeBlock*& head = tFree[c - 1];
  if (!head) Refill(c);
  FreeBlock* f = head;
  head = f->next;
  return f;
}

void SizedStorage::Give(void* block, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kClasses) return ::operator delete(block);
  auto* f = static_cast<FreeBlock*>(block);
  f->next = tFree[c - 1];
  tFree[c - 1] = f;
}

}  // namespace engine
