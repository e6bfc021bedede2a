#include "pivora/deferred_load.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Counts its runs; throws on its run when asked to; takes itself out when destroyed early.
class Job : public CDeferredLoad::Task {
public:
    explicit Job(bool throws = false) : m_throws(throws) {}
    ~Job() {
        if (place != CDeferredLoad::kNone)
            CDeferredLoad::Forget(place);
    }
    void Defer() {
        place = CDeferredLoad::Defer(this);
        if (place == CDeferredLoad::kNone)
            FinishLoad();
    }
    void FinishLoad() override {
        place = CDeferredLoad::kNone;
        ++runs;
        if (m_throws)
            throw std::runtime_error("no room");
    }
    uint32_t place = CDeferredLoad::kNone;
    std::atomic<int> runs{0};

private:
    bool m_throws;
};

using Jobs = std::vector<std::unique_ptr<Job>>;

Jobs Make(int n, int throwing = -1) {
    Jobs jobs;
    for (int i = 0; i < n; ++i)
        jobs.push_back(std::make_unique<Job>(i == throwing));
    return jobs;
}

} // namespace

// Without a gathering the work is done at once; within one it waits for the end, where every
// task runs once, on one thread or many.
TEST(DeferredLoad, EveryTaskRunsOnceAtTheEndOnOneThreadOrMany) {
    Job alone;
    alone.Defer();
    EXPECT_EQ(alone.runs, 1);
    for (int n : {3, 50000}) {
        Jobs jobs = Make(n);
        CDeferredLoad gathering;
        for (auto& j : jobs)
            j->Defer();
        EXPECT_EQ(jobs[0]->runs, 0) << n;
        gathering.Finish();
        for (auto& j : jobs)
            ASSERT_EQ(j->runs, 1) << n;
    }
}

// A task destroyed before the end is not run; one deferred in an inner gathering is the
// inner one's, and the outer one's places stay its own.
TEST(DeferredLoad, DestroyedTasksAreForgottenAndGatheringsNest) {
    Jobs outer = Make(3);
    CDeferredLoad gathering;
    outer[0]->Defer();
    outer[1]->Defer();
    {
        Jobs inner = Make(5000);
        CDeferredLoad nested;
        for (auto& j : inner)
            j->Defer();
        inner[17].reset();
        inner[4000].reset();
        nested.Finish();
        for (auto& j : inner) {
            if (j) {
                EXPECT_EQ(j->runs, 1);
            }
        }
    }
    outer[2]->Defer();
    outer[1].reset();
    gathering.Finish();
    EXPECT_EQ(outer[0]->runs, 1);
    EXPECT_EQ(outer[2]->runs, 1);
}

// A task that throws ends the finishing with its exception; what is left keeps its place, so
// tasks destroyed by the failed load still take themselves out, and the rest run at the end.
TEST(DeferredLoad, AThrowingTaskIsThrownAgainAndTheRestStayInPlace) {
    for (int n : {10, 50000}) {
        Jobs jobs = Make(n, 2);
        auto gathering = std::make_unique<CDeferredLoad>();
        for (auto& j : jobs)
            j->Defer();
        EXPECT_THROW(gathering->Finish(), std::runtime_error) << n;
        std::vector<Job*> kept;
        for (size_t i = 0; i < jobs.size(); ++i) {
            if (i % 2)
                jobs[i].reset();
            else
                kept.push_back(jobs[i].get());
        }
        gathering.reset();
        for (Job* j : kept)
            EXPECT_EQ(j->runs, 1) << n;
    }
}
