// Memory about to be written whole (a window's pixels, its store on the display) faulted in by
// a thread kept for it: the first write of each 4 KB page would otherwise stop the writer for the
// kernel to find it a page, a millisecond for a window's worth.
#pragma once

#include <cstddef>

namespace platform {

// Asks the thread kept for it to fault in the pages of [data, data + bytes) for writing, in the
// order asked, whatever they hold left as it is. Nothing is waited for; where the system cannot,
// nothing is done.
// Memory let go meanwhile is no fault: the pages asked for are only ever faulted in.
void FaultInAhead(void* data, size_t bytes);

} // namespace platform
