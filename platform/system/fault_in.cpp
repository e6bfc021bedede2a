#include "platform/system/fault_in.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// madvise(2): fault the pages in writable without writing to them (Linux 5.14 on).
constexpr int kPopulateWrite = 23;

// Less than this is faulted in sooner by its writer than a thread takes it.
constexpr size_t kLeastBytes = size_t(256) << 10;

// Faulted in a piece at a time: the kernel holds the process's map through each call, and a
// thread mapping memory meanwhile (an allocation, a thread's stack) waits until it is done.
constexpr uintptr_t kPiece = uintptr_t(256) << 10;

struct Range {
    uintptr_t first = 0, end = 0;
};

// One thread for every range asked for, kept: a thread started for each would map a stack for
// it, and wait, as the caller's own allocations then do, for the ranges being faulted in.
// Never destroyed: the thread may still be waiting as the process ends.
class Worker {
public:
    // Nothing is done when there is no thread for it: the writer faults the pages in as before.
    void Add(Range r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started) {
            try {
                std::thread([this] { Run(); }).detach();
            } catch (const std::system_error&) {
                return;
            }
            m_started = true;
        }
        m_ranges.push_back(r);
        m_added.notify_one();
    }

private:
    [[noreturn]] void Run() {
        for (;;) {
            Range r;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_added.wait(lock, [this] { return !m_ranges.empty(); });
                r = m_ranges.front();
                m_ranges.pop_front();
            }
            for (uintptr_t at = r.first; at < r.end; at += kPiece)
                madvise(reinterpret_cast<void*>(at), std::min(kPiece, r.end - at), kPopulateWrite);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_added;
    std::deque<Range> m_ranges;
    bool m_started = false;
};

Worker& TheWorker() {
    static Worker* worker = new Worker;
    return *worker;
}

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
    TheWorker().Add(Range{first, end});
}

} // namespace platform
