#include "platform/system/system_memory.h"

#include <gtest/gtest.h>

#include <optional>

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

} // namespace
