#include "platform/core/pointer_index.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Addresses as allocators hand them out: aligned, many close together, some used again.
const void* Address(size_t k) {
    return reinterpret_cast<const void*>(uintptr_t(0x10000) + k * 16);
}

TEST(PointerIndex, AgreesWithAPlainMapThroughAddsRemovalsAndReuse) {
    platform::PointerIndex index;
    std::unordered_map<const void*, uint32_t> plain;
    std::mt19937 rng(11);
    std::uniform_int_distribution<size_t> pick(0, 5000);
    std::uniform_int_distribution<int> op(0, 9);
    for (uint32_t step = 0; step < 200000; ++step) {
        const void* key = Address(pick(rng));
        const int o = op(rng);
        if (o < 6) {
            index.Set(key, step);
            plain[key] = step;
        } else if (o < 9) {
            EXPECT_EQ(index.Erase(key), plain.erase(key) == 1);
        } else {
            const uint32_t* found = index.Find(key);
            auto it = plain.find(key);
            ASSERT_EQ(found != nullptr, it != plain.end());
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
        ASSERT_EQ(index.Size(), plain.size());
    }
    // Every key the plain map still holds is found with its number, none other.
    for (size_t k = 0; k <= 5000; ++k) {
        const uint32_t* found = index.Find(Address(k));
        auto it = plain.find(Address(k));
        ASSERT_EQ(found != nullptr, it != plain.end()) << k;
        if (found) {
            EXPECT_EQ(*found, it->second);
        }
    }
}

TEST(PointerIndex, RemovingInsideARunKeepsTheEntriesBehindItFindable) {
    platform::PointerIndex index;
    // Enough keys that runs of neighbours form in the table.
    for (uint32_t k = 0; k < 40000; ++k)
        index.Set(Address(k * 3), k);
    for (uint32_t k = 0; k < 40000; k += 2)
        ASSERT_TRUE(index.Erase(Address(k * 3)));
    for (uint32_t k = 0; k < 40000; ++k) {
        const uint32_t* found = index.Find(Address(k * 3));
        if (k % 2) {
            ASSERT_NE(found, nullptr) << k;
            EXPECT_EQ(*found, k);
        } else {
            EXPECT_EQ(found, nullptr) << k;
        }
    }
    EXPECT_FALSE(index.Erase(Address(0)));
    index.Clear();
    EXPECT_EQ(index.Find(Address(3)), nullptr);
    EXPECT_EQ(index.Size(), 0u);
}

} // namespace
