// The registration marks as tqx-cli takes them ("--marks ULx,ULy,URx,URy,
// BRx,BRy"), and the patch grid built from them on a small scan. Text the
// parser refuses changes nothing; marks it takes put every sampling window
// inside the image or sample nothing at all. Text that is no list is read
// as six raw 32-bit marks, for callers that place marks themselves.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli_options.h"
#include "engine/sampling/patch_grid.h"
#include "engine/sampling/patch_sampling.h"
#include "engine/planes/target_image.h"
#include "fuzz_support.h"

namespace tqx::fuzz {
namespace {

constexpr double kUntouched = -3.5;
constexpr int kLayouts[][2] = {{288, 0}, {264, 1}, {264, 0}, {252, 1}};

std::vector<int> Marks(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<int> marks = {1, 2, 3};
    if (cli::ParseIntegerList(text, 6, marks)) {
        FUZZ_CHECK(marks.size() == 6);
        for (int v : marks) FUZZ_CHECK(v >= -1000000 && v <= 1000000);
        return marks;
    }
    FUZZ_CHECK((marks == std::vector<int>{1, 2, 3}));
    marks.assign(6, 0);
    std::memcpy(marks.data(), data, std::min(size, sizeof(int) * 6));
    return marks;
}

// One of a few dozen small scans, made once each; the marks are the caller's.
engine::TargetImage& SmallScan(size_t seed) {
    static std::map<size_t, engine::TargetImage> made;
    seed %= 48;
    if (auto it = made.find(seed); it != made.end()) return it->second;
    engine::TargetImage& image = made[seed];
    image.width = static_cast<uint16_t>(24 + seed * 37 % 173);
    image.height = static_cast<uint16_t>(16 + seed * 53 % 97);
    image.sampling.resize(image.SampleCount());
    for (size_t i = 0; i < image.sampling.size(); ++i) image.sampling[i] = static_cast<uint8_t>(i * 31 + seed);
    image.present = image.sampling;
    image.raw8 = image.sampling;
    return image;
}

void CheckSampling(const engine::TargetImage& image, int count, bool kodak) {
    engine::MeasurementTable table;
    for (PatchMeasurement& m : table) m = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
    const bool inside = engine::SamplingAreaInside(image, count, kodak);
    const int sampled = engine::SamplePatches(image, engine::SamplePlane::Sampling, count, kodak, table).ValueOr(0);
    if (!inside) {
        FUZZ_CHECK(sampled == 0);
        for (const PatchMeasurement& m : table) FUZZ_CHECK(m.R == kUntouched && m.G == kUntouched && m.X == kUntouched);
        return;
    }
    FUZZ_CHECK(sampled == engine::PatchLayout::For(count, kodak).PatchCount());
    for (int k = 0; k < sampled; ++k) {
        const PatchMeasurement& m = table[static_cast<size_t>(k)];
        FUZZ_CHECK(m.R >= 0 && m.R <= 255 && m.G >= 0 && m.G <= 255 && m.B >= 0 && m.B <= 255);
        FUZZ_CHECK(m.X == kUntouched);
    }
    engine::NeutralTable neutrals{};
    for (engine::NeutralPatch& n : neutrals) n.X = n.Y = n.Z = 1;
    FUZZ_CHECK(engine::SampleNeutralsFromRaw(image, neutrals));
}

void CheckOverlay(const engine::TargetImage& image) {
    engine::PatchOverlay overlay;
    if (!engine::ComputePatchCentres(image, overlay)) return;
    for (const auto& row : overlay.grid)
        for (const base::PixelPoint& p : row)
            FUZZ_CHECK(p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height);
    for (const base::PixelPoint& p : overlay.neutrals)
        FUZZ_CHECK(p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height);
}

}  // namespace
}  // namespace tqx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tqx;
    using namespace tqx::fuzz;
    const std::vector<int> marks = Marks(data, size);
    engine::TargetImage& image = SmallScan(size);
    image.marks = {{marks[0], marks[1]}, {marks[2], marks[3]}, {marks[4], marks[5]}};
    CheckOverlay(image);
    for (const auto& layout : kLayouts) CheckSampling(image, layout[0], layout[1] != 0);
    return 0;
}
