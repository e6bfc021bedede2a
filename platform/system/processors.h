// The processors this process may run on: its affinity, not every processor of the machine,
// so work spread over threads matches what a pinned or limited process really has.
#pragma once

namespace platform {

// At least 1.
int UsableProcessors();

} // namespace platform
