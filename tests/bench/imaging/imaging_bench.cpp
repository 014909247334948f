// Throughput of table application and saturation on a full-size scan, next
// to memcpy of the same buffer, and the cost of building a 16-bit table.
#include "imaging.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <ctime>
#include <vector>

namespace {

constexpr int32_t kWidth = 5000;
constexpr int32_t kHeight = 7000;

// Nine increasing points, pinned at 0 and 65535 at both ends.
constexpr imaging::CurvePoint kCurve[] = {{0, 0},         {9000, 8192},   {17500, 16384}, {26000, 24576},
                                          {34000, 32768}, {42000, 40960}, {50000, 49152}, {58000, 57344},
                                          {65535, 65535}};

// A scan-like picture: smooth gradients per channel with a little noise,
// so that table look-ups see the locality of real images.
struct Scan {
    // desc is declared before pixels, so desc.stride is already set when pixels is sized.
    // Reordering the members would size the buffer from an unset stride.
    Scan(int16_t bits, int32_t bytesPerPixel)
        : desc{bits, imaging::kLayoutInterleaved, kWidth * bytesPerPixel, kWidth, kHeight, nullptr, nullptr, nullptr},
          pixels(static_cast<size_t>(desc.stride) * kHeight), copy(pixels.size()) {
        // Only the 48-bit scan is wide; it writes each 16-bit sample as two bytes, low byte first.
        const bool wide = bits > 24;
        const uint32_t top = wide ? 65535 : 255;
        std::mt19937 rng(1);
        uint8_t* p = pixels.data();
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c) {
                    const double ramp = c == 0 ? x / double(kWidth) : c == 1 ? y / double(kHeight)
                                                                    : (x + y) / double(kWidth + kHeight);
                    const int32_t noise = static_cast<int32_t>(rng() % 9) - 4;
                    // Noise runs from −4 to 4 and is scaled by 64 at 16 bits. For example, ramp
                    // 0.5 gives 32767 plus up to ±256, the same relative spread as ±4 at 8 bits.
                    int64_t v = static_cast<int64_t>(ramp * top) + noise * (wide ? 64 : 1);
                    v = std::clamp<int64_t>(v, 0, top);
                    *p++ = static_cast<uint8_t>(v);
                    if (wide) *p++ = static_cast<uint8_t>(v >> 8);
                }
        std::fill(copy.begin(), copy.end(), uint8_t{0});
        // plane0 can only be set once pixels has its storage, which it keeps for the life of the
        // static Scan.
        desc.plane0 = pixels.data();
    }
    imaging::ImageDesc desc;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> copy;
};

// Built once on first call and shared by every 48-bit benchmark: 210,000,000 bytes, plus as much
// again for copy.
Scan& Scan48() {
    static Scan scan(48, 6);
    return scan;
}
Scan& Scan24() {
    static Scan scan(24, 3);
    return scan;
}

// Processor time of the calling thread only, not wall time.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// memcpy of the same buffer, best of three, in bytes per second of this
// thread's processor time: the machine is shared, and processor time keeps
// the comparison fair when other work runs beside it.
double MemcpyRate(Scan& scan) {
    // The large start value lets the first measured copy become the best.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double start = ThreadSeconds();
        std::memcpy(scan.copy.data(), scan.pixels.data(), scan.pixels.size());
        benchmark::ClobberMemory();
        best = std::min(best, ThreadSeconds() - start);
    }
    return static_cast<double>(scan.pixels.size()) / best;
}

struct Tables {
    // Each table gets entries × 2 bytes whatever bytesPerEntry is, which covers both the one-byte
    // and the two-byte case.
    Tables(int32_t entries, int16_t bytesPerEntry) : storage(3, std::vector<uint8_t>(static_cast<size_t>(entries) * 2)) {
        set.entries = entries;
        set.bytesPerEntry = bytesPerEntry;
        for (int t = 0; t < 3; ++t) set.table[t] = storage[static_cast<size_t>(t)].data();
        imaging::BuildToneTables(1, 0x7, kCurve, kCurve, kCurve, nullptr, &set);
    }
    imaging::ToneTableSet set{};
    std::vector<std::vector<uint8_t>> storage;
};

void ReportAgainstMemcpy(benchmark::State& state, Scan& scan, double memcpyRate) {
    const double bytes = static_cast<double>(scan.pixels.size()) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["memcpy_GBps"] = memcpyRate / 1e9;
    // bytes / memcpyRate is the time memcpy would need. As a rate it is divided by the measured
    // time, giving speed relative to memcpy. For example, memcpy at 10 GB/s and tables at 5 GB/s
    // give 0.5.
    state.counters["vs_memcpy"] = benchmark::Counter(bytes / memcpyRate, benchmark::Counter::kIsRate);
}

void BM_Memcpy48(benchmark::State& state) {
    Scan& scan = Scan48();
    for (auto _ : state) {
        std::memcpy(scan.copy.data(), scan.pixels.data(), scan.pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(scan.pixels.size()) * state.iterations());
}

void BM_ApplyToneTables48(benchmark::State& state) {
    Scan& scan = Scan48();
    Tables tables(65536, 2);
    const double memcpyRate = MemcpyRate(scan);
    for (auto _ : state) {
        // Source and destination are the same descriptor, so the tables are applied in place.
        benchmark::DoNotOptimize(imaging::ApplyToneTables(&scan.desc, &scan.desc, nullptr, nullptr, &tables.set));
        benchmark::ClobberMemory();
    }
    ReportAgainstMemcpy(state, scan, memcpyRate);
}

void BM_Memcpy24(benchmark::State& state) {
    Scan& scan = Scan24();
    for (auto _ : state) {
        std::memcpy(scan.copy.data(), scan.pixels.data(), scan.pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(scan.pixels.size()) * state.iterations());
}

void BM_ApplyToneTables24(benchmark::State& state) {
    Scan& scan = Scan24();
    Tables tables(256, 1);
    const double memcpyRate = MemcpyRate(scan);
    for (auto _ : state) {
        benchmark::DoNotOptimize(imaging::ApplyToneTables(&scan.desc, &scan.desc, nullptr, nullptr, &tables.set));
        benchmark::ClobberMemory();
    }
    ReportAgainstMemcpy(state, scan, memcpyRate);
}

void BM_AdjustSaturation48(benchmark::State& state) {
    Scan& scan = Scan48();
    const double memcpyRate = MemcpyRate(scan);
    for (auto _ : state) {
        // Also in place, so each iteration works on the previous iteration's output.
        benchmark::DoNotOptimize(imaging::AdjustSaturation(&scan.desc, &scan.desc, nullptr, nullptr, -10));
        benchmark::ClobberMemory();
    }
    ReportAgainstMemcpy(state, scan, memcpyRate);
}

void BM_BuildToneTables65536(benchmark::State& state) {
    std::vector<uint16_t> table(65536);
    // Only the first of the four table pointers is set, holding 65536 two-byte entries.
    imaging::ToneTableSet set{65536, 2, {table.data(), nullptr, nullptr, nullptr}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(imaging::BuildToneTables(1, 0x1, kCurve, nullptr, nullptr, nullptr, &set));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Memcpy48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyToneTables48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyToneTables24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustSaturation48)->Unit(benchmark::kMillisecond);
// Building a table is timed in microseconds, being far shorter than a pass over the scan.
BENCHMARK(BM_BuildToneTables65536)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main(), which runs every benchmark registered above.
BENCHMARK_MAIN();
