#include "platform/graphics/direct_lines.h"

#include "platform/graphics/flatten.h"
#include "platform/system/processors.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::detail {

namespace {

// n / d as 64-bit division gives it; a short line's fits 32 bits, whose division costs a
// fraction of the wide one's, once for every line.
inline int64_t Quotient(int64_t n, int64_t d) {
    if (n >= INT32_MIN && n <= INT32_MAX && d >= INT32_MIN && d <= INT32_MAX && d != -1)
        return int32_t(n) / int32_t(d);
    return n / d;
}

template <class Plot> void StepLine(int xa, int ya, int xb, int yb, Plot plot) {
    int64_t x1 = int64_t(xa) * 64, y1 = int64_t(ya) * 64, x2 = int64_t(xb) * 64,
            y2 = int64_t(yb) * 64;
    const int64_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx < dy) {
        if (y1 > y2)
            std::swap(x1, x2), std::swap(y1, y2);
        const int64_t inc = Quotient((x2 - x1) * 65536, y2 - y1);
        int64_t x = x1 * 1024, y = (y1 + 32) >> 6;
        const int64_t ys = (y2 + 32) >> 6;
        x += ((y * 64) + (inc > 0 ? 32 : 0) - y1) * inc >> 6;
        for (; y < ys; ++y, x += inc)
            plot(int(x >> 16), int(y));
    } else {
        if (x1 > x2)
            std::swap(x1, x2), std::swap(y1, y2);
        const int64_t inc = Quotient((y2 - y1) * 65536, x2 - x1);
        int64_t y = y1 * 1024, x = (x1 + 32) >> 6;
        const int64_t xs = (x2 + 32) >> 6;
        y += ((x * 64) + (inc > 0 ? 32 : 0) - x1) * inc >> 6;
        for (; x < xs; ++x, y += inc)
            plot(int(x), int(y >> 16));
    }
}

// The lines of a run by types (PT_LINETO, three PT_BEZIERTO flattened as paths flatten them;
// other types move), each given to segment(from, to) in turn.
template <class Segment>
void EachSegment(const POINT* pts, const BYTE* types, int count, Segment&& segment) {
    for (int i = 1; i < count;) {
        if (types[i] == PT_BEZIERTO && i + 2 < count) {
            POINT last = pts[i - 1];
            FlattenBezierTo(pts[i - 1], pts[i], pts[i + 1], pts[i + 2], [&](POINT pt) {
                segment(last, pt);
                last = pt;
            });
            i += 3;
        } else {
            if (types[i] == PT_LINETO)
                segment(pts[i - 1], pts[i]);
            ++i;
        }
    }
}

// Runs handed over at once, and how many may wait before the one adding waits too.
constexpr size_t kHandOverPoints = 32768;
constexpr size_t kMaxWaiting = 4;
// Room a batch is made with: the last run added may take it past the hand-over, and a design
// seen whole averages a dozen points a run.
constexpr size_t kBatchPoints = kHandOverPoints + 4096;
constexpr size_t kBatchRuns = kBatchPoints / 8;

// DirectSegment's work, inlined into the runs: a call per line of a few pixels costs as much as
// its pixels.
[[gnu::always_inline]] inline bool WriteSegment(const DirectTarget& t, POINT a, POINT b) {
    if (!t.Contains(a) || !t.Contains(b))
        return false;
    // The painter sets no pixel for a line without length with this pen; a design seen
    // whole flattens into many.
    if (a.x == b.x && a.y == b.y)
        return true;
    uint8_t* const bits = t.bits;
    const std::ptrdiff_t stride = t.stride;
    const uint32_t colour = t.colour;
    if (t.xorMode)
        StepLine(a.x, a.y, b.x, b.y, [&](int x, int y) {
            reinterpret_cast<uint32_t*>(bits + y * stride)[x] ^= colour;
        });
    else
        StepLine(a.x, a.y, b.x, b.y,
                 [&](int x, int y) { reinterpret_cast<uint32_t*>(bits + y * stride)[x] = colour; });
    return true;
}

} // namespace

bool DirectSegment(const DirectTarget& t, POINT a, POINT b) {
    return WriteSegment(t, a, b);
}

void DirectRun(const DirectTarget& t, const POINT* pts, const BYTE* types, int count) {
    EachSegment(pts, types, count, [&](POINT a, POINT b) { WriteSegment(t, a, b); });
}

void DirectRunUnder(const DirectTarget& t, const POINT* pts, const BYTE* types, int count,
                    std::vector<uint32_t*>& set) {
    auto segment = [&](POINT a, POINT b) {
        if (!t.Contains(a) || !t.Contains(b) || (a.x == b.x && a.y == b.y))
            return;
        StepLine(a.x, a.y, b.x, b.y, [&](int x, int y) {
            uint32_t* p = reinterpret_cast<uint32_t*>(t.bits + y * t.stride) + x;
            if (*p == 0) {
                *p = t.colour;
                set.push_back(p);
            }
        });
    };
    EachSegment(pts, types, count, segment);
}

void DirectLineQueue::Batch::Run() const {
    for (const Entry& e : entries)
        DirectRun(e.target, pts.data() + e.first, types.data() + e.first, e.count);
}

void DirectLineQueue::Batch::Clear() {
    entries.clear();
    pts.clear();
    types.clear();
}

namespace {

// A batch with room for a hand-over's runs, so that filling it moves nothing; `touched`, its
// pages are faulted in too (on a thread with nothing else to do, instead of the one filling it).
std::unique_ptr<DirectLineQueue::Batch> NewBatch(bool touched) {
    auto b = std::make_unique<DirectLineQueue::Batch>();
    if (touched) {
        b->entries.resize(kBatchRuns);
        b->pts.resize(kBatchPoints);
        b->types.resize(kBatchPoints);
        b->Clear();
    } else {
        b->entries.reserve(kBatchRuns);
        b->pts.reserve(kBatchPoints);
        b->types.reserve(kBatchPoints);
    }
    return b;
}

} // namespace

// One thread for every surface, started when first needed and kept to the end of the process
// (a surface may be a static that outlives the others).
class DirectLineWorker {
public:
    static DirectLineWorker* Get() {
        static DirectLineWorker* worker =
            platform::UsableProcessors() > 1 ? new DirectLineWorker : nullptr;
        return worker;
    }

    void Hand(std::unique_ptr<DirectLineQueue::Batch> batch) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_waiting.size() < kMaxWaiting; });
        ++batch->owner->m_handed;
        m_waiting.push_back(std::move(batch));
        m_work.notify_one();
    }

    void WaitFor(DirectLineQueue* q) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [q] { return q->m_done == q->m_handed; });
    }

    // A cleared batch to fill, its storage kept from an earlier one where there is one.
    std::unique_ptr<DirectLineQueue::Batch> Spare() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_spare.empty()) {
                auto b = std::move(m_spare.back());
                m_spare.pop_back();
                return b;
            }
        }
        return NewBatch(false);
    }

    // A batch a queue is done with, kept for the next one.
    void KeepSpare(std::unique_ptr<DirectLineQueue::Batch> batch) {
        batch->Clear();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_spare.size() < kMaxWaiting)
            m_spare.push_back(std::move(batch));
    }

private:
    DirectLineWorker() : m_thread([this] { Loop(); }) { m_thread.detach(); }

    void Loop() {
        // The batches the first hand-overs take, ready before the first one comes.
        for (size_t i = 0; i < kMaxWaiting; ++i) {
            auto b = NewBatch(true);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_spare.push_back(std::move(b));
        }
        for (;;) {
            std::unique_ptr<DirectLineQueue::Batch> batch;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_work.wait(lock, [this] { return !m_waiting.empty(); });
                batch = std::move(m_waiting.front());
                m_waiting.pop_front();
            }
            batch->Run();
            std::lock_guard<std::mutex> lock(m_mutex);
            ++batch->owner->m_done;
            batch->owner = nullptr;
            batch->Clear();
            if (m_spare.size() < kMaxWaiting)
                m_spare.push_back(std::move(batch));
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work, m_done;
    std::deque<std::unique_ptr<DirectLineQueue::Batch>> m_waiting;
    std::vector<std::unique_ptr<DirectLineQueue::Batch>> m_spare;
    std::thread m_thread;
};

DirectLineQueue::DirectLineQueue() = default;

DirectLineQueue::~DirectLineQueue() {
    Finish();
}

void DirectLineQueue::Add(const DirectTarget& t, const POINT* pts, const BYTE* types, int count) {
    if (count < 2)
        return;
    if (!m_filling) {
        // The worker is woken now, not at the first hand-over: it readies the batches to come
        // while this one fills.
        DirectLineWorker* worker = DirectLineWorker::Get();
        m_filling = worker ? worker->Spare() : std::make_unique<Batch>();
    }
    Batch& b = *m_filling;
    b.entries.push_back(Entry{t, uint32_t(b.pts.size()), count});
    // Element by element: for runs this short the library's wide copy cost as much again in
    // the drawing code after it (measured), while the loop costs a few cycles a point.
    for (int i = 0; i < count; ++i) {
        b.pts.push_back(pts[i]);
        b.types.push_back(types[i]);
    }
    if (b.pts.size() >= kHandOverPoints)
        HandOver();
}

void DirectLineQueue::HandOver() {
    DirectLineWorker* worker = DirectLineWorker::Get();
    if (!worker) {
        m_filling->Run();
        m_filling->Clear();
        return;
    }
    auto next = worker->Spare();
    m_filling->owner = this;
    worker->Hand(std::exchange(m_filling, std::move(next)));
}

void DirectLineQueue::Finish() {
    DirectLineWorker* worker = m_filling || m_handed ? DirectLineWorker::Get() : nullptr;
    if (m_handed && worker)
        worker->WaitFor(this);
    // What is left is short: written here rather than waiting for a thread to wake.
    if (!Empty()) {
        m_filling->Run();
        m_filling->Clear();
    }
    // Its room goes back for the next queue: a surface between paints holds none.
    if (m_filling && worker)
        worker->KeepSpare(std::move(m_filling));
}

} // namespace platform::detail
