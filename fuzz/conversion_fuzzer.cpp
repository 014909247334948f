// Scan files through tqx-cli apply's conversion: TIFF read strip by strip
// (and everything else through the engine's reader), converted to sRGB or
// kept with the profile embedded, under a small image ceiling. A conversion
// that succeeds leaves an output of the input's size; one that fails leaves
// no output and no temporary file.
#include <lcms2.h>

#include <string>

#include "conversion/scan_conversion.h"
#include "engine/planes/image_file.h"
#include "fuzz_support.h"

namespace tqx::fuzz {
namespace {

const std::filesystem::path& ScannerProfile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = WorkFolder() / "scanner.icm";
        cmsHPROFILE profile = cmsCreate_sRGBProfile();
        cmsSetDeviceClass(profile, cmsSigInputClass);
        if (!cmsSaveProfileToFile(profile, file.c_str())) std::abort();
        cmsCloseProfile(profile);
        return file;
    }();
    return path;
}

void CheckNothingLeft(const std::filesystem::path& output) {
    FUZZ_CHECK(!std::filesystem::exists(output));
    for (const auto& entry : std::filesystem::directory_iterator(WorkFolder()))
        FUZZ_CHECK(entry.path().filename().string().rfind(".tqx-", 0) != 0);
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
    conversion::ConversionRequest request;
    request.profile = ScannerProfile();
    request.input = WriteInput("scan", data, size);
    request.output = WorkFolder() / (size % 3 == 0 ? "out.png" : "out.tif");
    request.embedOnly = size % 2 == 1;
    std::error_code ignored;
    std::filesystem::remove(request.output, ignored);
    const base::Status result = conversion::ConvertScan(request);
    if (!result) {
        FUZZ_CHECK(result.Failure().id != 0);
        CheckNothingLeft(request.output);
        return 0;
    }
    const base::Result<engine::RasterImage> out = engine::ReadImageFile(request.output);
    FUZZ_CHECK(out.Ok());
    const base::Result<engine::RasterImage> in = engine::ReadImageFile(request.input);
    if (in) FUZZ_CHECK(in->width * in->height == out->width * out->height);
    return 0;
}
