#include "kelvane/app/auto_save.h"

#include "pivora/jox_page.h"
#include "platform/core/replace_file.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <system_error>

namespace kelvane {

namespace {

// Where restored copies open under their design's name.
constexpr char kOpeningFolder[] = ".restoring";

} // namespace

UINT AutoSaveIntervalMs(int minutes) {
    if (minutes <= 0)
        minutes = kDefaultAutoSaveMinutes;
    minutes = std::min(minutes, kMaxAutoSaveMinutes);
    return UINT(minutes) * kMillisecondsPerMinute;
}

bool IsRecoveryFile(const std::filesystem::path& file) {
    std::wstring ext = file.extension().wstring();
    for (auto& c : ext)
        c = wchar_t(std::towupper(c));
    return ext == L".KDR";
}

std::vector<std::filesystem::path> FindRecoveryFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsRecoveryFile(it->path()))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string RecoveryDesignName(const std::filesystem::path& copy) {
    const std::string stem = copy.stem().string();
    const size_t dash = stem.rfind('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == stem.size() ||
        stem.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return stem;
    return stem.substr(0, dash);
}

std::filesystem::path OpeningNameOf(const std::filesystem::path& copy) {
    const std::filesystem::path folder = copy.parent_path() / kOpeningFolder;
    const std::filesystem::path opening = folder / (RecoveryDesignName(copy) + ".KDX");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::remove(opening, ec);
    std::filesystem::create_hard_link(copy, opening, ec);
    if (!ec)
        return opening;
    // A file system without second names gets a copy.
    std::filesystem::copy_file(copy, opening, ec);
    if (!ec)
        return opening;
    std::filesystem::remove(opening, ec);
    return {};
}

void RemoveAbandonedRecoveryParts(const std::filesystem::path& folder) {
    platform::RemoveStaleTemporariesIn(folder.string(), [](const std::string& name) {
        return IsRecoveryFile(std::filesystem::path(name));
    });
    // Only one copy of the program runs, and it restores only after this.
    std::error_code ec;
    std::filesystem::remove_all(folder / kOpeningFolder, ec);
}

std::filesystem::path RecoveryOwner(const std::filesystem::path& copy,
                                    const std::filesystem::path& designFolder) {
    const std::string owner = CJoxPage::RecoveryOwnerOf(copy.string());
    if (!owner.empty())
        return std::filesystem::path(owner);
    // The name is the design's, a dash and a random number.
    if (designFolder.empty())
        return {};
    return designFolder / (RecoveryDesignName(copy) + ".KDX");
}

bool IsSupersededRecoveryCopy(const std::filesystem::path& copy,
                              const std::filesystem::path& designFolder) {
    const std::filesystem::path owner = RecoveryOwner(copy, designFolder);
    if (owner.empty())
        return false;
    std::error_code ec, ownerError;
    const auto copyTime = std::filesystem::last_write_time(copy, ec);
    const auto savedTime = std::filesystem::last_write_time(owner, ownerError);
    // Times within one tick of the clock cannot be ordered: such a copy is offered, not lost.
    return !ec && !ownerError && std::filesystem::is_regular_file(owner, ownerError) &&
           copyTime < savedTime;
}

} // namespace kelvane
