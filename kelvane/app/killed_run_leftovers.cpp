#include "kelvane/app/killed_run_leftovers.h"

#include "pivora/app_params.h"
#include "pivora/jox_page.h"
#include "platform/core/replace_file.h"
#include "platform/system/paths.h"

#include <filesystem>
#include <system_error>

namespace kelvane {

namespace {

// The import road converts PDF and Illustrator files into "<name>.EPS" there and removes the
// file once it has been read.
constexpr wchar_t kConversionFolder[] = L"Temp";
constexpr char kConvertedExtension[] = ".EPS";

void RemoveConvertedFiles() {
    CString folder;
    QvHomePath(kConversionFolder, folder);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(platform::MapPath(folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->path().extension() == kConvertedExtension && it->is_regular_file(typeError)) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
}

} // namespace

void RemoveLeftoversOfKilledRuns() {
    const std::string notes = platform::MapPath(CJoxPage::AutosaveFolder());
    std::error_code ec;
    std::filesystem::create_directories(notes, ec);
    platform::RemoveTemporariesOfNotedReplacements(notes);
    platform::SetReplacementNotesFolder(notes);
    RemoveConvertedFiles();
}

} // namespace kelvane
