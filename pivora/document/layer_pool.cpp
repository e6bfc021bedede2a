#include "pivora/document/layer_pool.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// A paint takes a layer for each helper and one for its own thread.
constexpr size_t kMaxKept = 8;
// Kept at most: 64 MB, eight layers of a full HD window; a larger window's layers are made
// afresh each paint, as all once were.
constexpr size_t kMaxKeptWords = size_t(16) << 20;

struct KeptLayer {
    std::vector<uint32_t> pixels;
    size_t first = 0, end = 0; // the words that may be set
};

struct Pool {
    std::mutex mutex;
    std::vector<KeptLayer> kept;
    bool preparing = false;
    size_t wantWords = 0;
    int wantLayers = 0;

    size_t KeptWords() const {
        size_t n = 0;
        for (const KeptLayer& k : kept)
            n += k.pixels.size();
        return n;
    }
    int Fitting(size_t words) const {
        return int(std::count_if(kept.begin(), kept.end(),
                                 [words](const KeptLayer& k) { return k.pixels.size() >= words; }));
    }
};

// Never destroyed: a thread making layers may still be running as the process ends.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// Keeps `k`, letting go of the smallest kept (which may be `k`) while the pool holds too many
// or too much; what is let go is returned, to be freed outside the lock.
std::vector<std::vector<uint32_t>> Keep(Pool& pool, KeptLayer&& k) {
    pool.kept.push_back(std::move(k));
    std::vector<std::vector<uint32_t>> dropped;
    while (pool.kept.size() > kMaxKept || pool.KeptWords() > kMaxKeptWords) {
        auto smallest = std::min_element(pool.kept.begin(), pool.kept.end(),
                                         [](const KeptLayer& a, const KeptLayer& b) {
                                             return a.pixels.size() < b.pixels.size();
                                         });
        dropped.push_back(std::move(smallest->pixels));
        pool.kept.erase(smallest);
    }
    return dropped;
}

void MakeLayers() {
    Pool& pool = ThePool();
    for (;;) {
        size_t words = 0;
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            if (pool.Fitting(pool.wantWords) >= pool.wantLayers) {
                pool.preparing = false;
                return;
            }
            words = pool.wantWords;
        }
        KeptLayer k;
        try {
            k.pixels.assign(words, 0); // each page faulted in here, not in a paint
        } catch (const std::bad_alloc&) {
            std::lock_guard<std::mutex> lock(pool.mutex);
            pool.preparing = false;
            return;
        }
        std::vector<std::vector<uint32_t>> dropped;
        std::lock_guard<std::mutex> lock(pool.mutex);
        dropped = Keep(pool, std::move(k));
        // No room for more: what was just made is let go again.
        if (std::any_of(dropped.begin(), dropped.end(),
                        [&](const std::vector<uint32_t>& d) { return d.size() >= words; })) {
            pool.preparing = false;
            return;
        }
    }
}

} // namespace

std::vector<uint32_t> CLayerPool::Take(size_t words) {
    Pool& pool = ThePool();
    KeptLayer k;
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        // A paint has begun: what it lacks its own threads make, and layers made meanwhile would
        // only take a processor from them.
        pool.wantLayers = 0;
        // The smallest that holds them: a larger one may serve a larger window later.
        auto best = pool.kept.end();
        for (auto it = pool.kept.begin(); it != pool.kept.end(); ++it)
            if (it->pixels.size() >= words &&
                (best == pool.kept.end() || it->pixels.size() < best->pixels.size()))
                best = it;
        if (best != pool.kept.end()) {
            k = std::move(*best);
            pool.kept.erase(best);
        }
    }
    if (k.pixels.empty()) {
        try {
            k.pixels.assign(words, 0);
        } catch (const std::bad_alloc&) {
            return {};
        }
        return std::move(k.pixels);
    }
    // All the pixels asked for are cleared, not only what the last paint set: a thread draws
    // faster on pixels it has just written, which its processor's cache then holds. What the
    // last paint set beyond them is cleared too, as it is not known again after this.
    std::memset(k.pixels.data(), 0, words * sizeof(uint32_t));
    if (k.end > words)
        std::memset(k.pixels.data() + std::max(k.first, words), 0,
                    (k.end - std::max(k.first, words)) * sizeof(uint32_t));
    return std::move(k.pixels);
}

void CLayerPool::GiveBack(std::vector<uint32_t>&& pixels, size_t first, size_t end) {
    if (pixels.empty())
        return;
    KeptLayer k;
    k.pixels = std::move(pixels);
    k.end = std::min(end, k.pixels.size());
    k.first = std::min(first, k.end);
    std::vector<std::vector<uint32_t>> dropped;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    dropped = Keep(pool, std::move(k));
}

void CLayerPool::Prepare(size_t words, int layers) {
    if (words == 0 || layers <= 0 || words * size_t(layers) > kMaxKeptWords)
        return;
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.wantWords = words;
        pool.wantLayers = std::min(layers, int(kMaxKept));
        if (pool.preparing || pool.Fitting(words) >= pool.wantLayers)
            return;
        pool.preparing = true;
    }
    try {
        std::thread(MakeLayers).detach();
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.preparing = false;
    }
}

int CLayerPool::Kept(size_t words) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.Fitting(words);
}
