// A 16-bit 5000 x 7000 scan (about a full A4 bed at 600 dpi, 200 MB) through
// a profile the profile builder made from a synthetic target scan, to sRGB:
// ConvertScan (what tqx-cli apply runs) against tificc on the same file, same
// profile, same intent and depth, both embedding sRGB, the files in memory
// where the machine has /dev/shm. The counter
// ratio_to_tificc is our time over tificc's: at most 1 means no slower.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "conversion/scan_conversion.h"
#include "engine/planes/image_file.h"
#include "engine/sampling/target_patches.h"
#include "profgen_library.h"
#include "synthetic_target_scan.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 5000, kHeight = 7000;

struct Files {
    fs::path dir, scan, profile;
    bool ready = false;
    ~Files() {
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
    }
};

bool MakeProfile(const fs::path& file) {
    const std::string target = std::string(TQX_SOURCE_DIR) + "/data/Q60/R080311.Q60";
    const tqx::engine::TargetImage image =
        tqx::testing::ImageOfScan(tqx::testing::ScanOfTarget(target, tqx::testing::ScanOptionsFor(false)), false);
    const tqx::base::Result<tqx::engine::TargetPatches> read =
        tqx::engine::ReadTargetPatches(image, target, tqx::engine::SamplePlane::Sampling);
    if (!read) return false;
    tqx::engine::TargetPatches patches = *read;
    ProfgenLibrary profgen;
    BuildOptions options{};
    options.useDefaults = 1;
    return profgen.create && profgen.create(file.c_str(), patches.device.data(), patches.references.data(),
                                            patches.count, 0x4B170003, 0, "Benchmark scanner", options) == 1;
}

// A smooth, busy picture: every pixel a different colour.
bool MakeScan(const fs::path& file) {
    tqx::engine::RasterImage scan;
    scan.width = kWidth;
    scan.height = kHeight;
    scan.bitsPerSample = 16;
    scan.pixels.resize(scan.RowBytes() * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(scan.Row(y));
        for (int x = 0; x < kWidth; ++x) {
            row[x * 3] = static_cast<uint16_t>(x * 13 + y);
            row[x * 3 + 1] = static_cast<uint16_t>(y * 9 + x / 3);
            row[x * 3 + 2] = static_cast<uint16_t>((x ^ y) * 5);
        }
    }
    return tqx::engine::WriteTiff(file, scan).Ok();
}

const Files& Prepared() {
    static Files files;
    if (files.dir.empty()) {
        Files& f = files;
        // In memory where /dev/shm exists: the disk's write-back would time
        // whichever tool happens to run while the other's output is flushed.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        f.dir = base / ("tqx_bench_apply_" + std::to_string(getpid()));
        fs::create_directories(f.dir);
        f.scan = f.dir / "scan.tif";
        f.profile = f.dir / "scanner.icm";
        f.ready = MakeProfile(f.profile) && MakeScan(f.scan);
    }
    return files;
}

double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Tificc(const Files& f) {
    const std::string command = "tificc -n -e -w16 -t0 '-i" + f.profile.string() + "' -o*sRGB '" + f.scan.string() +
                                "' '" + (f.dir / "tificc.tif").string() + "' 2>/dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1.0;
    return Seconds(start);
}

double Ours(const Files& f) {
    tqx::conversion::ConversionRequest request;
    request.profile = f.profile;
    request.input = f.scan;
    request.output = f.dir / "tqx.tif";
    const auto start = std::chrono::steady_clock::now();
    if (!tqx::conversion::ConvertScan(request).Ok()) return -1.0;
    return Seconds(start);
}

// Each iteration runs both, alternating which goes first, so that the page
// cache and the machine's load treat them alike.
void BM_ApplyToSrgbAgainstTificc(benchmark::State& state) {
    const Files& f = Prepared();
    if (!f.ready) {
        state.SkipWithError("no scan or profile to convert");
        return;
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const bool oursFirst = state.iterations() % 2 == 0;
        const double a = oursFirst ? Ours(f) : Tificc(f);
        const double b = oursFirst ? Tificc(f) : Ours(f);
        const double o = oursFirst ? a : b, t = oursFirst ? b : a;
        if (o < 0 || t < 0) {
            state.SkipWithError("a conversion failed (is tificc installed?)");
            return;
        }
        ours += o;
        theirs += t;
        state.SetIterationTime(o);
    }
    state.counters["tqx_s"] = ours / static_cast<double>(state.iterations());
    state.counters["tificc_s"] = theirs / static_cast<double>(state.iterations());
    state.counters["ratio_to_tificc"] = ours / theirs;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 6);
}
BENCHMARK(BM_ApplyToSrgbAgainstTificc)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
