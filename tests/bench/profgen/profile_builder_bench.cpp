// One whole profile per iteration on a 288-patch target, file write included,
// for every input-curve mode, through the built library's export.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "profgen_library.h"
#include "profile_builder.h"
#include "synthetic_scanner.h"

namespace {

// Range(0) is the input-curve mode passed to PlainOptions, and it is registered as 0, 1, 2 and 4.
// The file name carries the process id, so two runs at once write different files.
void BM_CreateInputProfile(benchmark::State& state) {
    const auto mode = static_cast<int32_t>(state.range(0));
    const auto sampled = synthetic::MakeTarget();
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("profgen_bench_" + std::to_string(getpid()) + ".icc");
    const BuildOptions options = synthetic::PlainOptions(mode);
    ProfgenLibrary library;
    // If the library's create entry did not resolve, the benchmark skips and returns before the
    // loop, so nothing is written and there is nothing to remove.
    if (!library.create) {
        state.SkipWithError("libprofgen.so not loaded");
        return;
    }
    for (auto _ : state) {
        // Each call gets a fresh copy of the sampled target, and the copying is kept out of the
        // timed span.
        state.PauseTiming();
        auto target = sampled;
        state.ResumeTiming();
        const int32_t written = library.create(path.c_str(), target.measurements.data(),
                                               target.references.data(), target.count(), 0x07010000, 0, "bench",
                                               options);
        // Only a result of 1 counts as written. Any other value marks the run as errored.
        if (written != 1) state.SkipWithError("profile not written");
        benchmark::DoNotOptimize(written);
    }
    // Every iteration wrote the same path, so this one file is all there is to remove.
    std::filesystem::remove(path);
}

BENCHMARK(BM_CreateInputProfile)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The computation alone, without the file.
void BM_ComputeProfile(benchmark::State& state) {
    const auto sampled = synthetic::MakeTarget();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = sampled;
        // The builder is made and filled while timing is paused, so only ComputeProfile is
        // measured.
        auto builder = std::make_unique<profgen::ProfileBuilder>();
        builder->count = target.count();
        builder->modelId = 0x07010000;
        builder->options = synthetic::PlainOptions(static_cast<int32_t>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(profgen::ComputeProfile(*builder, target.measurements.data(), target.references.data()));
    }
}

// Only modes 0 and 2 are measured here.
BENCHMARK(BM_ComputeProfile)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
