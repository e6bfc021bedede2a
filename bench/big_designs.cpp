// Big designs: open and save of designs of 10,000 and 100,000 imported paths (one article
// each), each size beside the other in the same run so the row shows how the time grows for ten
// times the articles (growth; linear is 10) and how it stands to the goal of 150 ms (of_goal);
// and the first picture of a 100,000-path EPS import in a design window of the program, against
// the same import alone (ratio), with the part of it after the open (paint_ms). Pin the run to four
// cores (taskset -c 0-3).
#include "bench_big_files.h"
#include "bench_reference.h"
#include "bench_support.h"

#include "design/design_page.h"
#include "design/design_view.h"
#include "kelvane/app/qv_multi_doc_template.h"
#include "kelvane/app/vanter_ferolin_app.h"
#include "maltrec/import/import_eps.h"
#include "platform/windowing/message.h"
#include "platform/windowing/message_box.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr double kGoalMs = 150;

const std::string& Folder() {
    static const std::string dir = [] {
        const std::string& d = bench::PrivateFolder("big-designs");
        ::setenv("XDG_CONFIG_HOME", d.c_str(), 1);
        return d;
    }();
    return dir;
}

std::string EpsFile(int paths) {
    const std::string path = Folder() + "/artwork" + std::to_string(paths) + ".eps";
    if (!std::ifstream(path))
        bench::WriteFile(path, bench::EpsArtwork(paths));
    return path;
}

std::unique_ptr<CDesignPage> NewPage() {
    return std::unique_ptr<CDesignPage>(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
}

std::unique_ptr<CDesignPage> Imported(int paths) {
    auto page = NewPage();
    CString path = CString::FromUtf8(EpsFile(paths));
    int kind = 0;
    platform::MessageBoxResponder boxes;
    CImportEPS::ImportEPS3File(nullptr, page.get(), nullptr, 0, path, kind);
    return page;
}

// The imported artwork saved as a design, once per size.
CString DesignFile(int paths) {
    const std::string path = Folder() + "/artwork" + std::to_string(paths) + ".kdx";
    if (!std::ifstream(path) && !Imported(paths)->OnSaveDocument(CString::FromUtf8(path)))
        std::abort();
    return CString::FromUtf8(path);
}

// The page is made before and closed after the time taken.
void OpenOnce(benchmark::State& state, const CString& path, std::unique_ptr<CDesignPage>& page) {
    if (!page->OnOpenDocument(path))
        state.SkipWithError("open failed");
}

void BM_OpenDesign100kVs10k(benchmark::State& state) {
    const CString big = DesignFile(100000), small = DesignFile(10000);
    bench::Versus versus(state);
    for (auto _ : state) {
        auto a = NewPage(), b = NewPage();
        versus.Ours([&] { OpenOnce(state, big, a); });
        versus.ReferenceWork([&] { OpenOnce(state, small, b); });
    }
    versus.Report("ms_10k", "growth");
    state.counters["goal_ms"] = kGoalMs;
    state.counters["of_goal"] = versus.OursMeanMs() / kGoalMs;
}
BENCHMARK(BM_OpenDesign100kVs10k)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_SaveDesign100kVs10k(benchmark::State& state) {
    auto big = NewPage(), small = NewPage();
    if (!big->OnOpenDocument(DesignFile(100000)) || !small->OnOpenDocument(DesignFile(10000))) {
        state.SkipWithError("open failed");
        return;
    }
    // Each saved over its own file, as a design is saved again.
    const CString bigTo = CString::FromUtf8(Folder() + "/saved100k.kdx");
    const CString smallTo = CString::FromUtf8(Folder() + "/saved10k.kdx");
    bench::Versus versus(state);
    for (auto _ : state) {
        versus.Ours([&] {
            if (!big->OnSaveDocument(bigTo))
                state.SkipWithError("save failed");
        });
        versus.ReferenceWork([&] { small->OnSaveDocument(smallTo); });
    }
    versus.Report("ms_10k", "growth");
    state.counters["goal_ms"] = kGoalMs;
    state.counters["of_goal"] = versus.OursMeanMs() / kGoalMs;
}
BENCHMARK(BM_SaveDesign100kVs10k)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// The program without a display, once for the run.
struct Program {
    platform::MessageBoxResponder boxes;
    CVanterFerolinApp app;
    Program() {
        Folder();
        char name[] = "kelvane", a[] = "a", b[] = "b";
        char* argv[] = {name, a, b, nullptr};
        app.SetCommandLine(3, argv);
        if (!app.InitInstance())
            std::abort();
    }
    static Program& Get() {
        static Program p;
        return p;
    }
    // Every message waiting, paints included (they come once the queue is empty).
    void Pump() {
        MSG msg;
        for (int i = 0; i < 1000000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
};

void BM_FirstPictureOfEpsImportVsImportAlone(benchmark::State& state) {
    const int paths = int(state.range(0));
    Program& p = Program::Get();
    const CString eps = CString::FromUtf8(EpsFile(paths));
    bench::Versus versus(state);
    // The part of ours after the open: the idle, the paint and the messages they leave.
    double paintSeconds = 0;
    auto openAndPaint = [&] {
        CDocument* doc = p.app.DesignTemplate()->OpenDocumentFile(eps, TRUE);
        if (!doc) {
            state.SkipWithError("import failed");
            return;
        }
        const auto opened = std::chrono::steady_clock::now();
        // As the program's loop: the idle lets the views paint whole, then the paint.
        p.app.OnIdle(0);
        POSITION pos = doc->GetFirstViewPosition();
        if (CView* view = doc->GetNextView(pos)) {
            view->Invalidate(FALSE);
            view->UpdateWindow();
        }
        p.Pump();
        paintSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    };
    // One round untimed first: the first import of the process is the first to touch most of
    // the memory it takes (some 17,000 page faults more than its second), and only ours would pay
    // for that.
    openAndPaint();
    p.app.CloseAllDocuments(FALSE);
    p.Pump();
    Imported(paths);
    paintSeconds = 0;
    for (auto _ : state) {
        versus.Ours(openAndPaint);
        p.app.CloseAllDocuments(FALSE);
        p.Pump();
        // The page goes after the time taken: ours is closed untimed too.
        std::unique_ptr<CDesignPage> alone;
        versus.ReferenceWork([&] { alone = Imported(paths); });
        alone.reset();
    }
    versus.Report("import_alone_ms", "ratio");
    state.counters["paint_ms"] = state.iterations() ? paintSeconds / state.iterations() * 1e3 : 0;
}
BENCHMARK(BM_FirstPictureOfEpsImportVsImportAlone)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
