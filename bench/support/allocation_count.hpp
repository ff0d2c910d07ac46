#pragma once

// Counts every operator new of the program that includes it; include it in one file only (it
// replaces the global operators). Bullet's own allocations, which bypass operator new, are counted
// apart once CountBulletAllocations has been called, before Bullet allocates anything.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {

inline long allocationCount = 0;
inline long bulletAllocationCount = 0;

inline void CountBulletAllocations() {
    btAlignedAllocSetCustom(
        [](std::size_t size) {
            ++bulletAllocationCount;
            return std::malloc(size);
        },
        [](void* memory) { std::free(memory); });
}

}  // namespace bench_support

// None of the three is inlined, or GCC pairs malloc and free across call sites and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++bench_support::allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
