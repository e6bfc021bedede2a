// Memory faulted in ahead by a thread of its own: every whole page of the range comes in, what
// was written stays, and a range too short or let go is no fault.
#include "platform/system/fault_in.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr size_t kPages = 512;

// Pages of [p, p + pages) the process has in memory.
size_t Resident(void* p, size_t pages) {
    std::vector<unsigned char> in(pages);
    if (mincore(p, pages * size_t(sysconf(_SC_PAGESIZE)), in.data()) != 0)
        return 0;
    size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

class FaultInTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_page = size_t(sysconf(_SC_PAGESIZE));
        m_bytes = kPages * m_page;
        void* p =
            mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(p, MAP_FAILED);
        m_data = static_cast<unsigned char*>(p);
    }
    void TearDown() override {
        if (m_data)
            munmap(m_data, m_bytes);
    }
    // Waits, as long as a busy machine may need, for `want` pages to be in.
    bool Comes(size_t want) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Resident(m_data, kPages) < want) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    size_t m_page = 0, m_bytes = 0;
    unsigned char* m_data = nullptr;
};

TEST_F(FaultInTest, EveryWholePageComesInAndKeepsWhatItHeld) {
    m_data[3 * m_page + 5] = 0x5A;
    m_data[400 * m_page] = 0xA5;
    ASSERT_LE(Resident(m_data, kPages), 2u);
    // The range starts and ends inside a page: those two are another's, left alone.
    platform::FaultInAhead(m_data + 10, m_bytes - 20);
    ASSERT_TRUE(Comes(kPages - 2)) << Resident(m_data, kPages);
    EXPECT_EQ(m_data[3 * m_page + 5], 0x5A);
    EXPECT_EQ(m_data[400 * m_page], 0xA5);
    EXPECT_EQ(m_data[200 * m_page + 17], 0);
}

TEST_F(FaultInTest, ARangeTooShortOrLetGoIsNoFault) {
    platform::FaultInAhead(m_data, m_page * 4);
    platform::FaultInAhead(nullptr, m_bytes);
    // Let go at once: the thread may find the range unmapped, or mapped again to another use.
    platform::FaultInAhead(m_data, m_bytes);
    munmap(m_data, m_bytes);
    m_data = nullptr;
    void* again =
        mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(again, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(again);
    for (size_t i = 0; i < m_bytes; i += m_page)
        EXPECT_EQ(bytes[i], 0) << i;
    munmap(again, m_bytes);
}

} // namespace
