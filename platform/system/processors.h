// The processors this process may run on: its affinity, not every processor of the machine,
// so work spread over threads matches what a pinned or limited process really has.
#pragma once

#include <vector>

namespace platform {

// At least 1.
int UsableProcessors();
// The numbers of the processors the calling thread may run on, lowest first; empty when the
// system does not say.
std::vector<int> AllowedProcessors();

} // namespace platform
