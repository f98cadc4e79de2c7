#include "engine/core/record_pool.h"

namespace engine {

namespace {
constexpr std::size_t kClassStep = 64;  // bytes between size classes
constexpr std::size_t kClasses = 64;    // blocks up to 4 KiB are kept
struct FreeBlock {
  FreeBlock* next;
};
thread_local FreeBlock* tFree[kClasses] = {};
std::size_t ClassOf(std::size_t size) {
  return OUTPOST_PLAIN_RECORDS ? 0 : (size + kClassStep - 1) / kClassStep;
}
}  // namespace

void* SizedStorage::Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kClasses) return ::operator new(size);
  if (FreeBlock* f = tFree[c - 1]) {
    tFree[c - 1] = f->next;
    return f;
  }
  return ::operator new(c * kClassStep);
}

void SizedStorage::Give(void* block, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kClasses) return ::operator delete(block);
  auto* f = static_cast<FreeBlock*>(block);
  f->next = tFree[c - 1];
  tFree[c - 1] = f;
}

}  // namespace engine
