#pragma once
// Free lists for small bookkeeping records (event handlers, routine records, map nodes) that come
// and go while a game plays: a record freed anywhere serves the next one of its size, so a steady
// frame that subscribes, starts or ends things allocates nothing once the peak has been seen, and
// the memory outlives the world and its scene loads (per thread, never given back to the heap).
// A new peak takes a block of records at once rather than one allocation each.
//
// Under AddressSanitizer every record is its own allocation, so the sanitizer still sees each life.
#include <cstddef>
#include <new>

namespace engine {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OUTPOST_PLAIN_RECORDS 1
#endif
#endif
#ifndef OUTPOST_PLAIN_RECORDS
#define OUTPOST_PLAIN_RECORDS 0
#endif

template <std::size_t Size, std::size_t Align>
class RecordStorage {
 public:
  static void* Take() {
    if (OUTPOST_PLAIN_RECORDS) return ::operator new(Size, std::align_val_t{Align});
    Free*& head = Head();
    if (!head) Refill(head);
    Free* f = head;
    head = f->next;
    return f;
  }
  // Makes sure `count` records wait in the free list (taking them once and giving them back).
  static void Prepare(std::size_t count) {
    if (OUTPOST_PLAIN_RECORDS) return;
    std::size_t have = 0;
    for (Free* f = Head(); f && have < count; f = f->next) ++have;
    for (; have < count; have += kBlock) Refill(Head());
  }
  static void Give(void* record) noexcept {
    if (OUTPOST_PLAIN_RECORDS) return ::operator delete(record, std::align_val_t{Align});
    Free*& head = Head();
    auto* f = static_cast<Free*>(record);
    f->next = head;
    head = f;
  }

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t kAlign = Align < alignof(Free) ? alignof(Free) : Align;
  static constexpr std::size_t kStride = (Size + kAlign - 1) / kAlign * kAlign;
  static constexpr std::size_t kBlock = 64;  // records per block
  static Free*& Head() {
    thread_local Free* head = nullptr;
    return head;
  }
  static void Refill(Free*& head) {
    auto* block = static_cast<unsigned char*>(::operator new(kStride * kBlock, std::align_val_t{kAlign}));
    for (std::size_t i = kBlock; i-- > 0;) {
      auto* f = reinterpret_cast<Free*>(block + i * kStride);
      f->next = head;
      head = f;
    }
  }
};

// Blocks of any size in classes of 64 bytes up to 4 KiB, one free list per class (per thread,
// kept for reuse, never given back, refilled about 4 KiB at a time): the objects and components a
// scene or a pool's growth makes take the memory of those an earlier scene left; coroutine frames
// take those of ended routines. Larger blocks go to the heap as usual.
class SizedStorage {
 public:
  // Fills every class that is empty once, and the classes a battle holds most of to the peak of
  // the busiest level: a world calls it at its start, so even the first battle of a program finds
  // blocks for every object and routine it makes.
  static void Prepare();
  static void* Take(std::size_t size);
  static void Give(void* block, std::size_t size) noexcept;
};

// A standard allocator for node containers (std::map, std::list): single nodes come from the
// record storage of their size; anything larger goes to the heap as usual.
template <class T>
struct RecordAllocator {
  using value_type = T;
  RecordAllocator() = default;
  template <class U>
  RecordAllocator(const RecordAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n == 1) return static_cast<T*>(RecordStorage<sizeof(T), alignof(T)>::Take());
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1) return RecordStorage<sizeof(T), alignof(T)>::Give(p);
    ::operator delete(p, std::align_val_t{alignof(T)});
  }
  template <class U>
  bool operator==(const RecordAllocator<U>&) const noexcept {
    return true;
  }
};

// A standard allocator whose blocks come from the sized storage: small vectors that are made with
// every object (its list of components) take memory an earlier object gave back.
template <class T>
struct SizedAllocator {
  using value_type = T;
  SizedAllocator() = default;
  template <class U>
  SizedAllocator(const SizedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(SizedStorage::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { SizedStorage::Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SizedAllocator<U>&) const noexcept {
    return true;
  }
};

// Class-level operator new/delete from the record storage, for records held by unique_ptr.
template <class T>
struct PooledRecord {
  static void* operator new(std::size_t size) {
    return size == sizeof(T) ? RecordStorage<sizeof(T), alignof(T)>::Take() : ::operator new(size);
  }
  static void operator delete(void* p, std::size_t size) noexcept {
    if (size == sizeof(T)) return RecordStorage<sizeof(T), alignof(T)>::Give(p);
    ::operator delete(p);
  }
};

}  // namespace engine
