// A full final scan from the simulated scanner manager: 3000 x 2000 pixels
// at 16 bits per channel, read line by line as the scanner object reads it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scanhost_protocol.h"

namespace sh = scanhost;

namespace {

// The ini describes one device, and its name carries the process id. The environment variable is
// set before dlopen, so it is already in place when the library loads. The result is nullptr when
// either the library or its ScannerCall symbol is missing.
sh::ScannerCallFn LoadPlugin() {
    auto ini = std::filesystem::temp_directory_path() / ("bench-scanhost-" + std::to_string(getpid()) + ".ini");
    std::ofstream(ini) << "[Device 0]\nModelCode=0x3C\nDepthWord=0x8000\nAnyResolution=1\nBedWidth=8500\n"
                          "BedHeight=11700\nTarget=R080311.Q60\nTargetLeft=300\nTargetTop=300\nTargetWidth=6800\n"
                          "TargetAngle=0.7\n[Paths]\nQ60=" TQX_STAGE_DIR "/TQX/Q60\n";
    setenv("TQX_SCANHOST_CONFIG", ini.c_str(), 1);
    void* handle = dlopen(TQX_SCANHOST_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<sh::ScannerCallFn>(dlsym(handle, "ScannerCall")) : nullptr;
}

// Every command goes through the same entry: the code is written into the block, and the status is
// read back from that same block.
int16_t Send(sh::ScannerCallFn call, std::vector<uint8_t>& block, uint16_t code) {
    sh::Put<uint16_t>(block.data(), sh::kOffCode, code);
    call(nullptr, nullptr, block.data());
    return sh::Get<int16_t>(block.data(), sh::kOffStatus);
}

void BM_FullScan16Bit3000x2000(benchmark::State& state) {
    // Being static, the plugin is loaded and configured once per process.
    static sh::ScannerCallFn call = LoadPlugin();
    if (!call) {
        state.SkipWithError("plugin not loaded");
        return;
    }
    // There is one block per command. The parameter block is filled by ReadParameters, then
    // patched and sent back as StartScan, so any field not set here keeps the plugin's value.
    std::vector<uint8_t> open(sh::kOpenBlockSize), caps(sh::kCapabilitiesBlockSize), par(sh::kParametersBlockSize),
        read(sh::kReadLinesBlockSize), end(sh::kEndScanBlockSize);
    // The gamma table maps each 16-bit value to itself.
    std::vector<uint16_t> identity(65536);
    for (size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<uint16_t>(i);
    std::vector<uint8_t> image;
    for (auto _ : state) {
        Send(call, open, sh::kCmdOpen);
        Send(call, caps, sh::kCmdCapabilities);
        Send(call, par, sh::kCmdReadParameters);
        sh::Put<uint16_t>(par.data(), sh::kParBitsPerChannel, 16);
        sh::Put<uint16_t>(par.data(), sh::kParResolution, 400);
        sh::Put<uint16_t>(par.data(), sh::kParLeft, 0);
        sh::Put<uint16_t>(par.data(), sh::kParTop, 0);
        // With a bed of 8500 x 11700, a frame of 7500 x 5000 at 400 dpi gives the 3000 x 2000
        // pixels in the benchmark's name.
        sh::Put<uint16_t>(par.data(), sh::kParRight, 7500);
        sh::Put<uint16_t>(par.data(), sh::kParBottom, 5000);
        sh::Put<uint16_t>(par.data(), sh::kParScanFlags,
                          sh::kScanFlagFinal | sh::kScanFlagGammaFields | sh::kScanFlagGammaSupplied);
        sh::Put<uint16_t>(par.data(), sh::kParGammaEntries, 128);
        sh::PutAddress(par.data(), sh::kParGammaAddress64, sh::kParGammaAddress, identity.data());
        // StartScan is the only status checked. Any negative value means the scan was refused.
        if (Send(call, par, sh::kCmdStartScan) < 0) {
            state.SkipWithError("scan refused");
            return;
        }
        // The size is read back from the parameter block after StartScan. Each row is width times
        // 6 bytes, three 16-bit channels: 3000 pixels give 18000 bytes, and 2000 lines give 36 MB.
        uint32_t width = sh::Get<uint16_t>(par.data(), sh::kParPixelsPerLine);
        uint32_t lines = sh::Get<uint16_t>(par.data(), sh::kParLinesReady);
        size_t row = static_cast<size_t>(width) * 6;
        image.resize(row * lines);
        // One line is read per call, into its own row of the image, just as the scanner object
        // reads.
        for (uint32_t y = 0; y < lines; ++y) {
            sh::Put<uint32_t>(read.data(), sh::kReadLineCount, 1);
            sh::PutAddress(read.data(), sh::kReadBufferAddress64, sh::kReadBufferAddress, image.data() + row * y);
            Send(call, read, sh::kCmdReadLines);
        }
        // EndScan closes each scan, so the next iteration starts again from Open.
        Send(call, end, sh::kCmdEndScan);
        benchmark::DoNotOptimize(image.data());
        state.counters["pixels"] = static_cast<double>(width) * lines;
    }
}
BENCHMARK(BM_FullScan16Bit3000x2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
