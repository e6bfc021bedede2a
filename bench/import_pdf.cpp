// PDF import at the sizes sign shops receive: generated one-page PDFs of 1,000, 10,000 and
// 100,000 paths; the conversion to EPS timed apart from the interpretation, and the whole
// import. Each row runs Ghostscript's null device on the same PDF in the same run, interleaved,
// and shows its time (ref_ms) and the ratio of ours to it; for the parts the ratio says what
// share of Ghostscript's whole run the part costs. The library starts each helper ahead of its
// command (the one for the next conversion loads while the present one runs), as in the
// program. Peak resident memory of the program (peak_kb) and of the helper converting the same
// file (helper_peak_kb, the helper's own count: a child's rusage also holds the memory of the
// program that started it) are reported as counters, in kilobytes.
#include "bench_big_files.h"
#include "bench_reference.h"

#include "maltrec/import/import_eps.h"
#include "maltrec/pdf_manager.h"

#include "design/design_page.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// A private home (the conversion writes into its temporary folder) and the generated files,
// which (tens of megabytes) go with the run.
struct BenchFolder {
    std::string path;
    BenchFolder() {
        char tmpl[] = "/tmp/bench_import_pdf_XXXXXX";
        if (!mkdtemp(tmpl))
            return;
        path = tmpl;
        ::setenv("KELVANE_USER_HIVE", (path + "/user.hive").c_str(), 1);
        ::setenv("KELVANE_MACHINE_HIVE", (path + "/machine.hive").c_str(), 1);
        ::setenv("KELVANE_HOME", path.c_str(), 1);
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

const std::string& Root() {
    static const BenchFolder folder;
    return folder.path;
}

std::string File(int paths) {
    const std::string path = Root() + "/paths" + std::to_string(paths) + ".pdf";
    if (!std::ifstream(path))
        bench::WriteFile(path, bench::PdfArtwork(paths));
    return path;
}

// The helper's peak while converting `pdf`, from one run of its own beside this program.
double HelperPeakKb(const std::string& pdf) {
    const CString helper = platform::FolderOf(platform::ProgramFilePath()) + L"pdflibrary-helper";
    const std::string eps = Root() + "/peak.eps", report = Root() + "/peak.txt";
    ::setenv("PDFLIBRARY_REPORT_PEAK", report.c_str(), 1);
    platform::ChildProcess child;
    double kb = -1;
    if (child.Start(helper, {L"load", CString::FromUtf8(pdf), CString::FromUtf8(eps)})) {
        child.Wait(60000);
        std::ifstream in(report);
        std::string word;
        double value = 0;
        if (in >> word >> value && word == "peak_kb")
            kb = value;
    }
    ::unsetenv("PDFLIBRARY_REPORT_PEAK");
    std::remove(report.c_str());
    std::remove(eps.c_str());
    return kb;
}

// The program's peak is taken per benchmark: the kernel's high-water mark is set back to the
// present size at each start (where it allows that; else the figure is the run's so far).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return double(self.ru_maxrss);
}

void ReportMemory(benchmark::State& state, const std::string& pdf = std::string()) {
    state.counters["peak_kb"] = PeakKb();
    if (!pdf.empty())
        state.counters["helper_peak_kb"] = HelperPeakKb(pdf);
}

bool Started(benchmark::State& state) {
    ResetPeak();
    if (Root().empty()) {
        state.SkipWithError("no temporary folder");
        return false;
    }
    if (!CPDFManager::StartPDFManager()) {
        state.SkipWithError("the PDF library is not beside the program");
        return false;
    }
    return true;
}

std::vector<std::string> Ghostscript(const std::string& gs, const std::string& file) {
    return {gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", file};
}

void BM_PdfConvertToEps(benchmark::State& state) {
    const std::string pdf = File(int(state.range(0)));
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty() || !Started(state))
        return;
    const CString source = CString::FromUtf8(pdf);
    bench::Versus versus(state);
    for (auto _ : state) {
        CString eps;
        versus.Ours([&] {
            if (!CPDFManager::PdfToFormat(source, &eps, L".EPS"))
                state.SkipWithError("conversion failed");
        });
        std::remove(eps.ToUtf8().c_str());
        if (!versus.ReferenceProgram(Ghostscript(gs, pdf)))
            break;
    }
    versus.Report();
    ReportMemory(state, pdf);
}

void BM_PdfInterpretConvertedEps(benchmark::State& state) {
    const std::string pdf = File(int(state.range(0)));
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty() || !Started(state))
        return;
    CString eps;
    if (!CPDFManager::PdfToFormat(CString::FromUtf8(pdf), &eps, L".EPS")) {
        state.SkipWithError("conversion failed");
        return;
    }
    bench::Versus versus(state);
    for (auto _ : state) {
        auto page = std::make_unique<CDesignPage>();
        versus.Ours([&] {
            int kind = 2;
            CImportEPS::ImportEPS3File(nullptr, page.get(), nullptr, 0, eps, kind);
        });
        page.reset();
        if (!versus.ReferenceProgram(Ghostscript(gs, pdf)))
            break;
    }
    versus.Report();
    std::remove(eps.ToUtf8().c_str());
    ReportMemory(state);
}

void BM_PdfWholeImport(benchmark::State& state) {
    const std::string pdf = File(int(state.range(0)));
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty() || !Started(state))
        return;
    const CString source = CString::FromUtf8(pdf);
    bench::Versus versus(state);
    for (auto _ : state) {
        auto page = std::make_unique<CDesignPage>();
        versus.Ours([&] {
            if (!CPDFManager::ReadPDFDocument(source, page.get(), 0, nullptr))
                state.SkipWithError("import failed");
        });
        page.reset();
        if (!versus.ReferenceProgram(Ghostscript(gs, pdf)))
            break;
    }
    versus.Report();
    ReportMemory(state, pdf);
}

} // namespace

BENCHMARK(BM_PdfConvertToEps)->Apply(bench::ImportSizes);
BENCHMARK(BM_PdfInterpretConvertedEps)->Apply(bench::ImportSizes);
BENCHMARK(BM_PdfWholeImport)->Apply(bench::ImportSizes);
