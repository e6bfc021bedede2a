// Geometry kernel throughput on the sizes a busy shop meets: a million segment pairs, a million
// points of a large design.
#include "pivora/mat2d.h"
#include "pivora/plane_geometry.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// This is the number of segment pairs, points or clip calls done in one iteration.
constexpr int kCount = 1000000;

// Segments spread over a 2 m by 1.2 m sheet, a few centimetres to a metre long.
const std::vector<CLine>& Segments() {
    // The segments are built once, on first use, from seed 42, so every benchmark and every run
    // gets the same ones. There are twice kCount of them, so segments 2i and 2i + 1 form pair i.
    static const std::vector<CLine> segs = [] {
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> x(0, 2000000), y(0, 1200000), d(-500000, 500000);
        std::vector<CLine> v;
        v.reserve(2 * kCount);
        for (int i = 0; i < 2 * kCount; ++i) {
            CLpoint a(x(rng), y(rng));
            // The second end lies up to half a metre away on each axis, so it can fall off the
            // sheet, below zero included.
            v.emplace_back(a, CLpoint(a.x + d(rng), a.y + d(rng)));
        }
        return v;
    }();
    return segs;
}

void BM_SegmentIntersect(benchmark::State& state) {
    const std::vector<CLine>& segs = Segments();
    for (auto _ : state) {
        int hits = 0;
        CDpoint out;
        for (int i = 0; i < kCount; ++i)
            hits += intersect(CDline(segs[2 * i]), CDline(segs[2 * i + 1]), &out);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_SegmentIntersect)->Unit(benchmark::kMillisecond);

void BM_CheckIntersect(benchmark::State& state) {
    // This takes a local copy of all 2,000,000 segments.
    std::vector<CLine> segs = Segments();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCount; ++i)
            hits += CheckIntersect(segs[2 * i].start, segs[2 * i].end, segs[2 * i + 1].start,
                                   segs[2 * i + 1].end);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CheckIntersect)->Unit(benchmark::kMillisecond);

void BM_ClipLine(benchmark::State& state) {
    const std::vector<CLine>& segs = Segments();
    // The media is a 1.2 x 0.7 m rectangle inside the sheet.
    CWindow media(300000, 200000, 1500000, 900000);
    for (auto _ : state) {
        int kept = 0;
        for (int i = 0; i < kCount; ++i) {
            // Fresh copies are made on each pass, so the shared segments stay as they were
            // whatever FnClipLine does with its arguments.
            CLpoint a = segs[i].start, b = segs[i].end;
            kept += FnClipLine(a, b, &media);
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ClipLine)->Unit(benchmark::kMillisecond);

void BM_TransformPoints(benchmark::State& state) {
    const std::vector<CLine>& segs = Segments();
    // Only the start points of the first kCount segments are used.
    std::vector<CLpoint> pts(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i)
        pts[i] = segs[i].start;
    CMat2d m(CDpoint(1000000, 600000), 1.25, 0.8, 0.3, CDpoint(50000, 40000));
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            out[i] = m * pts[i];
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TransformPoints)->Unit(benchmark::kMillisecond);

void BM_TransformArcs(benchmark::State& state) {
    const std::vector<CLine>& segs = Segments();
    std::vector<CArc> arcs;
    arcs.reserve(kCount / 10);
    // The second argument cycles from 1000 to 50999, and the third from 0.0 to 5.9 in steps of
    // 0.1, with the fourth 1.5 above it. For i = 61 that gives 1061, 0.1 and 1.6.
    for (int i = 0; i < kCount / 10; ++i)
        arcs.emplace_back(CDpoint(segs[i].start), 1000 + i % 50000, 0.1 * (i % 60),
                          0.1 * (i % 60) + 1.5);
    // Unlike the matrix in BM_TransformPoints, this one has equal second and third arguments, 1.25
    // and 1.25.
    CMat2d m(CDpoint(1000000, 600000), 1.25, 1.25, 0.3, CDpoint(50000, 40000));
    for (auto _ : state) {
        double sum = 0;
        for (const CArc& a : arcs)
            sum += (m * a).r;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (kCount / 10));
}
BENCHMARK(BM_TransformArcs)->Unit(benchmark::kMillisecond);

} // namespace
