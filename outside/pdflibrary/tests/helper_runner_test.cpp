// The runner of the helpers with the real EPS helper: each command is one process, ended when
// the command is, so nothing is left running between imports (nor killed at exit).
#include "../helper_runner.h"

#include "platform/system/module.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/kelvane-runner-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// A one-page PDF with a line.
void WritePdf(const std::string& path) {
    std::ofstream(path) << "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] "
                           "/Contents 4 0 R >> endobj\n"
                           "4 0 obj << /Length 20 >> stream\n0 0 m 300 100 l S\nendstream endobj\n"
                           "trailer << /Root 1 0 R >>\n%%EOF\n";
}

// The processes this program has started that still run (or wait to be reaped).
size_t Children() {
    size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(task.path() / "children");
        std::string pid;
        while (in >> pid)
            ++count;
    }
    return count;
}

} // namespace

TEST(HelperRunner, EachCommandRunsInAProcessThatHasEndedWhenItAnswers) {
    Folder dir;
    WritePdf(dir.path + "/line.pdf");
    const CString program = platform::FolderOf(platform::ProgramFilePath()) + L"pdflibrary-helper";
    const CString pdf = CString::FromUtf8(dir.path + "/line.pdf");
    const CString eps = CString::FromUtf8(dir.path + "/line.eps");
    platform::ProcessLimits limits;
    limits.addressSpaceBytes = 2048ull << 20;
    const size_t before = Children();

    HelperRunner runner;
    std::string output;
    HelperRunner::Outcome run = runner.Run(program, {L"info", pdf}, limits, 60000, &output);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(output, "pages 1\n");
    EXPECT_EQ(Children(), before);
    run = runner.Run(program, {L"load", pdf, eps}, limits, 60000, &output);
    EXPECT_TRUE(run.ok);
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/line.eps"));
    EXPECT_EQ(Children(), before);

    // A helper that is not there is a failed run, not a hang.
    run = runner.Run(CString::FromUtf8(dir.path + "/none"), {L"info", pdf}, limits, 60000, &output);
    EXPECT_FALSE(run.ok);
}
