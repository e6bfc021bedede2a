// Plotter files at shop sizes: a large contour plot in HP-GL (one "PA x,y;" per point after
// "PU;" or "PD;"), a plot written as one endless PD command at two sizes (the time per
// megabyte stays the same), 300,000 tiny circles, and a DM/PL spool and a GnM file of 100,000
// points each, imported into a page; and tiny circles scattered over a sheet imported into the
// page of a design window and drawn there, to the first picture.
// Peak RSS is shown as a counter: the file is held once and its commands are read in place. The
// contour plot runs beside hp2xx on the same file in the same run.
#include "bench_big_files.h"
#include "bench_design_window.h"
#include "bench_reference.h"

#include "maltrec/import/import_hpgl.h"
#include "maltrec/spl_import.h"

#include "design/design_page.h"

#include "platform/core/mem_file.h"
#include "platform/display/display.h"
#include "platform/windowing/message_box.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Settings of the run stay in a private folder.
const bool kSandboxed = [] {
    char tmpl[] = "/tmp/kelvane-bench-plot-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir)
        std::abort();
    const std::string root = dir;
    ::setenv("KELVANE_USER_HIVE", (root + "/user.hive").c_str(), 1);
    ::setenv("KELVANE_MACHINE_HIVE", (root + "/machine.hive").c_str(), 1);
    ::setenv("KELVANE_HOME", root.c_str(), 1);
    ::setenv("KELVANE_PROGRAM_DIR", root.c_str(), 1);
    return true;
}();

std::string Spool(int points) {
    std::string out = ";:HOA,ECN,U,";
    char buf[48];
    for (int i = 0; i < points; ++i) {
        if (i % 100 == 0)
            out += "U,";
        else if (i % 100 == 1)
            out += "D,";
        const int n = std::snprintf(buf, sizeof buf, "%d,%d,", (i * 37) % 40000, (i / 100) * 40);
        out.append(buf, size_t(n));
    }
    return out;
}

std::string GnM(int points) {
    std::string out = "M33\r\n";
    char buf[64];
    for (int i = 0; i < points; ++i) {
        if (i % 100 == 0)
            out += "M64\r\nM65\r\n";
        const int n = std::snprintf(buf, sizeof buf, "G01X%.3fY%.3f\r\n", (i % 100) * 2.5 + (i % 3),
                                    (i / 100) * 1.0 + (i % 7) * 0.5);
        out.append(buf, size_t(n));
    }
    return out;
}

void ReportRss(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024.0;
}

// The plot from memory against an independent plot renderer converting the same file to SVG,
// interleaved: our time, hp2xx's (ref_ms) and the ratio.
void BM_ImportContourPlotHpglVsHp2xx(benchmark::State& state) {
    (void)kSandboxed;
    const std::string hp2xx = bench::RequireProgram(state, "hp2xx");
    if (hp2xx.empty())
        return;
    const std::string text = bench::ContourPlot(21000, 70);
    char dir[] = "/tmp/bench_plot_XXXXXX";
    if (!::mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string plot = std::string(dir) + "/contour.plt";
    const std::string svg = std::string(dir) + "/contour.svg";
    std::ofstream(plot, std::ios::binary) << text;
    platform::MessageBoxResponder boxes;
    bench::Versus versus(state);
    for (auto _ : state) {
        versus.Ours([&] {
            auto page = std::unique_ptr<CDesignPage>(
                static_cast<CDesignPage*>(CDesignPage::CreateObject()));
            CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
            benchmark::DoNotOptimize(
                CImportHPGL::ImportHPGLDesign(nullptr, page.get(), &file, 0, nullptr));
        });
        if (!versus.ReferenceProgram({hp2xx, "-q", "-m", "svg", "-f", svg, plot}))
            break;
    }
    versus.Report();
    std::remove(plot.c_str());
    std::remove(svg.c_str());
    ::rmdir(dir);
    state.counters["file_MB"] = double(text.size()) / 1e6;
    ReportRss(state);
}
BENCHMARK(BM_ImportContourPlotHpglVsHp2xx)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Imports the plot from a file in memory into a new page once per iteration.
void ImportEachIteration(benchmark::State& state, const std::string& text) {
    platform::MessageBoxResponder boxes;
    for (auto _ : state) {
        auto page =
            std::unique_ptr<CDesignPage>(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
        CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
        benchmark::DoNotOptimize(
            CImportHPGL::ImportHPGLDesign(nullptr, page.get(), &file, 0, nullptr));
    }
}

// One PD command of state.range(0) megabytes, read from a file a piece at a time.
void BM_ImportOneLongCommand(benchmark::State& state) {
    (void)kSandboxed;
    const size_t bytes = size_t(state.range(0)) << 20;
    std::string text = "IN;SP1;PU0,0;PD";
    char buf[48];
    for (int i = 0; text.size() < bytes; ++i) {
        const int n = std::snprintf(buf, sizeof buf, "%s%d,%d", i ? "," : "", (i * 37) % 40000,
                                    (i / 1000) % 40000);
        text.append(buf, size_t(n));
    }
    text += ";";
    ImportEachIteration(state, text);
    state.counters["file_MB"] = double(text.size()) / 1e6;
    state.counters["MB_per_s"] = benchmark::Counter(
        double(text.size()) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
    ReportRss(state);
}
BENCHMARK(BM_ImportOneLongCommand)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(2);

// Circles of a few plotter units, one after another ("PU x,y;CI r;"), as a drill or dot plot.
void BM_ImportTinyCircles(benchmark::State& state) {
    (void)kSandboxed;
    std::string text = "IN;SP1;";
    char buf[48];
    for (int i = 0; i < 300000; ++i) {
        const int n =
            std::snprintf(buf, sizeof buf, "PU%d,%d;CI4;", (i % 1000) * 20, (i / 1000) * 20);
        text.append(buf, size_t(n));
    }
    ImportEachIteration(state, text);
    ReportRss(state);
}
BENCHMARK(BM_ImportTinyCircles)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportSpool(benchmark::State& state) {
    (void)kSandboxed;
    const std::string text = Spool(100000);
    platform::MessageBoxResponder boxes;
    for (auto _ : state) {
        auto page =
            std::unique_ptr<CDesignPage>(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
        CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
        benchmark::DoNotOptimize(FnImportSPLFile(nullptr, page.get(), &file, 0, nullptr));
    }
    ReportRss(state);
}
BENCHMARK(BM_ImportSpool)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportGnM(benchmark::State& state) {
    (void)kSandboxed;
    const std::string text = GnM(100000);
    platform::MessageBoxResponder boxes;
    for (auto _ : state) {
        auto page =
            std::unique_ptr<CDesignPage>(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
        CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
        benchmark::DoNotOptimize(FnImportSPLFile(nullptr, page.get(), &file, 0, nullptr));
    }
    ReportRss(state);
}
BENCHMARK(BM_ImportGnM)->Unit(benchmark::kMillisecond)->Iterations(5);

// "PU x,y;CI5;" n times, the centres scattered at random over a 1 m square sheet.
std::string ScatteredTinyCircles(int n) {
    std::string text = "IN;SP1;";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> along(0, 40000);
    char buf[48];
    for (int i = 0; i < n; ++i) {
        const int x = along(random), y = along(random);
        const int k = std::snprintf(buf, sizeof buf, "PU%d,%d;CI5;", x, y);
        text.append(buf, size_t(k));
    }
    return text;
}

// The display on the offscreen platform, started once: the design window below is shown, as
// in the program. Last in this file, so the rows before run without it.
void StartDisplay() {
    static const bool started = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_import_plot";
        static char* argv[] = {name, nullptr};
        return platform::display::Start(argc, argv);
    }();
    (void)started;
}

// A busy shop's dot plot (30,000 circles) and a hostile one (300,000, past the point limit, so
// the rest is left out) read into a new design whose window the display has shown, then
// fitted, drawn whole and presented: the time to the first picture, with the reading (read_ms)
// and the drawing (draw_ms) apart.
void BM_ImportTinyCirclesToFirstPicture(benchmark::State& state) {
    (void)kSandboxed;
    const std::string text = ScatteredTinyCircles(int(state.range(0)));
    platform::MessageBoxResponder boxes;
    StartDisplay();
    bench::DesignWindow w("import_plot");
    double readSeconds = 0, drawSeconds = 0;
    for (auto _ : state) {
        auto* page = dynamic_cast<CDesignPage*>(w.tmpl->OpenDocumentFile(nullptr));
        POSITION pos = page->GetFirstViewPosition();
        auto* view = dynamic_cast<CDesignView*>(page->GetNextView(pos));
        view->GetParent()->MoveWindow(0, 0, 1320, 860);
        view->MoveWindow(0, 0, 1280, 800);
        w.Pump();
        platform::display::Flush();
        CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        benchmark::DoNotOptimize(
            CImportHPGL::ImportHPGLDesign(view, page, &file, 0, nullptr, nullptr));
        const auto read = Clock::now();
        view->ZoomAllData(1);
        CJoxView::SetRedrawAll(1);
        view->Invalidate(TRUE);
        view->UpdateWindow();
        platform::display::Flush();
        const auto drawn = Clock::now();
        readSeconds += std::chrono::duration<double>(read - start).count();
        drawSeconds += std::chrono::duration<double>(drawn - read).count();
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        page->OnCloseDocument();
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = readSeconds * 1000 / n;
    state.counters["draw_ms"] = drawSeconds * 1000 / n;
    ReportRss(state);
}
BENCHMARK(BM_ImportTinyCirclesToFirstPicture)
    ->Arg(30000)
    ->Arg(300000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
