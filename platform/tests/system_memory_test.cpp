#include "platform/system/system_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using platform::ParseMemInfo;

TEST(SystemMemory, ReadsTheAvailableAndTotalFiguresInKilobytes) {
    const auto m = ParseMemInfo("MemTotal:       16314500 kB\n"
                                "MemFree:          812340 kB\n"
                                "MemAvailable:    9876543 kB\n"
                                "Buffers:          123456 kB\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(16314500ULL * 1024, m->totalBytes);
    EXPECT_EQ(9876543ULL * 1024, m->availableBytes);
}

TEST(SystemMemory, WhatCannotBeReadIsUnknown) {
    const char* cases[] = {
        "",
        // Kernels before the estimate have no MemAvailable; MemFree is no stand-in for it.
        "MemTotal:       16314500 kB\nMemFree:          812340 kB\n",
        "MemAvailable:    9876543 kB\n",
        "MemTotal:       16314500 kB\nMemAvailable:   lots kB\n",
        "MemTotal:       16314500 kB\nMemAvailableX:   9876543 kB\n",
        "MemTotal: 16314500 kB\nMemAvailable: 99999999999999999999999 kB\n",
    };
    for (const char* text : cases)
        EXPECT_FALSE(ParseMemInfo(text)) << text;
}

TEST(SystemMemory, TheProviderStandsInForTheSystemUntilRemoved) {
    {
        platform::ScopedSystemMemory fake([] { return std::optional<platform::SystemMemory>(); });
        EXPECT_FALSE(platform::QuerySystemMemory());
    }
    {
        platform::ScopedSystemMemory fake([] {
            return std::optional(platform::SystemMemory{1, 2});
        });
        const auto m = platform::QuerySystemMemory();
        ASSERT_TRUE(m);
        EXPECT_EQ(1u, m->availableBytes);
    }
    // This machine's own figures: a kernel with /proc tells both.
    const auto m = platform::QuerySystemMemory();
    ASSERT_TRUE(m);
    EXPECT_LT(0u, m->availableBytes);
    EXPECT_LE(m->availableBytes, m->totalBytes);
}

// A control-group tree of files under a folder of the test's own.
class CgroupTree {
public:
    CgroupTree() {
        m_root = std::filesystem::temp_directory_path() /
                 ("cgroup-tree-" + std::to_string(::getpid()) + "-" + std::to_string(s_count++));
    }
    ~CgroupTree() { std::filesystem::remove_all(m_root); }
    void Put(const std::string& path, const std::string& text) {
        const std::filesystem::path file = m_root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string Root() const { return m_root.string(); }

private:
    static inline int s_count = 0;
    std::filesystem::path m_root;
};

constexpr ULONGLONG kMiB = ULONGLONG(1) << 20;

TEST(SystemMemory, TheTightestControlGroupAlongTheProcesssGroupsLimitsIt) {
    struct Case {
        const char* name;
        const char* cgroup;
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<ULONGLONG> limit, room;
    };
    const Case cases[] = {
        {"version 2: the group's own limit, less what it uses without its droppable cache",
         "0::/user/app\n",
         {{"sys/fs/cgroup/user/app/memory.max", "1073741824\n"},
          {"sys/fs/cgroup/user/app/memory.current", "419430400\n"},
          {"sys/fs/cgroup/user/app/memory.stat", "anon 1\ninactive_file 104857600\nfile 9\n"}},
         1024 * kMiB,
         (1024 - 300) * kMiB},
        {"version 2: an ancestor's tighter limit holds",
         "0::/user/app\n",
         {{"sys/fs/cgroup/user/app/memory.max", "max\n"},
          {"sys/fs/cgroup/user/memory.max", "536870912\n"},
          {"sys/fs/cgroup/user/memory.current", "134217728\n"}},
         512 * kMiB,
         384 * kMiB},
        {"version 1: the memory controller's group",
         "4:memory:/jobs/one\n3:cpuset:/\n",
         {{"sys/fs/cgroup/memory/jobs/one/memory.limit_in_bytes", "268435456\n"},
          {"sys/fs/cgroup/memory/jobs/one/memory.usage_in_bytes", "201326592\n"},
          {"sys/fs/cgroup/memory/jobs/one/memory.stat", "total_inactive_file 67108864\n"}},
         256 * kMiB,
         128 * kMiB},
        {"version 1 says no limit with a huge number",
         "4:memory:/\n",
         {{"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
         std::nullopt,
         std::nullopt},
        {"a group over its limit has no room",
         "0::/full\n",
         {{"sys/fs/cgroup/full/memory.max", "100\n"},
          {"sys/fs/cgroup/full/memory.current", "200\n"}},
         100,
         0},
        {"unreadable or damaged figures limit nothing",
         "0::/odd\n",
         {{"sys/fs/cgroup/odd/memory.max", "lots\n"}},
         std::nullopt,
         std::nullopt},
        {"no group files at all", "0::/\n", {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgroupTree tree;
        for (const auto& [path, text] : c.files)
            tree.Put(path, text);
        const auto found = platform::CgroupMemoryLimit(c.cgroup, tree.Root());
        ASSERT_EQ(found.has_value(), c.limit.has_value());
        if (found) {
            EXPECT_EQ(*c.limit, found->limitBytes);
            EXPECT_EQ(*c.room, found->roomBytes);
        }
    }
}

// In a child under an address-space limit, the process's room is what the limit leaves.
TEST(SystemMemory, AnAddressSpaceLimitBoundsWhatTheProcessMayStillTake) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto before = platform::AddressSpaceLimit();
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        const ULONGLONG mapped = ULONGLONG(pages) * ULONGLONG(::sysconf(_SC_PAGESIZE));
        rlimit limit = {rlim_t(mapped + 512 * kMiB), rlim_t(mapped + 512 * kMiB)};
        if (before || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        const auto own = platform::AddressSpaceLimit();
        const auto m = platform::QuerySystemMemory();
        const bool ok = own && own->roomBytes <= 512 * kMiB && own->roomBytes > 256 * kMiB && m &&
                        m->availableBytes <= own->roomBytes;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

} // namespace
