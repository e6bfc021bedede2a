#include "platform/system/fault_in.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// madvise(2): fault the pages in writable without writing to them (Linux 5.14 on).
constexpr int kPopulateWrite = 23;

// Less than this is faulted in sooner by its writer than a thread starts.
constexpr size_t kLeastBytes = size_t(256) << 10;

} // namespace

void FaultInAhead(void* data, size_t bytes) {
    if (!data || bytes < kLeastBytes)
        return;
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0)
        return;
    // Whole pages inside the range only: a page it shares with other memory is left alone.
    const uintptr_t p = uintptr_t(page);
    const uintptr_t first = (uintptr_t(data) + p - 1) / p * p;
    const uintptr_t end = (uintptr_t(data) + bytes) / p * p;
    if (end <= first)
        return;
    try {
        std::thread([first, end] {
            madvise(reinterpret_cast<void*>(first), end - first, kPopulateWrite);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the writer faults the pages in as before.
    }
}

} // namespace platform
