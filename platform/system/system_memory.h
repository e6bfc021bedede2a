// The memory the system can still give this process without swapping, as the kernel estimates
// it, beside its total. The process's own limits count too: a memory control group (its limit
// less what the group uses) and the address-space limit. Readers that keep a whole file's
// drawing in memory ask before they grow past it.
#pragma once

#include "platform/core/types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct SystemMemory {
    ULONGLONG availableBytes = 0;
    ULONGLONG totalBytes = 0;
};

using SystemMemoryProvider = std::function<std::optional<SystemMemory>()>;

// Nullopt when the system does not tell (no /proc, a kernel without the estimate): a caller
// then refuses nothing.
std::optional<SystemMemory> QuerySystemMemory();

// The figures of a /proc/meminfo text: "MemAvailable" and "MemTotal", both in kB. Nullopt
// unless both are there and readable.
std::optional<SystemMemory> ParseMemInfo(std::string_view text);

// A limit on the process's memory: how much it may use, and what of that is still free.
struct MemoryLimit {
    ULONGLONG limitBytes = 0;
    ULONGLONG roomBytes = 0;
};

// The tightest limit of the memory control groups that hold the process, the group's ancestors
// included (version 2 "memory.max", or version 1 "memory.limit_in_bytes", less the group's
// usage without the page cache it could drop). `procSelfCgroup` is the text of /proc/self/cgroup
// and the groups' files are read under `fsRoot` ("/" on the system). Nullopt when no group
// limits the process or its files cannot be read.
std::optional<MemoryLimit> CgroupMemoryLimit(std::string_view procSelfCgroup,
                                             const std::string& fsRoot);
// The address-space limit (RLIMIT_AS) and what of it the process has not mapped yet; nullopt
// when there is none.
std::optional<MemoryLimit> AddressSpaceLimit();

// Hands the memory the program has freed back to the system: freed in many small pieces (a
// design's paths), it would otherwise stay the program's until reused.
void GiveBackFreeMemory();

// Replaces the query (tests); an empty provider restores the system's.
void SetSystemMemoryProvider(SystemMemoryProvider provider);

// Installs a provider for the lifetime of the object (tests).
class ScopedSystemMemory {
public:
    explicit ScopedSystemMemory(SystemMemoryProvider provider) {
        SetSystemMemoryProvider(std::move(provider));
    }
    ~ScopedSystemMemory() { SetSystemMemoryProvider(nullptr); }
    ScopedSystemMemory(const ScopedSystemMemory&) = delete;
    ScopedSystemMemory& operator=(const ScopedSystemMemory&) = delete;
};

} // namespace platform
