// The program itself, started as a person starts it (on the offscreen display, with a cutter
// on the file port so that no installation is offered), told from outside to end: it closes
// its window as the operator would and exits with 0.
#include "design/design_page.h"
#include "kelvane/app/workspace_settings.h"
#include "kelvane/tests/app_fixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

class ProgramExit : public AppFixture {
protected:
    void TearDown() override {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        AppFixture::TearDown();
    }

    // Starts the program with this environment added to the test's own, and these arguments;
    // its standard error goes to errors when that is given.
    bool Launch(const std::vector<std::string>& extra, std::vector<std::string> args = {},
                const std::string& errors = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            bool replaced = false;
            for (const std::string& x : extra)
                replaced =
                    replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
            if (!replaced)
                env.push_back(entry);
        }
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = KELVANE_PROGRAM;
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (!errors.empty())
            ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                               O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int rc =
            ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        ::posix_spawn_file_actions_destroy(&actions);
        return rc == 0;
    }

    // Whether a file ending in suffix appeared in the folder before the time ran out.
    static bool Appears(const std::filesystem::path& folder, const std::string& suffix,
                        std::chrono::seconds bound) {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < end) {
            std::error_code ec;
            for (const auto& f : std::filesystem::directory_iterator(folder, ec))
                if (f.path().string().ends_with(suffix))
                    return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The exit status, or -1 when the program was still running after the bound.
    int WaitForExit(std::chrono::seconds bound) {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    pid_t m_pid = -1;
};

TEST_F(ProgramExit, TheRunningProgramToldToEndClosesAndExitsWithZero) {
    ASSERT_NO_FATAL_FAILURE(StartWithFilePortCutter());
    Stop();

    // Its own runtime folder: the instance lock and channel of no other run are seen there.
    const std::filesystem::path runtime = box.Path("runtime");
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    ASSERT_TRUE(Launch({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string(),
                        "LSAN_OPTIONS=suppressions=" KELVANE_LSAN_DISPLAY}));
    // The channel for second starts opens once the main window stands.
    ASSERT_TRUE(Appears(runtime, ".sock", 120s)) << "the program did not come up";
    CString placement;
    ASSERT_FALSE(kelvane::ReadWorkspaceString(L"Settings", L"WindowPos", placement));
    ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(120s), 0);
    // It went through the window's close: the placement is kept for the next start.
    platform::ResetSettingsStore();
    EXPECT_TRUE(kelvane::ReadWorkspaceString(L"Settings", L"WindowPos", placement));
}

// The designs open at the end are closed whole though the program leaves their memory to the
// system: the lock beside a design goes with it.
TEST_F(ProgramExit, ADesignOpenAtTheEndIsClosedWithItsLock) {
    ASSERT_NO_FATAL_FAILURE(StartWithFilePortCutter());
    const std::string design = box.Path("Sign.KDX");
    {
        std::unique_ptr<CDesignPage> page(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
        ASSERT_TRUE(page->OnSaveDocument(CString::FromUtf8(design)));
    }
    Stop();
    const std::string lock = box.Path("Sign.LOC");
    SettingsSandbox::Write(lock, "");
    const std::filesystem::path runtime = box.Path("runtime");
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    ASSERT_TRUE(Launch({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string(),
                        "LSAN_OPTIONS=suppressions=" KELVANE_LSAN_DISPLAY},
                       {design}));
    ASSERT_TRUE(Appears(runtime, ".sock", 120s)) << "the program did not come up";
    ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(120s), 0);
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_TRUE(std::filesystem::exists(design));
}

// A run that takes a picture, told to end before it took one: as soon as it runs (its instance
// lock is taken) and once its window stands (the channel for second starts is open). It ends
// with 0 each time, as when told after the picture.
TEST_F(ProgramExit, ARunTakingAPictureToldToEndBeforeThePictureExitsWithZero) {
    ASSERT_NO_FATAL_FAILURE(StartWithFilePortCutter());
    Stop();
    const std::filesystem::path runtime = box.Path("runtime");
    const std::string png = box.Path("shot.png");
    for (const char* moment : {".lock", ".sock"}) {
        SCOPED_TRACE(moment);
        std::filesystem::remove_all(runtime);
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        ASSERT_TRUE(Launch({"QT_QPA_PLATFORM=offscreen", "KELVANE_SCREENSHOT=" + png,
                            "XDG_RUNTIME_DIR=" + runtime.string(),
                            "LSAN_OPTIONS=suppressions=" KELVANE_LSAN_DISPLAY}));
        ASSERT_TRUE(Appears(runtime, moment, 120s)) << "the program did not come so far";
        ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
        EXPECT_EQ(WaitForExit(120s), 0);
    }
}

// Nobody sits at a run without a display or one that takes a picture: the imported design's
// save question at close is declined, so nothing is written and no design of its name is
// replaced, and the run ends (by itself without a display, when told to with a picture). The
// question declined is written to the standard error in both, for whoever checks the run.
TEST_F(ProgramExit, UnattendedRunsOnAnImportDeclineTheSaveQuestionAndEnd) {
    ASSERT_NO_FATAL_FAILURE(StartWithFilePortCutter());
    Stop();
    const std::filesystem::path designs = box.Path("home/Designs");
    std::filesystem::create_directories(designs);
    SettingsSandbox::Write((designs / "Sign.KDX").string(), "the shop's own sign");
    const std::string eps = box.Path("Sign.eps");
    SettingsSandbox::Write(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n"
                                "%%EndComments\n%%EndSetup\n0 0 m 72 0 l 72 72 l S\n");
    const std::filesystem::path runtime = box.Path("runtime");
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    const std::string env[] = {"XDG_RUNTIME_DIR=" + runtime.string(),
                               "LSAN_OPTIONS=suppressions=" KELVANE_LSAN_DISPLAY};
    const std::string png = box.Path("shot.png");
    const std::string errors = box.Path("errors.txt");
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "taking a picture" : "without a display");
        if (picture) {
            ASSERT_TRUE(
                Launch({"QT_QPA_PLATFORM=offscreen", "KELVANE_SCREENSHOT=" + png, env[0], env[1]},
                       {eps}, errors));
            ASSERT_TRUE(Appears(box.root(), "shot.png", 120s)) << "no picture was taken";
            ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
        } else {
            ASSERT_TRUE(Launch({"KELVANE_HEADLESS=1", env[0], env[1]}, {eps}, errors));
        }
        EXPECT_EQ(WaitForExit(120s), 0);
        std::ifstream said(errors);
        const std::string log((std::istreambuf_iterator<char>(said)), {});
        EXPECT_NE(log.find("message box (declined): 'Sign"), std::string::npos) << log;
        EXPECT_NE(log.find("has NOT been saved"), std::string::npos) << log;
        std::vector<std::filesystem::path> kept;
        for (const auto& f : std::filesystem::directory_iterator(designs))
            kept.push_back(f.path().filename());
        EXPECT_EQ(kept, std::vector<std::filesystem::path>{"Sign.KDX"});
        std::ifstream in(designs / "Sign.KDX", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the shop's own sign");
    }
}

} // namespace
