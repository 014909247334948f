// Quarter turns of full-size scans against a plain copy of the same buffer:
// the rotation moves every byte once, so memcpy is its natural ceiling.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "analysis/rotation/engine.h"

namespace {

// 5000 × 7000 pixels with three samples each: 105,000,000 bytes at 8 bits and 210,000,000 at 16.
constexpr int32_t kWidth = 5000;
constexpr int32_t kHeight = 7000;

// Source and destination are the same size because a quarter turn swaps width and height but keeps
// the byte count.
struct ScanBuffers {
    std::vector<uint8_t> source;
    std::vector<uint8_t> destination;
    explicit ScanBuffers(size_t bytes) : source(bytes), destination(bytes) {
        // Bytes are derived from the index so the source is not uniform and is the same on every
        // run.
        for (size_t i = 0; i < bytes; ++i) source[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    }
};

// bitsPerSample / 8 gives the bytes per sample, so only 8 and 16 are meaningful here.
size_t ScanBytes(int bitsPerSample) { return size_t{kWidth} * kHeight * 3 * (bitsPerSample / 8); }

void BM_CopyScan(benchmark::State& state) {
    // The depth comes from the Arg(8) or Arg(16) registration below.
    const int bits = static_cast<int>(state.range(0));
    ScanBuffers buffers(ScanBytes(bits));
    for (auto _ : state) {
        std::memcpy(buffers.destination.data(), buffers.source.data(), buffers.source.size());
        benchmark::DoNotOptimize(buffers.destination.data());
        // Together with DoNotOptimize this keeps the copy from being dropped or moved out of the
        // loop.
        benchmark::ClobberMemory();
    }
    // Bytes processed use the same count in all three benchmarks, so their rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffers.source.size()));
}

void BM_QuarterTurnScan(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    ScanBuffers buffers(ScanBytes(bits));
    for (auto _ : state) {
        // Three interleaved channels, turned by 90 degrees; a false return marks the run as
        // failed.
        if (!tqx::analysis::RotateInterleaved(buffers.source.data(), kWidth, kHeight, 3, bits, 90,
                                              buffers.destination.data()))
            state.SkipWithError("rotation refused");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffers.source.size()));
}

// The same turn in strips of about 4 MB, as a caller short of memory runs it.
void BM_QuarterTurnScanByBudget(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    // 3 bytes per pixel at 8 bits, 6 at 16.
    const int32_t pixelBytes = 3 * bits / 8;
    ScanBuffers buffers(ScanBytes(bits));
    for (auto _ : state) {
        tqx::analysis::RotateRequest request{};
        request.angle = 90;
        const auto bpp = static_cast<int16_t>(3 * bits);
        request.source = {bpp, 1, kWidth * pixelBytes, kWidth, kHeight, buffers.source.data(), nullptr, nullptr};
        // The destination swaps the dimensions: rows are kHeight pixels wide and there are kWidth
        // of them.
        request.destination = {bpp,    1, kHeight * pixelBytes, kHeight, kWidth, buffers.destination.data(),
                               nullptr, nullptr};
        request.followSource = 1;
        // 4 << 20 is 4,194,304 bytes per strip.
        request.tileBudget = 4 << 20;
        if (tqx::analysis::RotateCreate(&request) != 1 || !tqx::analysis::RotateBegin(&request))
            state.SkipWithError("refused");
        // RotateProcess is called until it stops returning 1; the calls must follow the order
        // create, begin, process, destroy.
        while (tqx::analysis::RotateProcess(&request) == 1) {
        }
        tqx::analysis::RotateDestroy(&request);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffers.source.size()));
}

// Each benchmark runs once per depth, 8 and 16 bits per sample.
BENCHMARK(BM_CopyScan)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterTurnScan)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterTurnScanByBudget)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
