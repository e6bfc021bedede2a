#include "platform/system/helper_threads.h"

#include "platform/system/processors.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// More helpers than this cost more to join than they save on the work this is for.
constexpr int kMaxHelpers = 7;

// The processors the process may use, read once (the helpers' own are narrowed run by run).
const std::vector<int>& ProcessProcessors() {
    static const std::vector<int> processors = AllowedProcessors();
    return processors;
}

// The processor each helper of a run keeps to, or -1: one each, none the caller's own (it goes
// on working) nor one more left to the others (the thread writing a paint's lines). Woken
// together, helpers were often put on one processor and shared it for milliseconds before the
// scheduler spread them, and work split in equal parts waits for the slowest (measured: a tenth
// of a split paint of 100,000 paths); a helper kept to the caller's processor took it from the
// caller instead.
std::vector<int> RunProcessors(int count) {
    std::vector<int> spare = ProcessProcessors();
    const int caller = sched_getcpu();
    spare.erase(std::remove(spare.begin(), spare.end(), caller), spare.end());
    std::vector<int> out(size_t(count), -1);
    for (size_t i = 0; i < out.size() && i + 1 < spare.size(); ++i)
        out[i] = spare[i + 1];
    return out;
}

// Keeps the calling thread to `processor`, or lets it go anywhere the process may for -1.
void KeepTo(int processor) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (processor >= 0)
        CPU_SET(processor, &set);
    else
        for (int c : ProcessProcessors())
            CPU_SET(c, &set);
    // Refused (the processor was taken from the process since): the thread stays as it was.
    if (CPU_COUNT(&set) > 0)
        sched_setaffinity(0, sizeof set, &set);
}

class Helper {
public:
    Helper() : m_thread([this] { Loop(); }) { m_thread.detach(); }

    void Start(std::function<void()> job) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = std::move(job);
        m_done = false;
        m_error = nullptr;
        m_wake.notify_one();
    }

    // What the job threw, once.
    std::exception_ptr Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done; });
        return std::exchange(m_error, nullptr);
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return bool(m_job); });
                job = std::move(m_job);
                m_job = nullptr;
            }
            std::exception_ptr error;
            try {
                job();
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = error;
            m_done = true;
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::function<void()> m_job;
    bool m_done = true;
    std::exception_ptr m_error;
    std::thread m_thread;
};

struct Pool {
    std::mutex busy;
    std::vector<std::unique_ptr<Helper>> helpers;
};

// Kept to the end of the process: a helper may be running a task's last lines at exit.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

thread_local bool t_inRun = false;

} // namespace

int HelperRun::MaxTasks() {
    return std::clamp(UsableProcessors() - 1, 0, kMaxHelpers);
}

HelperRun::HelperRun(int count, std::function<void(int)> task) {
    if (count <= 0 || count > MaxTasks() || t_inRun)
        return;
    Pool& pool = ThePool();
    if (!pool.busy.try_lock())
        return;
    t_inRun = true;
    while (int(pool.helpers.size()) < count)
        pool.helpers.push_back(std::make_unique<Helper>());
    const std::vector<int> processors = RunProcessors(count);
    for (int i = 0; i < count; ++i)
        pool.helpers[size_t(i)]->Start([task, i, processor = processors[size_t(i)]] {
            KeepTo(processor);
            t_inRun = true;
            task(i);
        });
    m_started = count;
}

void HelperRun::Wait(int i) {
    if (i < 0 || i >= m_started)
        return;
    if (std::exception_ptr error = ThePool().helpers[size_t(i)]->Wait())
        std::rethrow_exception(error);
}

HelperRun::~HelperRun() {
    if (!m_started)
        return;
    Pool& pool = ThePool();
    for (int i = 0; i < m_started; ++i)
        pool.helpers[size_t(i)]->Wait();
    t_inRun = false;
    pool.busy.unlock();
}

} // namespace platform
