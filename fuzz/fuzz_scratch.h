// The private folder of one fuzz run (settings hives, home, files it writes), under the
// temporary folder and removed when the run ends, so that runs leave nothing behind. Without a
// runtime folder of the user's, the run's own is in it too: the display library would
// otherwise make one in the temporary folder and leave it there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>

inline std::string FuzzScratchFolder(const char* target) {
    static std::string folder;
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("kelvane-fuzz-" + std::string(target) + "-"))
            .string() +
        "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    folder = pattern;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
        const std::string own = folder + "/runtime";
        if (::mkdir(own.c_str(), 0700) == 0)
            ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    }
    // libFuzzer ends a run with exit(), which runs these.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return folder;
}
