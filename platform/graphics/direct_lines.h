// Thin solid lines written straight into 32-bit pixels with the painter's own stepping, and the
// queue that hands long runs of them to a worker thread: a design seen whole is a stream of
// short paths, and while their pixels are written the caller goes on to the next articles.
#pragma once

#include "platform/graphics/gdi.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::detail {

// Where and how lines are written; the bounds are inclusive.
struct DirectTarget {
    uint8_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    uint32_t colour = 0;
    bool xorMode = false;

    bool Contains(POINT p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
};

// One line without its last pixel (26.6 fixed point, 16.16 increments, the end with the larger
// coordinate left out); false, writing nothing, when an end lies outside the bounds.
bool DirectSegment(const DirectTarget& t, POINT a, POINT b);

// Lines and curves from pts[0] through the rest by types (PT_LINETO, three PT_BEZIERTO; other
// types move), the curves flattened as paths flatten them. Every point lies inside the bounds:
// a curve keeps inside its points, so every line of it is written.
void DirectRun(const DirectTarget& t, const POINT* pts, const BYTE* types, int count);

// As DirectRun in copy mode, writing only pixels that are still 0 and noting each one written in
// `set`: runs drawn last to first this way set the pixels they would set drawn first to last.
void DirectRunUnder(const DirectTarget& t, const POINT* pts, const BYTE* types, int count,
                    std::vector<uint32_t*>& set);

// Runs of one surface, written in the order added: short spells at once when finished, long
// ones on a worker thread while more are added. Used by one thread at a time, as the surface.
class DirectLineQueue {
public:
    DirectLineQueue();
    ~DirectLineQueue();
    DirectLineQueue(const DirectLineQueue&) = delete;
    DirectLineQueue& operator=(const DirectLineQueue&) = delete;

    // Points and types are copied; every point lies inside the target's bounds.
    void Add(const DirectTarget& t, const POINT* pts, const BYTE* types, int count);
    // Every run added so far is in the pixels on return.
    void Finish();
    bool Empty() const { return !m_filling || m_filling->entries.empty(); }

    struct Entry {
        DirectTarget target;
        uint32_t first;
        int count;
    };
    struct Batch {
        DirectLineQueue* owner = nullptr;
        std::vector<Entry> entries;
        std::vector<POINT> pts;
        std::vector<BYTE> types;
        void Run() const;
        void Clear();
    };

private:
    void HandOver();

    std::unique_ptr<Batch> m_filling;
    uint64_t m_handed = 0;
    // Counted by the worker under its lock.
    uint64_t m_done = 0;
    friend class DirectLineWorker;
};

} // namespace platform::detail
