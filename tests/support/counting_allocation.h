#pragma once

// Replaces the global allocation functions of the binary that includes this header with ones that
// count, so a test or a benchmark can show what a path takes from the heap. Include it in exactly
// one file of a binary.
#include <atomic>
#include <cstdlib>
#include <new>

namespace scorvane::testing {
inline std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  scorvane::testing::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// The blocks come from malloc above, which the compiler cannot see through operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop
