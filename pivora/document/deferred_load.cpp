#include "pivora/deferred_load.h"

#include "platform/system/processors.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

thread_local CDeferredLoad* t_gathering = nullptr;

// Below this a thread costs more than it saves, and small loads stay on the caller's thread.
constexpr size_t kTasksPerThread = 2048;
// Tasks a thread takes at a time: neighbours in load order share cache lines.
constexpr size_t kBatch = 256;

} // namespace

CDeferredLoad::CDeferredLoad() : m_outer(t_gathering) {
    t_gathering = this;
}

CDeferredLoad::~CDeferredLoad() {
    t_gathering = m_outer;
    for (Task* task : m_tasks) {
        if (!task)
            continue;
        try {
            task->FinishLoad();
        } catch (...) {
            // Unwinding already, or the load was given up: the object is left as it is.
        }
    }
}

uint32_t CDeferredLoad::Defer(Task* task) {
    CDeferredLoad* g = t_gathering;
    if (!g || g->m_finishing || g->m_tasks.size() >= kNone)
        return kNone;
    try {
        g->m_tasks.push_back(task);
    } catch (const std::bad_alloc&) {
        return kNone; // no room to wait: the caller does the work at once, as without a load
    }
    return uint32_t(g->m_tasks.size() - 1);
}

void CDeferredLoad::Forget(uint32_t place) {
    CDeferredLoad* g = t_gathering;
    if (g && place < g->m_tasks.size())
        g->m_tasks[place] = nullptr;
}

void CDeferredLoad::Finish() {
    // Each finished task's place is emptied; on a failure the places stay as they were, so a
    // task destroyed afterwards still finds its own.
    std::vector<Task*>& tasks = m_tasks;
    m_finishing = true;
    struct Finishing {
        bool& flag;
        ~Finishing() { flag = false; }
    } finishing{m_finishing};
    const size_t threads =
        std::min<size_t>(size_t(platform::UsableProcessors()), tasks.size() / kTasksPerThread);
    if (threads <= 1) {
        for (Task*& task : tasks) {
            if (!task)
                continue;
            Task* t = task;
            task = nullptr;
            t->FinishLoad();
        }
        tasks.clear();
        return;
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr first;
    std::mutex firstLock;
    auto work = [&] {
        for (;;) {
            const size_t from = next.fetch_add(kBatch, std::memory_order_relaxed);
            if (from >= tasks.size() || failed.load(std::memory_order_relaxed))
                return;
            const size_t to = std::min(tasks.size(), from + kBatch);
            for (size_t i = from; i < to; ++i) {
                Task* t = tasks[i];
                if (!t)
                    continue;
                tasks[i] = nullptr;
                try {
                    t->FinishLoad();
                } catch (...) {
                    std::lock_guard<std::mutex> hold(firstLock);
                    if (!first)
                        first = std::current_exception();
                    failed = true;
                }
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    try {
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had: the caller's does the rest.
    }
    work();
    for (std::thread& h : helpers)
        h.join();
    if (first)
        std::rethrow_exception(first);
    tasks.clear();
}
