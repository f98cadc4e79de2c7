/*
 * Replaces the global operator new and delete and the malloc family for the program it is linked
 * into, counts the allocations and forwards them to glibc. The operators go straight to the
 * __libc_ functions, so one new is not also counted as a malloc. Releases are not counted, and the
 * totals only grow, so a caller measures a stretch of work by subtracting two readings.
 */
#include "alloc_counter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>

// glibc's own entry points, so the replacements below can forward without counting twice.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
// Constant-initialised, so both are ready for allocations made by other static initialisers.
// Relaxed order is enough because no other data is published through them.
std::atomic<std::size_t> gNews{0};
std::atomic<std::size_t> gMallocs{0};

void* CountedNew(std::size_t n) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  // A request for 0 bytes becomes 1, because operator new must return a non-null pointer or throw.
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* CountedAlignedNew(std::size_t n, std::align_val_t a) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = __libc_memalign(static_cast<std::size_t>(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

AllocationCounts Allocations() {
  // Two separate loads: while other threads allocate, the pair is not a single snapshot.
  return {gNews.load(std::memory_order_relaxed), gMallocs.load(std::memory_order_relaxed)};
}

std::size_t AllocationCount() {
  return Allocations().Total();
}

void ReportAllocations(benchmark::State& state, const AllocationCounts& counted, double units,
                       const char* unit) {
  // With units at 0 or below the divisor is 1 and the plain totals are reported. 300 news over 60
  // frames give new_per_frame = 5.
  const double n = units > 0 ? units : 1;
  const double news = static_cast<double>(counted.news) / n;
  const double mallocs = static_cast<double>(counted.mallocs) / n;
  state.counters[std::string("new_per_") + unit] = news;
  state.counters[std::string("malloc_per_") + unit] = mallocs;
}

// The nothrow forms need no replacement: the standard library's defaults call these, so they are
// counted too.
void* operator new(std::size_t n) {
  return CountedNew(n);
}
void* operator new[](std::size_t n) {
  return CountedNew(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return CountedAlignedNew(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return CountedAlignedNew(n, a);
}
// One release function serves the plain, sized and aligned forms, since glibc finds the block's
// size itself and accepts memalign blocks and null.
void operator delete(void* p) noexcept {
  __libc_free(p);
}
void operator delete[](void* p) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}

extern "C" {
void* malloc(std::size_t n) {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, n);
}
// Counts one per call, even when the block is resized in place.
void* realloc(void* p, std::size_t n) {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void free(void* p) {
  __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  // A power of two no smaller than a pointer is also a multiple of its size, as POSIX requires. 24
  // is refused, since 24 & 23 is 16. Refused calls are not counted.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  gMallocs.fetch_add(1, std::memory_order_relaxed);
  void* p = __libc_memalign(alignment, n);
  // Errors come back as the return value, and *out is left untouched.
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
