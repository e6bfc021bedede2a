// Pixels for the layers of a paint split across threads, kept from one paint to the next: fresh
// memory costs a page fault every 4 KB (about a millisecond for a layer the size of a window),
// several times the clearing of pixels already there. A view's first paint finds them made on a
// thread of their own while the view waited for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CLayerPool {
public:
    // At least `words` pixels, all 0; empty when there is no memory for them.
    static std::vector<uint32_t> Take(size_t words);

    // Back for the next paint: the words [first, end) may have been set, the rest are 0.
    static void GiveBack(std::vector<uint32_t>&& pixels, size_t first, size_t end);

    // Makes `layers` of `words` pixels on a thread of its own, less those kept already; returns at
    // once. The next Take ends it: that paint's threads make what it still lacks.
    static void Prepare(size_t words, int layers);

    // What is kept: the number of layers of at least `words` pixels (for tests).
    static int Kept(size_t words);
};
