// Work a loaded object leaves for the end of its tree's load. A design of many curves fits each
// one from its points as it is read; gathered, the fits run at the end over the processors the
// program has, each on its own object.
#pragma once

#include <cstdint>
#include <vector>

class CDeferredLoad {
public:
    class Task {
    public:
        // Runs on any thread, beside other tasks: it may touch its own object only.
        virtual void FinishLoad() = 0;

    protected:
        ~Task() = default;
    };

    static constexpr uint32_t kNone = UINT32_MAX;

    // Gathers the tasks this thread defers until it is finished or destroyed; a gathering
    // begun inside another is the inner one's until it ends.
    CDeferredLoad();
    // What was left unfinished (a load that failed) is finished here, one after another.
    ~CDeferredLoad();
    CDeferredLoad(const CDeferredLoad&) = delete;
    CDeferredLoad& operator=(const CDeferredLoad&) = delete;

    // Leaves `task` to this thread's gathering and returns its place, or kNone when nothing
    // gathers: the caller then does the work at once.
    static uint32_t Defer(Task* task);
    // A task destroyed before its turn takes itself out by its place.
    static void Forget(uint32_t place);

    // Finishes every task left, spread over threads when there are many; the first exception
    // a task throws is thrown again here, after every thread has ended.
    void Finish();

private:
    std::vector<Task*> m_tasks;
    CDeferredLoad* m_outer = nullptr;
    // Tasks running: what they would defer is done at once.
    bool m_finishing = false;
};
