// Asking for memory before it is read: a long row of small objects made one by one lies far
// apart in memory, and each first read of one waits for it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Brings the bytes [p, p + size) into the cache without waiting for them; reading them
// stays as it was. Null or empty asks for nothing.
inline void ReadAhead(const void* p, size_t size) {
    if (!p || size == 0)
        return;
    constexpr uintptr_t kLine = 64;
    const uintptr_t first = reinterpret_cast<uintptr_t>(p) & ~(kLine - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(p) + size - 1;
    for (uintptr_t a = first; a <= last; a += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(a));
}

} // namespace platform
