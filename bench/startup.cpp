// The program's start to its first window without a display (a first start each time: the
// settings hives are removed between runs, the cutter installation it offers is declined), one
// autosave of five open designs of a few thousand star paths each, and the real program started
// as a process on the sample design until its main window shows (offscreen, a cutter installed),
// and on EPS artwork of 100,000 paths against Ghostscript reading the same file: until the
// design shows, and headless through start-up, import and exit; and the picture of that artwork
// against the headless import of it.
#include "bench_big_files.h"
#include "bench_reference.h"
#include "bench_support.h"

#include "design/design_page.h"
#include "felgrin/base_cutter.h"
#include "felgrin/cutter_utils.h"
#include "felgrin/felgrin_utils.h"
#include "kelvane/app/main_frame.h"
#include "kelvane/app/qv_multi_doc_template.h"
#include "kelvane/app/vanter_ferolin_app.h"
#include "pivora/app_params.h"
#include "pivora/sb.h"
#include "platform/system/settings_store.h"
#include "platform/windowing/dialog_template.h"
#include "platform/windowing/message.h"
#include "platform/windowing/message_box.h"
#include "vector/vector_article.h"
#include "vector/vector_item.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string& Folder() {
    static const std::string dir = [] {
        const std::string& d = bench::PrivateFolder("startup");
        ::setenv("XDG_CONFIG_HOME", d.c_str(), 1);
        return d;
    }();
    return dir;
}

// The start offers to install a cutter while none is installed: declined.
platform::ScopedDialogResponder Decline() {
    return platform::ScopedDialogResponder([](HWND dialog, UINT) { EndDialog(dialog, IDCANCEL); });
}

std::unique_ptr<CVanterFerolinApp> Start() {
    auto app = std::make_unique<CVanterFerolinApp>();
    char name[] = "kelvane";
    char* argv[] = {name, nullptr};
    app->SetCommandLine(1, argv);
    if (!app->InitInstance())
        std::abort();
    return app;
}

// As the program's exit: the frame goes, then the application ends.
void Stop(std::unique_ptr<CVanterFerolinApp>& app) {
    if (CMainFrame* frame = app->MainFrame(); frame && ::IsWindow(frame->m_hWnd))
        frame->DestroyWindow();
    app->ExitInstance();
    AfxSetMainWnd(nullptr);
    platform::ResetMessageQueue();
    CWnd::DeleteTempMap();
    app.reset();
}

void Forget() {
    std::filesystem::remove(Folder() + "/user.hive");
    std::filesystem::remove(Folder() + "/machine.hive");
    QvResetAppParamCache();
    platform::ResetMessageQueue();
}

void BM_FirstStartToFirstWindow(benchmark::State& state) {
    Folder();
    platform::MessageBoxResponder boxes;
    auto decline = Decline();
    for (auto _ : state) {
        state.PauseTiming();
        Forget();
        state.ResumeTiming();
        auto app = Start();
        benchmark::DoNotOptimize(app->MainFrame());
        Stop(app);
    }
}
BENCHMARK(BM_FirstStartToFirstWindow)->Unit(benchmark::kMillisecond);

// A closed star path of 10 corners on the design page.
void AddStar(CDesignPage* page, LONG cx, LONG cy) {
    constexpr DWORD kCorner = 0x200;
    auto* item = DynamicDowncast<CVectorItem>(CRuntimeClass::CreateObject("CSplineItem"));
    if (!item)
        std::abort();
    std::vector<CSb> sb;
    for (const CLpoint& pt : bench::Star(cx, cy, 400, 10, 0.1))
        sb.emplace_back(kCorner, pt);
    item->InsertElement(-1, sb.data(), int(sb.size()));
    auto* a = new CVectorArticle;
    a->Item(item);
    page->RootArticle()->AddChild(a);
    a->InvExtents(1);
}

void BM_AutoSaveFiveDesigns(benchmark::State& state) {
    Forget();
    platform::MessageBoxResponder boxes;
    auto decline = Decline();
    auto app = Start();
    const int paths = int(state.range(0));
    for (int d = 0; d < 5; ++d) {
        auto* page =
            dynamic_cast<CDesignPage*>(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE));
        if (!page)
            std::abort();
        for (int i = 0; i < paths; ++i)
            AddStar(page, 1000 + (i % 100) * 1000, 1000 + (i / 100) * 1000);
        page->SetModifiedFlag(TRUE);
    }
    QvSetAppParam(L"AutoSaveMethod", 2);
    for (auto _ : state)
        app->MainFrame()->fnAutoSave();
    state.SetItemsProcessed(state.iterations() * 5 * paths);
    app->CloseAllDocuments(TRUE);
    Stop(app);
}
BENCHMARK(BM_AutoSaveFiveDesigns)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Installs a DM/PL cutter on the file port through the program's own code, so that the program
// started below offers no installation.
void InstallFilePortCutter() {
    Forget();
    platform::MessageBoxResponder boxes;
    auto decline = Decline();
    auto app = Start();
    CBaseCutter* cutter = CCutterUtils::CreateCutter(L"CDMPLCutter");
    if (!cutter)
        std::abort();
    cutter->fnSetName(L"Plotter");
    cutter->SetPortName(L"FILE");
    cutter->fnSaveSettings();
    CCutterUtils::AddCutterToArray(cutter);
    FelgrinUtils::QuitCutterDriver();
    Stop(app);
}

// Whether the child ended within the bound (reaped), else false with it still running.
bool Reaped(pid_t pid, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    do {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 300 ? text.substr(text.size() - 300) : text;
}

// The program's folder, settings and display for the runs below, made once; a cutter is
// installed, so no installation is offered.
const std::string& ProgramFolder() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        // A folder of its own: the recovery copies the autosave case left would be offered at
        // start.
        const std::string d = Folder() + "/program";
        const std::string runtime = d + "/runtime";
        fs::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        for (const char* name : {"XDG_CONFIG_HOME", "HOME", "KELVANE_HOME", "KELVANE_PROGRAM_DIR"})
            ::setenv(name, d.c_str(), 1);
        ::setenv("KELVANE_USER_HIVE", (d + "/user.hive").c_str(), 1);
        ::setenv("KELVANE_MACHINE_HIVE", (d + "/machine.hive").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        platform::ResetSettingsStore();
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("KELVANE_SCREENSHOT", (d + "/shot.png").c_str(), 1);
        InstallFilePortCutter();
        return d;
    }();
    return dir;
}

// Spawn to the picture the program takes once its start-up has run with `file` shown, in
// seconds; negative with the row skipped when it failed.
double StartUntilShown(benchmark::State& state, const std::string& file) {
    namespace fs = std::filesystem;
    const std::string dir = ProgramFolder();
    const std::string shot = dir + "/shot.png";
    const std::string log = dir + "/program.log";
    std::string program = KELVANE_PROGRAM;
    std::string argument = file;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    fs::remove(shot);
    // The picture is renamed into the folder when whole: told of it, the time is taken as it
    // comes, not up to a look later (a look every 2 ms put a millisecond on every run).
    int told = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (told >= 0 && ::inotify_add_watch(told, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        ::close(told);
        told = -1;
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        state.SkipWithError("the program could not be started");
        return -1;
    }
    std::string failure;
    const auto bound = start + std::chrono::seconds(60);
    bool ended = false;
    while (!fs::exists(shot)) {
        if (std::chrono::steady_clock::now() > bound) {
            failure = "no picture within 60 s: ";
            break;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            ended = true;
            failure = "the program ended before its picture: ";
            break;
        }
        if (told >= 0) {
            // Woken by any change in the folder, or after 2 ms to look at the program.
            pollfd change{told, POLLIN, 0};
            if (::poll(&change, 1, 2) > 0) {
                char events[4096];
                while (::read(told, events, sizeof events) > 0) {
                }
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    const auto shown = std::chrono::steady_clock::now();
    if (told >= 0)
        ::close(told);
    if (!ended) {
        ::kill(pid, SIGTERM);
        if (!Reaped(pid, std::chrono::seconds(30))) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            if (failure.empty())
                failure = "the program did not end on SIGTERM: ";
        }
    }
    fs::remove(shot);
    if (!failure.empty()) {
        state.SkipWithError((failure + Tail(log)).c_str());
        return -1;
    }
    return std::chrono::duration<double>(shown - start).count();
}

void BM_ProgramStartToSampleShown(benchmark::State& state) {
    for (auto _ : state) {
        const double s = StartUntilShown(state, KELVANE_SAMPLE);
        if (s < 0)
            break;
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_ProgramStartToSampleShown)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Runs the program headless in its scope: no display, no picture (the question whether to save
// the import is declined and the program closes at once).
class Headless {
public:
    Headless() {
        const char* shot = std::getenv("KELVANE_SCREENSHOT");
        m_shot = shot ? shot : "";
        ::unsetenv("KELVANE_SCREENSHOT");
        ::setenv("KELVANE_HEADLESS", "1", 1);
    }
    ~Headless() {
        ::unsetenv("KELVANE_HEADLESS");
        if (!m_shot.empty())
            ::setenv("KELVANE_SCREENSHOT", m_shot.c_str(), 1);
    }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

private:
    std::string m_shot;
};

// The program started on eps until the design shows, each time before the reference program;
// with headless the reference runs without display or picture.
void ShownAgainst(benchmark::State& state, const std::string& eps,
                  const std::vector<std::string>& reference, bool headless,
                  const char* refName = "ref_ms") {
    bench::Versus versus(state);
    for (auto _ : state) {
        const double s = StartUntilShown(state, eps);
        if (s < 0)
            break;
        versus.AddOurs(s);
        std::optional<Headless> quiet;
        if (headless)
            quiet.emplace();
        if (!versus.ReferenceProgram(reference))
            break;
    }
    versus.Report(refName);
}

// A new user's first big file: the program started on EPS artwork of 100,000 paths until the
// design shows, against Ghostscript reading the same file to its null device.
void BM_ProgramStartToEpsShownVsGhostscript(benchmark::State& state) {
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty())
        return;
    const std::string eps = ProgramFolder() + "/artwork.eps";
    bench::WriteFile(eps, bench::EpsArtwork(int(state.range(0))));
    ShownAgainst(state, eps,
                 {gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", eps}, false);
}
BENCHMARK(BM_ProgramStartToEpsShownVsGhostscript)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// The first picture of a big file, cold: the program started on EPS artwork of 100,000 paths
// until the design shows, against the program started headless on the same file through its
// start-up, the import and its exit (the import alone, in a process of its own as well). Both
// start fresh, so both pay for their first touch of the memory they take.
void BM_ProgramEpsShownVsImportAlone(benchmark::State& state) {
    const std::string eps = ProgramFolder() + "/artwork-cold.eps";
    bench::WriteFile(eps, bench::EpsArtwork(int(state.range(0))));
    ShownAgainst(state, eps, {KELVANE_PROGRAM, eps}, true, "import_alone_ms");
}
// Eight rounds: a round swings by a tenth on a shared machine, and the row is a ratio of means.
BENCHMARK(BM_ProgramEpsShownVsImportAlone)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// A person's first import of a big file: the program started headless on EPS artwork of
// 100,000 paths, run through its start-up, the import and its exit, against Ghostscript reading
// the same file to its null device (the device that interprets every path and paints nothing;
// the bbox device strokes each path to measure it, far more than our import does). Both are
// timed the same way, from spawn to reaping, under /usr/bin/time, which also tells each one's
// own peak memory (ours per path: KB_per_path).
void BM_ProgramImportEpsAndExitVsGhostscript(benchmark::State& state) {
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty())
        return;
    const int paths = int(state.range(0));
    const std::string eps = ProgramFolder() + "/artwork-headless.eps";
    bench::WriteFile(eps, bench::EpsArtwork(paths));
    // Headless: the window is built, the file imported, and the program closes at once.
    Headless headless;
    bench::Versus versus(state);
    double peakMb = 0;
    for (auto _ : state) {
        const bench::ReferenceRun ours = bench::RunReference({KELVANE_PROGRAM, eps});
        if (!ours.ok) {
            state.SkipWithError("the program failed on the file");
            break;
        }
        versus.AddOurs(ours.seconds);
        peakMb = std::max(peakMb, ours.peakMb);
        if (!versus.ReferenceProgram(
                {gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", eps}))
            break;
    }
    versus.Report();
    if (peakMb > 0) {
        state.counters["peak_MB"] = peakMb;
        state.counters["KB_per_path"] = peakMb * 1024.0 / paths;
    }
}
BENCHMARK(BM_ProgramImportEpsAndExitVsGhostscript)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

} // namespace
