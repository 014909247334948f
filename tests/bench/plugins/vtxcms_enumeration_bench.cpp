// The save dialog's question to the colour-matching library on a colour
// directory of 1000 builder profiles (each a real copy, not a link): all of
// them for the scanner and media asked about, or a quarter of them among
// profiles of another scanner and the other media.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "colour_folder.h"
#include "vtxcms_library.h"

namespace {

constexpr int kProfiles = 1000;
constexpr colour_folder::Scanner kAsked{0x4B17, 0x0003};
constexpr colour_folder::Scanner kOther{0x4B17, 0x0000};

// Fills the folder with kProfiles copies of the given originals in turn.
bool FillFolder(const std::filesystem::path& dir, bool mixed) {
    ProfgenLibrary builder;
    const int originals = mixed ? 4 : 1;
    for (int k = 0; k < originals; ++k)
        if (!colour_folder::WriteBuilderProfile(builder, dir / ("original" + std::to_string(k) + ".bin"),
                                                k / 2 ? kOther : kAsked, k % 2, 0))
            return false;
    for (int i = 0; i < kProfiles; ++i)
        std::filesystem::copy_file(dir / ("original" + std::to_string(i % originals) + ".bin"),
                                   dir / ("profile" + std::to_string(i) + ".icm"));
    return true;
}

void BM_EnumInputProfile(benchmark::State& state) {
    const bool mixed = state.range(0) != 0;
    colour_folder::TemporaryFolder folder("vtxcms_bench");
    VtxcmsLibrary vtx;
    if (!vtx.Loaded() || !FillFolder(folder.path(), mixed)) {
        state.SkipWithError("library or builder not loaded");
        return;
    }
    vtx.initialize(folder.path().c_str(), 0);
    const int expected = mixed ? kProfiles / 4 : kProfiles;
    for (auto _ : state) {
        const uint8_t* list = nullptr;
        const int32_t count = vtx.enumerate(&list, 0, kAsked.code, kAsked.variant, 0, 0);
        if (count != expected) state.SkipWithError("wrong number of profiles");
        benchmark::DoNotOptimize(list);
    }
    vtx.terminate();
    state.counters["listed"] = expected;
}

BENCHMARK(BM_EnumInputProfile)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
