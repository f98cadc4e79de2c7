#include "engine/physics/simulation_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine::detail {

namespace {

// The simulation allocates small blocks whenever objects enter and leave it (broadphase proxies,
// tree nodes, pair and manifold arrays). Size-class free lists, never given back, serve them after
// the first time, so pooled objects coming and going cost no heap allocation. Process-wide, as the
// library's allocator hook is.
class SimulationMemory {
 public:
  static void Install() {
    static const bool installed = [] {
      btAlignedAllocSetCustom(&Allocate, &Release);
      // A few chunks of every size up front, so the first battle of a program does not take them
      // one at a time as its bodies, shapes and pairs reach new peaks.
      std::lock_guard<std::mutex> lock(Mutex());
      for (std::uint32_t cls = 0; cls < kClasses; ++cls) {
        const std::size_t want = (std::size_t(16) << cls) <= 1024 ? 512 : 64;  // blocks
        for (std::size_t have = 0; have < want;) {
          const std::size_t added = AddChunk(cls);
          if (added == 0) break;
          have += added;
        }
      }
      return true;
    }();
    (void)installed;
  }

 private:
  static constexpr std::size_t kClasses = 9;  // 16 bytes to 4 KiB
  static constexpr std::uint64_t kMagic = 0x6f7574706f73746dull;
  static constexpr std::uint32_t kLarge = 0xFFFFFFFFu;
  struct alignas(16) Header {
    std::uint64_t magic;
    std::uint32_t sizeClass;
    std::uint32_t unused;
  };
  struct FreeBlock {
    FreeBlock* next;
  };

  // Never destroyed: simulation objects owned by statics may be freed during exit.
  static std::mutex& Mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
  }
  static FreeBlock** Lists() {
    static FreeBlock* lists[kClasses] = {};
    return lists;
  }

  static void* Allocate(std::size_t n) {
    std::uint32_t cls = 0;
    while (cls < kClasses && (std::size_t(16) << cls) < n) ++cls;
    if (cls == kClasses) {
      auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + n));
      if (!h) return nullptr;
      *h = {kMagic, kLarge, 0};
      return h + 1;
    }
    std::lock_guard<std::mutex> lock(Mutex());
    FreeBlock*& head = Lists()[cls];
    if (!head && AddChunk(cls) == 0) return nullptr;
    FreeBlock* b = head;
    head = b->next;
    return b;
  }

  // About 16 KiB at a time, so a new peak of bodies costs one allocation per size, not one each.
  // Called with the lock held; gives the number of blocks added.
  static std::size_t AddChunk(std::uint32_t cls) {
    FreeBlock*& head = Lists()[cls];
    const std::size_t stride = sizeof(Header) + (std::size_t(16) << cls);
    const std::size_t count = std::max<std::size_t>(1, 16384 / stride);
    auto* chunk = static_cast<unsigned char*>(std::malloc(stride * count));
    if (!chunk) return 0;
    for (std::size_t i = count; i-- > 0;) {
      auto* h = reinterpret_cast<Header*>(chunk + i * stride);
      *h = {kMagic, cls, 0};
      auto* b = reinterpret_cast<FreeBlock*>(h + 1);
      b->next = head;
      head = b;
    }
    return count;
  }

  static void Release(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->magic != kMagic) {  // not ours (allocated before the hook was set)
      std::free(p);
      return;
    }
    if (h->sizeClass == kLarge) {
      std::free(h);
      return;
    }
    std::lock_guard<std::mutex> lock(Mutex());
    auto* b = static_cast<FreeBlock*>(p);
    b->next = Lists()[h->sizeClass];
    Lists()[h->sizeClass] = b;
  }
};

}  // namespace

void InstallSimulationMemory() {
  SimulationMemory::Install();
}

}  // namespace engine::detail
