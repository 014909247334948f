// A 16-bit colour scan of 3000 x 2000 pixels from SANE's test backend: once
// through the scanner object and the scanner manager over SANE into the
// program's planes, once by scanimage into a file, in the same run and from
// the same picture, so the two times compare directly.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "recording_operator.h"
#include "sane_fixture.h"
#include "scanner/cscan.h"

namespace {

namespace fs = std::filesystem;

// A bed of 254 mm (10000 thousandths) makes the frame's arithmetic exact:
// a view 2400 wide and a frame of 1800 x 1600 in a 2400 x 3200 view ask for
// 7500 x 5000 thousandths at snap(2400000 / 6000) = 400 dpi.
constexpr const char* kBench = "number_of_devices 1\ngeometry_max 254.0\n";
const tqx::ScanView kView{0, 0, 2400, 3200};
const tqx::ViewFrame kFrame{0, 0, 1800, 1600};

// Processor time in milliseconds, every thread of this process, or every
// child waited for: the figures that a busy machine does not blur.
double ProcessMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ChildrenMillis() {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    auto ms = [](const timeval& v) { return v.tv_sec * 1e3 + v.tv_usec / 1e3; };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

fs::path Scratch() {
    static const fs::path dir = tqx::testing::FreshFolder("bench-sane");
    return dir;
}

// Notes when the last line is in: the scanner object then announces "Scan
// completed" and goes on to build the planes.
struct TimingOperator : tqx::testing::RecordingOperator {
    std::chrono::steady_clock::time_point lastProgress;
    void BeginProgress(const std::string& title) override {
        lastProgress = std::chrono::steady_clock::now();
        RecordingOperator::BeginProgress(title);
    }
};

void BM_SaneScanIntoPlanes3000x2000(benchmark::State& state) {
    tqx::testing::UseTestBackend(kBench);
    tqx::testing::SaneEdition edition(Scratch());
    tqx::ScannerSlots slots;
    slots[0] = edition.Load();
    TimingOperator op;
    tqx::CScan scan(slots, true, op, Scratch());
    if (scan.EnumerateScanners() != tqx::kScannerOpen) {
        state.SkipWithError("no test device");
        return;
    }
    double readMillis = 0, cpuMillis = 0;
    for (auto _ : state) {
        auto image = std::make_unique<tqx::TargetImage>();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessMillis();
        if (!scan.Scan(kFrame, kView, false, 0, false, *image, {}) || image->width != 3000 || image->height != 2000) {
            state.SkipWithError("scan failed or has another size");
            return;
        }
        cpuMillis += ProcessMillis() - cpuStart;
        readMillis += std::chrono::duration<double, std::milli>(op.lastProgress - start).count();
        benchmark::DoNotOptimize(image->sampling.data());
        // The program keeps the planes: letting them go is no part of the scan.
        state.PauseTiming();
        image.reset();
        state.ResumeTiming();
    }
    state.counters["lines_in_ms"] = readMillis / static_cast<double>(state.iterations());
    state.counters["all_threads_cpu_ms"] = cpuMillis / static_cast<double>(state.iterations());
}
// The machine is shared: the least of several runs is the figure to compare.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_SaneScanIntoPlanes3000x2000)
    ->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

void BM_ScanimageToFile3000x2000(benchmark::State& state) {
    fs::path config = tqx::testing::UseTestBackend(kBench);
    const fs::path out = Scratch() / "scan.pnm";
    const std::string command = "SANE_CONFIG_DIR='" + config.string() +
                                "' scanimage -d test:0 --mode Color --depth 16 --resolution 400 -l 0 -t 0 "
                                "-x 190.5 -y 127 --format=pnm > '" + out.string() + "' 2>/dev/null";
    double cpuMillis = 0;
    for (auto _ : state) {
        const double cpuStart = ChildrenMillis();
        if (std::system(command.c_str()) != 0 || fs::file_size(out) < size_t{3000} * 2000 * 6) {
            state.SkipWithError("scanimage failed");
            return;
        }
        cpuMillis += ChildrenMillis() - cpuStart;
    }
    state.counters["all_threads_cpu_ms"] = cpuMillis / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScanimageToFile3000x2000)
    ->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
