// The memory the system can still give without swapping, as the kernel estimates it, beside its
// total. Readers that keep a whole file's drawing in memory ask before they grow past it.
#pragma once

#include "platform/core/types.h"

#include <functional>
#include <optional>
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
