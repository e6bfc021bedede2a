/*
 * Counts and lists the processors the calling thread's affinity allows. When the affinity cannot
 * be read, it falls back to the online count or an empty list.
 */
#include "platform/system/processors.h"

#include <sched.h>
#include <unistd.h>

namespace platform {

int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    // Reached when the affinity is unreadable or empty; returns 1 if even the online count fails.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

std::vector<int> AllowedProcessors() {
    std::vector<int> out;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                out.push_back(c);
    return out;
}

} // namespace platform
