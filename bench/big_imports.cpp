// Big imports against the independent interpreters, interleaved in the same run: EPS artwork of
// 10,000 and 100,000 paths and a one-page PDF of as many against Ghostscript's null device on
// the same file, and a 19 MB contour plot in HP-GL against hp2xx. Each row shows our time, the
// reference's (ref_ms) and the ratio; our peak memory above what the program held before the
// import (peak_MB), per path or per stored point, beside the reference's own peak where
// /usr/bin/time can tell it. Pin the run to four cores (taskset -c 0-3) for figures to compare.
#include "bench_big_files.h"
#include "bench_reference.h"
#include "bench_support.h"

#include "design/design_page.h"
#include "maltrec/import/import_eps.h"
#include "maltrec/import/import_hpgl.h"
#include "maltrec/pdf_manager.h"
#include "pivora/article.h"
#include "platform/core/file.h"
#include "platform/windowing/message_box.h"
#include "vector/vector_item.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <string>

namespace {

const std::string& Folder() {
    return bench::PrivateFolder("big-imports");
}

// Written once per run into the private folder.
std::string FileOf(const std::string& name, std::string (*make)(int), int n) {
    const std::string path = Folder() + "/" + name + std::to_string(n);
    if (!std::ifstream(path))
        bench::WriteFile(path, make(n));
    return path;
}

std::string ContourFile() {
    const std::string path = Folder() + "/contour.plt";
    if (!std::ifstream(path))
        bench::WriteFile(path, bench::ContourPlot(21000, 70));
    return path;
}

std::unique_ptr<CDesignPage> NewPage() {
    return std::unique_ptr<CDesignPage>(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
}

// Our memory at the import's peak above what the program held before it.
struct PeakAbove {
    double before;
    PeakAbove() {
        ::malloc_trim(0);
        before = bench::ResidentMb();
        bench::ResetPeak();
    }
    double Mb() const { return bench::PeakMb() - before; }
};

int64_t StoredPoints(CDesignPage* page) {
    CArticleList list;
    page->RootArticle()->GetArticleList(&list, nullptr, nullptr);
    int64_t n = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (auto* item = DynamicDowncast<CVectorItem>(list.GetNext(pos)->GetItem()))
            n += item->VectCount();
    return n;
}

std::vector<std::string> Ghostscript(const std::string& gs, const std::string& file) {
    return {gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", file};
}

void BM_EpsImportVsGhostscript(benchmark::State& state) {
    const int paths = int(state.range(0));
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty())
        return;
    const std::string file = FileOf("artwork.eps", bench::EpsArtwork, paths);
    CString path = CString::FromUtf8(file);
    platform::MessageBoxResponder boxes;
    bench::Versus versus(state);
    double peak = 0;
    for (auto _ : state) {
        auto page = NewPage();
        {
            PeakAbove memory;
            versus.Ours([&] {
                int kind = 0;
                CImportEPS::ImportEPS3File(nullptr, page.get(), nullptr, 0, path, kind);
            });
            peak = std::max(peak, memory.Mb());
        }
        if (!page->RootArticle()->GetFirstChild())
            state.SkipWithError("nothing imported");
        page.reset();
        if (!versus.ReferenceProgram(Ghostscript(gs, file)))
            break;
    }
    versus.Report();
    state.counters["peak_MB"] = peak;
    state.counters["KB_per_path"] = peak * 1024.0 / paths;
}
BENCHMARK(BM_EpsImportVsGhostscript)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_PdfImportVsGhostscript(benchmark::State& state) {
    const int paths = int(state.range(0));
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty())
        return;
    // The conversion writes into the home folder's temporary folder.
    ::setenv("KELVANE_HOME", Folder().c_str(), 1);
    if (!CPDFManager::StartPDFManager()) {
        state.SkipWithError("the PDF library is not beside the program");
        return;
    }
    const std::string file = FileOf("artwork.pdf", bench::PdfArtwork, paths);
    const CString path = CString::FromUtf8(file);
    platform::MessageBoxResponder boxes;
    bench::Versus versus(state);
    double peak = 0;
    for (auto _ : state) {
        auto page = NewPage();
        {
            PeakAbove memory;
            versus.Ours([&] {
                if (!CPDFManager::ReadPDFDocument(path, page.get(), 0, nullptr))
                    state.SkipWithError("import failed");
            });
            peak = std::max(peak, memory.Mb());
        }
        page.reset();
        if (!versus.ReferenceProgram(Ghostscript(gs, file)))
            break;
    }
    versus.Report();
    state.counters["peak_MB"] = peak;
    state.counters["KB_per_path"] = peak * 1024.0 / paths;
}
BENCHMARK(BM_PdfImportVsGhostscript)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_HpglContourPlotVsHp2xx(benchmark::State& state) {
    const std::string hp2xx = bench::RequireProgram(state, "hp2xx");
    if (hp2xx.empty())
        return;
    const std::string file = ContourFile();
    const CString path = CString::FromUtf8(file);
    const std::string svg = Folder() + "/contour.svg";
    platform::MessageBoxResponder boxes;
    bench::Versus versus(state);
    double peak = 0;
    int64_t points = 0;
    for (auto _ : state) {
        auto page = NewPage();
        {
            PeakAbove memory;
            versus.Ours([&] {
                CFile in(path, CFile::modeRead);
                CImportHPGL::ImportHPGLDesign(nullptr, page.get(), &in, 0, nullptr);
            });
            peak = std::max(peak, memory.Mb());
        }
        points = StoredPoints(page.get());
        page.reset();
        if (!versus.ReferenceProgram({hp2xx, "-q", "-m", "svg", "-f", svg, file}))
            break;
    }
    versus.Report();
    state.counters["peak_MB"] = peak;
    state.counters["points"] = double(points);
    state.counters["bytes_per_point"] = points ? peak * 1048576.0 / double(points) : 0;
}
BENCHMARK(BM_HpglContourPlotVsHp2xx)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
