// Scan files (TIFF and PNG) through the program's own loading path into the
// target image's planes, under a small image ceiling so that declared sizes
// are refused long before the fuzzer's memory limit. A load that succeeds
// gives consistent planes within the ceiling; one that fails says why.
#include <cstring>
#include <string>
#include <vector>

#include "base/string_table.h"
#include "engine/planes/image_file.h"
#include "engine/planes/present_render.h"
#include "engine/planes/scan_file.h"
#include "engine/planes/target_image.h"
#include "fuzz_support.h"

namespace tqx::fuzz {
namespace {

void CheckRasterRead(const std::string& path) {
    const base::Result<engine::RasterImage> read = engine::ReadImageFile(path);
    if (!read) {
        FUZZ_CHECK(!read.Failure().Text().empty());
        return;
    }
    const engine::RasterImage& image = *read;
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(image.bitsPerSample == 8 || image.bitsPerSample == 16);
    FUZZ_CHECK(image.channels == 1 || image.channels == 3);
    FUZZ_CHECK(image.pixels.size() == image.RowBytes() * static_cast<size_t>(image.height));
}

void CheckPlanes(const engine::TargetImage& image) {
    FUZZ_CHECK(image.width > 0 && image.height > 0 && image.width >= image.height);
    FUZZ_CHECK(image.bitsPerChannel == 8 || image.bitsPerChannel == 16);
    const uint64_t planeBytes = uint64_t{image.width} * image.height * 3 * (image.RawIsWide() ? 2 : 1);
    FUZZ_CHECK(planeBytes <= kImageCeilingMegabytes << 20);
    const size_t samples = image.SampleCount();
    FUZZ_CHECK((image.RawIsWide() ? image.raw16.size() : image.raw8.size()) == samples);
    FUZZ_CHECK((image.RawIsWide() ? image.raw8.size() : image.raw16.size()) == 0);
    FUZZ_CHECK(image.sampling.size() == samples && image.present.size() == samples);
    // The display plane is made when a view asks for it.
    FUZZ_CHECK(image.display.empty() || image.display.size() == samples);
    FUZZ_CHECK(image.gamma.size() == image.GammaEntries() * 3);
    for (uint16_t v : image.raw16) FUZZ_CHECK(v <= image.MaxRawValue());
    for (uint16_t v : image.gamma) FUZZ_CHECK(v <= image.MaxRawValue());
    const size_t rowBytes = size_t{image.width} * 3;
    FUZZ_CHECK(image.display.empty() ||
               std::memcmp(image.display.data(), image.sampling.data() + (image.height - 1) * rowBytes, rowBytes) == 0);
}

}  // namespace
}  // namespace tqx::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tqx::fuzz::UseSmallImageCeiling();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tqx;
    using namespace tqx::fuzz;
    const std::string path = WriteInput("scan", data, size).string();
    CheckRasterRead(path);

    const bool film = size % 2 == 1;
    // The present rendering builds full-depth tables: now and then, so that the
    // readers get most of the executions.
    const engine::PresentRenderer renderer =
        size % 8 == 0 ? engine::PresentRenderer(engine::RenderPresent) : engine::PresentRenderer();
    const base::Result<engine::TargetImage> image = engine::LoadTargetScan(path, film, renderer);
    if (image) {
        FUZZ_CHECK(image.Notices().empty());
        FUZZ_CHECK(image->marks.UL == base::PixelPoint{} && image->marks.BR == base::PixelPoint{});
        CheckPlanes(*image);
    } else {
        // A failed load says why: the file and the reader's reason, or the
        // message of an image the planes cannot take.
        const base::Message& why = image.Failure();
        FUZZ_CHECK(!image.IsCancelled());
        FUZZ_CHECK(why.id == base::msg::kScanNotUsable || why.id == base::msg::kNotEnoughMemory ||
                   why.Text().rfind(path + ": ", 0) == 0);
    }
    return 0;
}
