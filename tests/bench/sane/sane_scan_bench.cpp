// A 16-bit colour scan of 3000 x 2000 pixels from SANE's test backend:
// through the scanner object and the scanner manager over SANE into the
// program's planes, and by scanimage into a file, from the same picture and
// taken in turns, so that both meet the same load of a shared machine.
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
#include "engine/planes/target_image.h"
#include "scanner/cscan.h"
#include "scanner/view_scans.h"

namespace {

namespace fs = std::filesystem;

// A bed of 254 mm (10000 thousandths) makes the frame's arithmetic exact:
// a view 2400 wide and a frame of 1800 x 1600 in a 2400 x 3200 view ask for
// 7500 x 5000 thousandths at snap(2400000 / 6000) = 400 dpi.
constexpr const char* kBench = "number_of_devices 1\ngeometry_max 254.0\n";
const tqx::base::ViewRect kView{0, 0, 2400, 3200};
const tqx::base::ViewRect kFrame{0, 0, 1800, 1600};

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

double Millis(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double wall = 1e300;  // the least of the runs
    double cpu = 0;       // the mean of the runs
    void Add(double wallMillis, double cpuMillis, int runs) {
        wall = std::min(wall, wallMillis);
        cpu += cpuMillis / runs;
    }
};

// The scan into the planes; false when it fails or has another size.
bool ScanIntoPlanes(tqx::scanner::CScan& scan, TimingOperator& op, Figures& planes, double& linesIn, int runs) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessMillis();
    tqx::base::Result<tqx::engine::RasterImage> raw = tqx::scanner::ScanFrame(scan, kFrame, kView, false, op);
    if (!raw) return false;
    auto image = std::make_unique<tqx::base::Result<tqx::engine::TargetImage>>(
        tqx::engine::MakeTargetImage(std::move(raw).Value(), scan.bitsPerChannel(), 0, false, {}));
    if (!*image || (*image)->width != 3000 || (*image)->height != 2000) return false;
    planes.Add(Millis(std::chrono::steady_clock::now() - start), ProcessMillis() - cpuStart, runs);
    linesIn = std::min(linesIn, Millis(op.lastProgress - start));
    benchmark::DoNotOptimize((*image)->sampling.data());
    return true;  // the program keeps the planes: letting them go is no part of the scan
}

bool ScanimageToFile(const std::string& command, const fs::path& out, Figures& file, int runs) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ChildrenMillis();
    if (std::system(command.c_str()) != 0 || fs::file_size(out) < size_t{3000} * 2000 * 6) return false;
    file.Add(Millis(std::chrono::steady_clock::now() - start), ChildrenMillis() - cpuStart, runs);
    return true;
}

void BM_ScanIntoPlanesAgainstScanimage3000x2000(benchmark::State& state) {
    const fs::path config = tqx::testing::UseTestBackend(kBench);
    tqx::testing::SaneEdition edition(Scratch());
    tqx::scanner::ScannerSlots slots;
    slots[0] = edition.Load();
    TimingOperator op;
    tqx::scanner::CScan scan(slots, true, Scratch());
    if (!scan.EnumerateScanners()) {
        state.SkipWithError("no test device");
        return;
    }
    const fs::path out = Scratch() / "scan.pnm";
    const std::string command = "SANE_CONFIG_DIR='" + config.string() +
                                "' scanimage -d test:0 --mode Color --depth 16 --resolution 400 -l 0 -t 0 "
                                "-x 190.5 -y 127 --format=pnm > '" + out.string() + "' 2>/dev/null";
    constexpr int kRuns = 8;
    Figures planes, file;
    double linesIn = 1e300;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            if (!ScanIntoPlanes(scan, op, planes, linesIn, kRuns) || !ScanimageToFile(command, out, file, kRuns)) {
                state.SkipWithError("a scan failed or has another size");
                return;
            }
        }
    }
    state.counters["planes_ms"] = planes.wall;
    state.counters["scanimage_ms"] = file.wall;
    state.counters["wall_ratio"] = planes.wall / file.wall;
    state.counters["lines_in_ms"] = linesIn;
    state.counters["planes_cpu_ms"] = planes.cpu;
    state.counters["scanimage_cpu_ms"] = file.cpu;
    state.counters["cpu_ratio"] = planes.cpu / file.cpu;
}
BENCHMARK(BM_ScanIntoPlanesAgainstScanimage3000x2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
