#pragma once
// Counts heap allocations at the malloc level (malloc, calloc, realloc, aligned forms and
// therefore every operator new and every C library using them), for benchmarks and the
// simulator that prove a path allocates nothing. The counting wrappers are linked into any
// program that uses this header's functions. They forward to glibc; with another C library
// (a web build) nothing is wrapped and the counts stay 0.

#include <cstdint>

namespace engine {

class AllocationCounter {
 public:
  // Total allocations since the program started (relaxed atomic; any thread).
  static uint64_t count();
  // Allocations on this thread only.
  static uint64_t threadCount();
};

}  // namespace engine
