#include "platform/system/system_memory.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// The file is about 1.5 KB; the two lines wanted are near its top.
constexpr size_t kMemInfoBytes = 8192;
constexpr ULONGLONG kBytesPerKB = 1024;

SystemMemoryProvider& Provider() {
    static SystemMemoryProvider provider;
    return provider;
}

// The kB figure of the line "<key>:   <number> kB", or nullopt.
std::optional<ULONGLONG> Field(std::string_view text, std::string_view key) {
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() <= key.size() || line.substr(0, key.size()) != key ||
            line[key.size()] != ':')
            continue;
        line.remove_prefix(key.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        ULONGLONG kb = 0;
        const auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
        if (ec != std::errc() || rest == line.data() || kb > ~ULONGLONG(0) / kBytesPerKB)
            return std::nullopt;
        return kb * kBytesPerKB;
    }
    return std::nullopt;
}

std::optional<SystemMemory> ReadMemInfo() {
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[kMemInfoBytes];
    size_t done = 0;
    while (done < sizeof buffer) {
        const ssize_t n = ::read(fd, buffer + done, sizeof buffer - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    return ParseMemInfo(std::string_view(buffer, done));
}

} // namespace

std::optional<SystemMemory> ParseMemInfo(std::string_view text) {
    const std::optional<ULONGLONG> available = Field(text, "MemAvailable");
    const std::optional<ULONGLONG> total = Field(text, "MemTotal");
    if (!available || !total)
        return std::nullopt;
    return SystemMemory{*available, *total};
}

std::optional<SystemMemory> QuerySystemMemory() {
    if (const SystemMemoryProvider& provider = Provider())
        return provider();
    return ReadMemInfo();
}

void SetSystemMemoryProvider(SystemMemoryProvider provider) {
    Provider() = std::move(provider);
}

} // namespace platform
