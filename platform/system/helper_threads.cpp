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

// Processors of the process's own left to others: the thread calling the helpers and the one
// writing its lines.
constexpr int kLeftFree = 2;

// The processors the helpers keep to, one each, after the first kLeftFree the process may use.
// Woken together, helpers were often put on one processor and shared it for milliseconds before
// the scheduler spread them, and a task split in equal parts waits for the slowest (measured: a
// tenth of a split paint of 100,000 paths). Empty where there are too few to spare.
const std::vector<int>& HelperProcessors() {
    static const std::vector<int> processors = [] {
        std::vector<int> all;
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) != 0)
            return all;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                all.push_back(c);
        if (int(all.size()) <= kLeftFree)
            return std::vector<int>();
        return std::vector<int>(all.begin() + kLeftFree, all.end());
    }();
    return processors;
}

// Keeps the calling thread to helper `index`'s processor, where there is one for it.
void KeepToProcessor(int index) {
    const std::vector<int>& processors = HelperProcessors();
    if (index < 0 || size_t(index) >= processors.size())
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processors[size_t(index)], &set);
    // Refused (the processor was taken from the process since): the thread goes where it may.
    sched_setaffinity(0, sizeof set, &set);
}

class Helper {
public:
    explicit Helper(int index)
        : m_thread([this, index] {
              KeepToProcessor(index);
              Loop();
          }) {
        m_thread.detach();
    }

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
        pool.helpers.push_back(std::make_unique<Helper>(int(pool.helpers.size())));
    for (int i = 0; i < count; ++i)
        pool.helpers[size_t(i)]->Start([task, i] {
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
