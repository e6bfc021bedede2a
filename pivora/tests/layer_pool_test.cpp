// Layer pixels kept from one paint to the next come back all 0, whatever the last paint set.
#include "pivora/document/layer_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

bool AllZero(const std::vector<uint32_t>& pixels, size_t words) {
    return std::all_of(pixels.begin(), pixels.begin() + std::ptrdiff_t(words),
                       [](uint32_t p) { return p == 0; });
}

TEST(LayerPoolTest, PixelsComeBackClearedForAnySize) {
    constexpr size_t kWords = 3000;
    std::vector<uint32_t> pixels = CLayerPool::Take(kWords);
    ASSERT_GE(pixels.size(), kWords);
    ASSERT_TRUE(AllZero(pixels, kWords));
    // Set where the paint said it drew, beyond the smaller size asked next.
    std::fill(pixels.begin() + 100, pixels.begin() + 2900, 0xFF123456u);
    CLayerPool::GiveBack(std::move(pixels), 100, 2900);
    std::vector<uint32_t> smaller = CLayerPool::Take(1000);
    ASSERT_GE(smaller.size(), size_t(1000));
    EXPECT_TRUE(AllZero(smaller, smaller.size())) << "stale pixels past the size asked";
    CLayerPool::GiveBack(std::move(smaller), 0, 0);
    EXPECT_TRUE(AllZero(CLayerPool::Take(kWords), kWords));
}

TEST(LayerPoolTest, PreparedLayersAreKeptForThePaint) {
    constexpr size_t kWords = 640 * 480;
    CLayerPool::Prepare(kWords, 3);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (CLayerPool::Kept(kWords) < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE(CLayerPool::Kept(kWords), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(AllZero(CLayerPool::Take(kWords), kWords));
    // More than is ever kept is not made.
    CLayerPool::Prepare(size_t(64) << 20, 2);
    EXPECT_EQ(CLayerPool::Kept(size_t(64) << 20), 0);
}

TEST(LayerPoolTest, APaintTakingLayersEndsThePreparation) {
    // Another size than the tests above keep.
    constexpr size_t kWords = 300 * 1000;
    constexpr int kLayers = 8;
    CLayerPool::Prepare(kWords, kLayers);
    std::vector<uint32_t> taken = CLayerPool::Take(kWords);
    ASSERT_TRUE(AllZero(taken, kWords));
    // Settled: the count stays the same for a while. Made on, the pool would come back to all it
    // was asked for, with the taken one still out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int kept = CLayerPool::Kept(kWords);
    auto same = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - same < std::chrono::milliseconds(300) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (const int now = CLayerPool::Kept(kWords); now != kept) {
            kept = now;
            same = std::chrono::steady_clock::now();
        }
    }
    EXPECT_LT(kept, kLayers);
    CLayerPool::GiveBack(std::move(taken), 0, 0);
}

} // namespace
