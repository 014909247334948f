// Frame detection on a preview of the size the profiling window shows
// (576 × 768, 24 bits): an upright chart (corner search), a turned one (side
// search), a blank bed (every cell tested, none filtered) and noise (every
// cell textured and filtered).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../../analysis/frame/test_chart.h"

namespace {

using tqx::testing::ChartPlacement;
using tqx::testing::ChartPreview;
using tqx::testing::Detect;
using tqx::testing::FlatPreview;
using tqx::testing::Preview;

constexpr int32_t kWidth = 576;
constexpr int32_t kHeight = 768;

void RunDetection(benchmark::State& state, const Preview& preview) {
    for (auto _ : state) {
        auto d = Detect(preview);
        benchmark::DoNotOptimize(d);
    }
}

void BM_UprightChart(benchmark::State& state) {
    RunDetection(state, ChartPreview(kWidth, kHeight, ChartPlacement{100, 120, 300, 400, 0}));
}

void BM_TurnedChart(benchmark::State& state) {
    RunDetection(state, ChartPreview(kWidth, kHeight, ChartPlacement{120, 141, 320, 420, 3}));
}

void BM_BlankBed(benchmark::State& state) { RunDetection(state, FlatPreview(kWidth, kHeight, 235)); }

void BM_Noise(benchmark::State& state) {
    Preview noise = FlatPreview(kWidth, kHeight, 0);
    uint32_t s = 7;
    for (auto& v : noise.pixels) v = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 23);
    RunDetection(state, noise);
}

BENCHMARK(BM_UprightChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnedChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlankBed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Noise)->Unit(benchmark::kMillisecond);

}  // namespace
