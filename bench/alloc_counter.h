#pragma once
// Every benchmark program counts heap allocations through a replaced operator new, so figures can
// report allocations per frame or per load.
#include <cstddef>

std::size_t AllocationCount();
