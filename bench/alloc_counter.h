#pragma once
// Every benchmark program counts heap allocations, so figures can report allocations per frame or
// per load: those made through operator new, and those made by calling the malloc family directly
// (the physics and navigation libraries allocate that way).
#include <cstddef>

namespace benchmark {
class State;
}

struct AllocationCounts {
  std::size_t news = 0;     // operator new, every form
  std::size_t mallocs = 0;  // malloc, calloc, realloc and the aligned forms called directly
  std::size_t Total() const { return news + mallocs; }
  AllocationCounts operator-(const AllocationCounts& o) const { return {news - o.news, mallocs - o.mallocs}; }
  AllocationCounts& operator+=(const AllocationCounts& o) {
    news += o.news;
    mallocs += o.mallocs;
    return *this;
  }
};

AllocationCounts Allocations();
// Both kinds together.
std::size_t AllocationCount();

// Sets the "new_per_<unit>" and "malloc_per_<unit>" counters. Measure around the work itself (read
// before and after it inside the loop), not around the loop: the benchmark library allocates too.
void ReportAllocations(benchmark::State& state, const AllocationCounts& counted, double units,
                       const char* unit = "frame");
