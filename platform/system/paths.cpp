/*
 * Builds the program folder and the default home folder from environment variables, each returned
 * ending in one slash. The home folder takes the first usable source in a fixed order and is kept
 * out of the file-system root.
 */
#include "platform/system/paths.h"

#include "platform/system/module.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

std::string WithSlash(const std::string& s) {
    // An empty string stays empty rather than becoming "/", which would name the root.
    if (s.empty() || s.back() == '/')
        return s;
    return s + "/";
}

} // namespace

CString ProgramFolder() {
    const char* env = std::getenv("KELVANE_PROGRAM_DIR");
    if (env && *env)
        return CString::FromUtf8(WithSlash(env));
    return FolderOf(ProgramFilePath());
}

CString DefaultHomeFolder() {
    std::string folder;
    const char* env = std::getenv("KELVANE_HOME");
    if (env && *env) {
        folder = env;
    } else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        folder = std::string(data) + "/kelvane";
    } else if (const char* home = std::getenv("HOME");
               home && *home == '/' && std::string(home) != "/") {
        folder = std::string(home) + "/.local/share/kelvane";
    } else {
        // No usable home: stay out of the root, which is not ours to fill.
        folder = "/tmp/kelvane-" + std::to_string(getuid());
    }
    // Trailing slashes are trimmed so that a value made only of slashes, such as "///", shrinks to
    // "/". That value is then swapped for the per-user folder under /tmp.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder == "/")
        folder = "/tmp/kelvane-" + std::to_string(getuid());
    return CString::FromUtf8(WithSlash(folder));
}

} // namespace platform
