// Storage for the planes of a scan. A 16-bit scan of a target holds its raw
// plane and three 8-bit planes, some 90 MB for 3000 x 2000 pixels, all of it
// fresh memory: faulted in 4 KiB at a time, that costs more than filling it.
// The planes therefore ask the kernel for huge pages before they are first
// touched; where it has none to give, nothing changes.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqx::engine {

// Below this a plane is left to the allocator as it is.
inline constexpr size_t kLargePlaneBytes = size_t{4} << 20;

// Sizes plane to count zeroed samples, in storage advised for huge pages
// when it is large and new.
template <typename Sample>
void SizePlane(std::vector<Sample>& plane, size_t count) {
    const size_t bytes = count * sizeof(Sample);
    if (bytes >= kLargePlaneBytes && plane.capacity() < count) {
        std::vector<Sample>().swap(plane);
        plane.reserve(count);
        constexpr uintptr_t kPage = 4096;
        const uintptr_t begin = (reinterpret_cast<uintptr_t>(plane.data()) + kPage - 1) & ~(kPage - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(plane.data()) + bytes) & ~(kPage - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    plane.assign(count, Sample{});
}

}  // namespace tqx::engine
