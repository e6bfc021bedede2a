// A run of a row's articles taken from both ends at once: the thread drawing it in order takes
// articles from the front, and a helper drawing it under what it already drew takes them from
// the back. Each article is taken by one of them only, so the run's end between them falls
// where both meet, however fast each is.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

class CRowClaims {
public:
    // The most articles a run may reach to.
    static constexpr size_t kMax = 0xFFFFFFFFu;

    // The run [front, back), both at most kMax.
    void Set(size_t front, size_t back) { m_ends.store(Pack(front, back)); }

    // Takes up to n articles from the front: [*first, *first + got); 0 once none is left.
    size_t Front(size_t n, size_t* first) { return Take(n, first, false); }

    // Takes up to n articles from the back: [*first, *first + got); 0 once none is left.
    size_t Back(size_t n, size_t* first) { return Take(n, first, true); }

    // Gives back what the front's taker took from `at` on and did not draw. Only the front
    // moves the front, and the back never passes it, so the run stays whole.
    void GiveBackFront(size_t at) {
        uint64_t e = m_ends.load();
        while (!m_ends.compare_exchange_weak(e, Pack(at, BackOf(e)))) {
        }
    }

    // Gives back what the back's taker took below `at` and did not draw.
    void GiveBackBack(size_t at) {
        uint64_t e = m_ends.load();
        while (!m_ends.compare_exchange_weak(e, Pack(FrontOf(e), at))) {
        }
    }

    // Where the front is now: once none is left, where both met.
    size_t FrontNow() const { return FrontOf(m_ends.load()); }
    bool Empty() const { return Left() == 0; }
    // How many articles are left to take.
    size_t Left() const {
        const uint64_t e = m_ends.load();
        return FrontOf(e) >= BackOf(e) ? 0 : BackOf(e) - FrontOf(e);
    }

private:
    size_t Take(size_t n, size_t* first, bool fromBack) {
        uint64_t e = m_ends.load();
        for (;;) {
            const size_t f = FrontOf(e), b = BackOf(e);
            if (f >= b)
                return 0;
            const size_t got = std::min(n, b - f);
            const uint64_t next = fromBack ? Pack(f, b - got) : Pack(f + got, b);
            if (m_ends.compare_exchange_weak(e, next)) {
                *first = fromBack ? b - got : f;
                return got;
            }
        }
    }

    static uint64_t Pack(size_t front, size_t back) { return uint64_t(front) << 32 | back; }
    static size_t FrontOf(uint64_t e) { return size_t(e >> 32); }
    static size_t BackOf(uint64_t e) { return size_t(e & kMax); }

    std::atomic<uint64_t> m_ends{0};
};
