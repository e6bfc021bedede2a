// Threads kept for the life of the process for work split across the processors. A thread
// keeps what it made for itself (its drawing objects among them) from one task to the next:
// threads started per task would leave that behind each time.
#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace platform {

// Runs task(0) ... task(count - 1), each on a kept thread of its own, while the caller goes on.
// One run at a time: a run begun while another is under way (or from inside a task) starts no
// task, and the caller does the work itself. Where the process may use enough processors, each
// task's thread keeps to one of its own, neither the caller's nor one more left to others.
class HelperRun {
public:
    HelperRun(int count, std::function<void(int)> task);
    // Waits for every task that started.
    ~HelperRun();
    HelperRun(const HelperRun&) = delete;
    HelperRun& operator=(const HelperRun&) = delete;

    // How many tasks started: count, or 0.
    int Started() const { return m_started; }
    // Waits until task i has returned; what it threw is thrown here (once).
    void Wait(int i);

    // How many tasks a run can have at most on this machine: the processors this process may
    // use, less the caller's.
    static int MaxTasks();

private:
    int m_started = 0;
};

} // namespace platform
