#include "platform/system/system_memory.h"

#include "platform/system/helper_threads.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

// /proc/meminfo is about 1.5 KB, with the two lines wanted near its top; a control group's
// memory.stat is a few KB.
constexpr size_t kSmallFileBytes = 8192;
constexpr ULONGLONG kBytesPerKB = 1024;

SystemMemoryProvider& Provider() {
    static SystemMemoryProvider provider;
    return provider;
}

// What follows "<key><separator>" on the text's first line that begins so, or nullopt.
std::optional<std::string_view> AfterKey(std::string_view text, std::string_view key,
                                         char separator) {
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == separator)
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

// The kB figure of the line "<key>:   <number> kB", or nullopt.
std::optional<ULONGLONG> Field(std::string_view text, std::string_view key) {
    std::optional<std::string_view> line = AfterKey(text, key, ':');
    if (!line)
        return std::nullopt;
    while (!line->empty() && (line->front() == ' ' || line->front() == '\t'))
        line->remove_prefix(1);
    ULONGLONG kb = 0;
    const auto [rest, ec] = std::from_chars(line->data(), line->data() + line->size(), kb);
    if (ec != std::errc() || rest == line->data() || kb > ~ULONGLONG(0) / kBytesPerKB)
        return std::nullopt;
    return kb * kBytesPerKB;
}

// The first bytes of a small file (a /proc or control-group file); empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[kSmallFileBytes];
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
    return std::string(buffer, done);
}

std::optional<SystemMemory> ReadMemInfo() {
    return ParseMemInfo(ReadSmallFile("/proc/meminfo"));
}

// A number alone on its line (a control group's figure); nullopt for "max" and for damage.
std::optional<ULONGLONG> Number(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    ULONGLONG value = 0;
    const auto [rest, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || rest != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The value of "<key> <number>" in a memory.stat text, or 0.
ULONGLONG StatField(std::string_view text, std::string_view key) {
    const std::optional<std::string_view> value = AfterKey(text, key, ' ');
    return value ? Number(*value).value_or(0) : 0;
}

// Version 1 reports "no limit" as a number near the top of the address range.
constexpr ULONGLONG kNoCgroupLimitAbove = ULONGLONG(1) << 60;

// The files of one control-group version: where its groups lie, and what names their limit,
// usage and the page cache the group could drop.
struct CgroupFiles {
    std::string_view controllers; // the second field of a /proc/self/cgroup line
    const char* mount;
    const char* limit;
    const char* usage;
    const char* inactiveFile;
};

constexpr CgroupFiles kCgroupVersions[] = {
    {"", "sys/fs/cgroup", "memory.max", "memory.current", "inactive_file"},
    {"memory", "sys/fs/cgroup/memory", "memory.limit_in_bytes", "memory.usage_in_bytes",
     "total_inactive_file"},
};

// The tightest limit of the group at `path` and its ancestors.
std::optional<MemoryLimit> TightestAlong(const CgroupFiles& files, std::string path,
                                         const std::string& fsRoot) {
    std::optional<MemoryLimit> tightest;
    std::string base = fsRoot;
    if (base.empty() || base.back() != '/')
        base += '/';
    base += files.mount;
    for (;;) {
        const std::string dir = base + (path == "/" ? std::string() : path);
        const std::optional<ULONGLONG> limit = Number(ReadSmallFile(dir + "/" + files.limit));
        if (limit && *limit < kNoCgroupLimitAbove) {
            const ULONGLONG usage = Number(ReadSmallFile(dir + "/" + files.usage)).value_or(0);
            const ULONGLONG cache =
                StatField(ReadSmallFile(dir + "/memory.stat"), files.inactiveFile);
            const ULONGLONG used = usage > cache ? usage - cache : 0;
            const MemoryLimit here{*limit, *limit > used ? *limit - used : 0};
            if (!tightest || here.roomBytes < tightest->roomBytes)
                tightest = here;
        }
        if (path.empty() || path == "/")
            break;
        const size_t slash = path.rfind('/');
        path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
    return tightest;
}

// The largest block the allocator takes from its arenas before mapping it alone (its own
// adjustment stops here), and a block that a free merges into an arena's top.
constexpr size_t kMmapThresholdBytes = size_t(32) << 20;
constexpr size_t kTrimProbeBytes = size_t(1) << 20;

ULONGLONG PageBytes() {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? ULONGLONG(page) : 4096;
}

} // namespace

std::optional<SystemMemory> ParseMemInfo(std::string_view text) {
    const std::optional<ULONGLONG> available = Field(text, "MemAvailable");
    const std::optional<ULONGLONG> total = Field(text, "MemTotal");
    if (!available || !total)
        return std::nullopt;
    return SystemMemory{*available, *total};
}

std::optional<MemoryLimit> CgroupMemoryLimit(std::string_view procSelfCgroup,
                                             const std::string& fsRoot) {
    std::optional<MemoryLimit> tightest;
    // Each line: "<id>:<controllers>:<path>"; version 2 has id 0 and no controllers.
    for (size_t at = 0; at < procSelfCgroup.size();) {
        size_t end = procSelfCgroup.find('\n', at);
        if (end == std::string_view::npos)
            end = procSelfCgroup.size();
        const std::string_view line = procSelfCgroup.substr(at, end - at);
        at = end + 1;
        const size_t first = line.find(':');
        const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string path(line.substr(second + 1));
        for (const CgroupFiles& files : kCgroupVersions) {
            if (controllers != files.controllers)
                continue;
            const std::optional<MemoryLimit> found = TightestAlong(files, path, fsRoot);
            if (found && (!tightest || found->roomBytes < tightest->roomBytes))
                tightest = found;
        }
    }
    return tightest;
}

std::optional<MemoryLimit> AddressSpaceLimit() {
    rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    // statm's first figure: the pages the process has mapped.
    const std::string statm = ReadSmallFile("/proc/self/statm");
    const std::optional<ULONGLONG> pages = Number(statm.substr(0, statm.find(' ')));
    const ULONGLONG mapped = pages.value_or(0) * PageBytes();
    const ULONGLONG cap = ULONGLONG(limit.rlim_cur);
    return MemoryLimit{cap, cap > mapped ? cap - mapped : 0};
}

std::optional<SystemMemory> QuerySystemMemory() {
    if (const SystemMemoryProvider& provider = Provider())
        return provider();
    std::optional<SystemMemory> m = ReadMemInfo();
    if (!m)
        return m;
    for (const std::optional<MemoryLimit>& own :
         {CgroupMemoryLimit(ReadSmallFile("/proc/self/cgroup"), "/"), AddressSpaceLimit()}) {
        if (!own)
            continue;
        m->totalBytes = std::min(m->totalBytes, own->limitBytes);
        m->availableBytes = std::min(m->availableBytes, own->roomBytes);
    }
    return m;
}

void GiveBackFreeMemory() {
    // The allocator keeps a thread's freed memory in that thread's own arena, and its trim
    // leaves the free top of every arena but the main one: what the helper threads made (paths
    // fitted while an import ran) only goes back through a free into their arena while the
    // trim threshold is low. The thresholds are then fixed where the allocator's own
    // adjustment ends up once big blocks have come and gone, so nothing else changes.
    ::mallopt(M_MMAP_THRESHOLD, int(kMmapThresholdBytes));
    ::malloc_trim(0);
    ::mallopt(M_TRIM_THRESHOLD, 0);
    {
        HelperRun run(HelperRun::MaxTasks(), [](int) {
            auto* probe = static_cast<volatile char*>(std::malloc(kTrimProbeBytes));
            if (probe) {
                probe[0] = 0;
                std::free(const_cast<char*>(probe));
            }
        });
    }
    ::mallopt(M_TRIM_THRESHOLD, int(2 * kMmapThresholdBytes));
}

void SetSystemMemoryProvider(SystemMemoryProvider provider) {
    Provider() = std::move(provider);
}

} // namespace platform
