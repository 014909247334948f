// Finding the registration marks on a full-size 16-bit scan of 3000 x 2000
// pixels (the target slightly tilted, with the default noise), and on its
// 8-bit sampling plane; the goal is under 100 ms.
#include <benchmark/benchmark.h>

#include "../../analysis/marks/test_scans.h"

namespace {

using tqx::testing::FinderScan;

const FinderScan& Scan(bool eightBit) {
    static const auto render = [](bool narrow) {
        tqx::synth::ScanOptions options;
        options.width = 3000;
        options.height = 2000;
        options.angleDegrees = 1.5;
        tqx::synth::SynthScan scan;
        tqx::synth::RenderScan(tqx::testing::TargetOf(tqx::testing::Layout::Full), options, scan);
        return tqx::testing::ForFinder(scan, narrow);
    };
    static const FinderScan wide = render(false), narrow = render(true);
    return eightBit ? narrow : wide;
}

void FindMarks(benchmark::State& state, bool eightBit) {
    tqx::analysis::MarkSearch search;
    search.image = Scan(eightBit).View();
    tqx::testing::SetColumns(tqx::testing::Layout::Full, search);
    for (auto _ : state) {
        tqx::analysis::FoundMarks found;
        if (!tqx::analysis::FindRegistrationMarks(search, found)) state.SkipWithError("marks not found");
        benchmark::DoNotOptimize(found);
    }
}

void BM_FindMarks16Bit(benchmark::State& state) { FindMarks(state, false); }
void BM_FindMarks8Bit(benchmark::State& state) { FindMarks(state, true); }

BENCHMARK(BM_FindMarks16Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMarks8Bit)->Unit(benchmark::kMillisecond);

}  // namespace
