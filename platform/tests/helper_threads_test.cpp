// Helpers run every task, and each keeps to a processor of its own where there are enough,
// leaving the caller's own and one more.
#include "platform/system/helper_threads.h"
#include "platform/system/processors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

namespace {

TEST(HelperRun, EachHelperKeepsToAProcessorOfItsOwnLeavingTwo) {
    const std::vector<int> mine = platform::AllowedProcessors();
    // As many as there are processors for, past the first two.
    const int tasks = std::min(platform::HelperRun::MaxTasks(), int(mine.size()) - 2);
    if (tasks < 1)
        GTEST_SKIP() << "too few processors to spare";
    std::vector<std::vector<int>> allowed(static_cast<size_t>(tasks));
    std::atomic<int> ran{0};
    {
        platform::HelperRun run(tasks, [&](int i) {
            allowed[size_t(i)] = platform::AllowedProcessors();
            ++ran;
        });
        ASSERT_EQ(run.Started(), tasks);
    }
    EXPECT_EQ(ran.load(), tasks);
    std::set<int> taken;
    for (const std::vector<int>& a : allowed) {
        ASSERT_EQ(a.size(), 1u);
        EXPECT_TRUE(std::find(mine.begin(), mine.end(), a[0]) != mine.end());
        taken.insert(a[0]);
    }
    EXPECT_EQ(taken.size(), size_t(tasks));
    EXPECT_LE(taken.size() + 2, mine.size());
    // The caller is left as it was.
    EXPECT_EQ(platform::AllowedProcessors(), mine);
}

} // namespace
