// EPS import at the sizes sign shops receive: generated files of 1,000, 10,000 and 100,000
// paths (about 0.1, 1 and 10 MB), reading and tokenizing timed apart from executing, and the
// whole import. Each row runs Ghostscript's null device on the same file in the same run,
// interleaved, and shows its time (ref_ms) and the ratio of ours to it; for the phases the
// ratio says what share of Ghostscript's whole run the phase costs.
#include "bench_big_files.h"
#include "bench_reference.h"
#include "bench_support.h"

#include "design/design_page.h"
#include "maltrec/import/eps_interpreter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Artwork {
    std::string text;
    std::string path;
};

const Artwork& File(int paths) {
    static Artwork files[3];
    const int k = paths >= 100000 ? 2 : paths >= 10000 ? 1 : 0;
    if (files[k].text.empty()) {
        files[k].text = bench::EpsArtwork(paths);
        files[k].path = bench::PrivateFolder("import-eps") + "/artwork" + std::to_string(paths);
        bench::WriteFile(files[k].path, files[k].text);
    }
    return files[k];
}

std::unique_ptr<CDesignPage> NewPage() {
    return std::unique_ptr<CDesignPage>(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
}

std::vector<std::string> Ghostscript(const std::string& gs, const std::string& file) {
    return {gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", file};
}

std::vector<BYTE> Bytes(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

void BM_EpsReadAndTokenize(benchmark::State& state) {
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty())
        return;
    const Artwork& file = File(int(state.range(0)));
    auto page = NewPage();
    bench::Versus versus(state);
    for (auto _ : state) {
        CEPSInterpreter eps(nullptr, page.get(), L"bench.eps");
        eps.ReadBytes(Bytes(file.text));
        versus.Ours([&] {
            if (eps.Prepare() != 0)
                state.SkipWithError("prepare failed");
        });
        benchmark::DoNotOptimize(eps.TokenCount());
        if (!versus.ReferenceProgram(Ghostscript(gs, file.path)))
            break;
    }
    versus.Report();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.text.size()));
}

void BM_EpsExecute(benchmark::State& state) {
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty())
        return;
    const Artwork& file = File(int(state.range(0)));
    bench::Versus versus(state);
    for (auto _ : state) {
        auto owned = NewPage();
        {
            CEPSInterpreter eps(nullptr, owned.get(), L"bench.eps");
            eps.ReadBytes(Bytes(file.text));
            eps.Prepare();
            versus.Ours([&] {
                if (eps.Execute() != 0)
                    state.SkipWithError("execute failed");
            });
        }
        owned.reset();
        if (!versus.ReferenceProgram(Ghostscript(gs, file.path)))
            break;
    }
    versus.Report();
}

// The file is held once and tokens are numbers or actions, never copies of the text; the peak
// is ours above what the program held before the import.
void BM_EpsWholeImport(benchmark::State& state) {
    const std::string gs = bench::RequireProgram(state, "gs");
    if (gs.empty())
        return;
    const Artwork& file = File(int(state.range(0)));
    bench::Versus versus(state);
    double peak = 0;
    for (auto _ : state) {
        auto page = NewPage();
        ::malloc_trim(0);
        const double before = bench::ResidentMb();
        bench::ResetPeak();
        versus.Ours([&] {
            CEPSInterpreter eps(nullptr, page.get(), L"bench.eps");
            eps.ReadBytes(Bytes(file.text));
            if (eps.Run() != 0)
                state.SkipWithError("run failed");
        });
        peak = std::max(peak, bench::PeakMb() - before);
        page.reset();
        if (!versus.ReferenceProgram(Ghostscript(gs, file.path)))
            break;
    }
    versus.Report();
    state.counters["file_MB"] = double(file.text.size()) / 1e6;
    state.counters["peak_MB"] = peak;
    state.counters["KB_per_path"] = peak * 1024.0 / double(state.range(0));
}

} // namespace

BENCHMARK(BM_EpsReadAndTokenize)->Apply(bench::ImportSizes);
BENCHMARK(BM_EpsExecute)->Apply(bench::ImportSizes);
BENCHMARK(BM_EpsWholeImport)->Apply(bench::ImportSizes);
