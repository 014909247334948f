// Scans through a profile, checked against LittleCMS transforms made here:
// the same pixels, the depth kept, the output profile embedded byte for
// byte, and every refusal leaving the files as they were.
#include "conversion/scan_conversion.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/string_table.h"
#include "engine/planes/image_file.h"
#include "image_file_calls.h"

namespace tqx::conversion {
namespace {

namespace fs = std::filesystem;

// The whole file as bytes. The result is empty when the file cannot be opened.
std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Closes the profile after saving it, so the caller's handle must not be used again.
void Save(cmsHPROFILE profile, const fs::path& file) {
    ASSERT_TRUE(cmsSaveProfileToFile(profile, file.c_str()));
    cmsCloseProfile(profile);
}

// A scanner-like RGB profile of class "scnr" (or another class): wide
// primaries, D50 white, a gamma of 1.8 on every channel, so R = G = B is
// neutral.
cmsHPROFILE ScannerProfile(cmsProfileClassSignature deviceClass = cmsSigInputClass) {
    // D50 white as xy chromaticity, with Y = 1.
    const cmsCIExyY white{0.3457, 0.3585, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.70, 0.29, 1.0}, {0.17, 0.78, 1.0}, {0.13, 0.04, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    // The class is set after the profile is built. The refusal test uses this to make a
    // display-class profile with the same curves.
    cmsSetDeviceClass(profile, deviceClass);
    return profile;
}

// Colour everywhere, and a different colour on every row.
engine::RasterImage TestScan(int width, int height, int bits) {
    engine::RasterImage image;
    image.width = width;
    image.height = height;
    image.bitsPerSample = bits;
    image.channels = 3;
    image.pixels.resize(image.RowBytes() * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Example: x = 1, y = 2, c = 0 gives 3 + 14 + 0 = 17. The c * 911 term keeps the
                // three channels apart, and the y term makes each row differ.
                const uint32_t v = static_cast<uint32_t>(x * (c + 3) + y * (7 - c) + c * 911);
                if (bits == 16) {
                    // Multiplying by 37 spreads the values over the 16-bit range. The cast wraps
                    // anything above 65535.
                    const uint16_t sample = static_cast<uint16_t>(v * 37);
                    // Samples are copied in host byte order, two bytes each, at byte (x * 3 + c) *
                    // 2 of the row.
                    std::memcpy(image.Row(y) + (static_cast<size_t>(x) * 3 + c) * 2, &sample, 2);
                } else {
                    image.Row(y)[static_cast<size_t>(x) * 3 + c] = static_cast<uint8_t>(v);
                }
            }
    return image;
}

engine::RasterImage Read(const fs::path& file) {
    engine::RasterImage image;
    std::string error;
    // EXPECT rather than ASSERT, so a failed read returns the empty image and the comparisons that
    // follow fail.
    EXPECT_TRUE(testing::ReadImageInto(file, image, error)) << error;
    return image;
}

std::vector<uint8_t> TiffProfile(const fs::path& file) {
    TIFF* tiff = TIFFOpen(file.c_str(), "r");
    uint32_t size = 0;
    void* data = nullptr;
    std::vector<uint8_t> bytes;
    // An empty vector means either that the file did not open or that it has no ICC tag.
    if (tiff && TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &data))
        bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    if (tiff) TIFFClose(tiff);
    return bytes;
}

std::vector<uint8_t> PngProfile(const fs::path& file) {
    std::vector<uint8_t> bytes;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on a read error. The result then stays empty, and the structs are
    // still destroyed below.
    if (in && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, in);
        png_read_info(png, info);
        png_charp name = nullptr;
        int compression = 0;
        png_bytep data = nullptr;
        png_uint_32 size = 0;
        if (png_get_iCCP(png, info, &name, &compression, &data, &size)) bytes.assign(data, data + size);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (in) std::fclose(in);
    return bytes;
}

// The pixels LittleCMS makes of the scan with the same profiles and intent.
std::vector<uint8_t> Expected(const fs::path& input, const std::vector<uint8_t>& output,
                              const engine::RasterImage& scan, cmsUInt32Number intent) {
    cmsHPROFILE in = cmsOpenProfileFromFile(input.c_str(), "r");
    cmsHPROFILE out = cmsOpenProfileFromMem(output.data(), static_cast<cmsUInt32Number>(output.size()));
    // TYPE_RGB_16 reads native-order samples, the same order TestScan wrote with memcpy.
    const cmsUInt32Number type = scan.bitsPerSample == 16 ? TYPE_RGB_16 : TYPE_RGB_8;
    cmsHTRANSFORM transform = cmsCreateTransform(in, type, out, type, intent, 0);
    std::vector<uint8_t> pixels(scan.pixels.size());
    cmsDoTransform(transform, scan.pixels.data(), pixels.data(),
                   static_cast<cmsUInt32Number>(scan.width) * static_cast<cmsUInt32Number>(scan.height));
    cmsDeleteTransform(transform);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return pixels;
}

// The percentages a conversion reports, and a cancel asked for from the start.
class Progress : public base::StepProgress {
public:
    void BeginProgress(const std::string&) override { ++begun; }
    void UpdateProgress(int percent) override {
        // Once a lower percent is seen after a higher one, rising stays false for good.
        rising = rising && percent >= last;
        last = percent;
    }
    void EndProgress() override { ++ended; }
    bool CancelRequested() override { return cancel; }
    void SetWaitCursor(bool) override {}

    // Starting at -1 lets a first report of 0 count as rising.
    int last = -1;
    bool rising = true;
    int begun = 0, ended = 0;
    bool cancel = false;
};

class ScanConversion : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tqx_convert_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Each test starts with its own input profile, scanner.icm, in its own folder.
        Save(ScannerProfile(), profile_ = dir_ / "scanner.icm");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const engine::RasterImage& image, const std::string& name) {
        std::string error;
        const fs::path file = dir_ / name;
        // The output's extension chooses between the PNG and the TIFF writer.
        const bool png = file.extension() == ".png";
        EXPECT_TRUE(png ? testing::WritePngFile(file, image, error) : testing::WriteTiffFile(file, image, error))
            << error;
        return file;
    }

    // Only the profile and the paths are set. The tests that leave space and intent alone expect
    // sRGB and the perceptual intent.
    ConversionRequest Request(const fs::path& in, const std::string& out) const {
        ConversionRequest request;
        request.profile = profile_;
        request.input = in;
        request.output = dir_ / out;
        return request;
    }

    fs::path dir_, profile_;
};

// Three batches of rows, the last one short, on every core.
TEST_F(ScanConversion, SixteenBitTiffMatchesLittleCmsAndCarriesSrgb) {
    const engine::RasterImage scan = TestScan(1000, 3000, 16);
    ConversionRequest request = Request(Write(scan, "scan.tif"), "srgb.tif");
    Progress progress;
    const base::Status result = ConvertScan(request, progress);
    ASSERT_TRUE(result.Ok()) << result.Failure().Text();
    EXPECT_TRUE(progress.rising);
    EXPECT_EQ(progress.last, 100);
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
    const engine::RasterImage out = Read(request.output);
    EXPECT_EQ(out.bitsPerSample, 16);
    const std::vector<uint8_t> srgb = BuiltInProfile(BuiltInSpace::sRGB);
    EXPECT_EQ(TiffProfile(request.output), srgb);
    // The pixels must match LittleCMS exactly, for the same defaults of sRGB and perceptual.
    EXPECT_TRUE(out.pixels == Expected(profile_, srgb, scan, INTENT_PERCEPTUAL));
}

TEST_F(ScanConversion, EightBitPngStaysEightBitWithItsProfileEmbedded) {
    const engine::RasterImage scan = TestScan(300, 200, 8);
    ConversionRequest request = Request(Write(scan, "scan.png"), "adobe.png");
    request.space = BuiltInSpace::AdobeRGB;
    request.intent = Intent::RelativeColorimetric;
    ASSERT_TRUE(ConvertScan(request).Ok());
    const engine::RasterImage out = Read(request.output);
    EXPECT_EQ(out.bitsPerSample, 8);
    const std::vector<uint8_t> adobe = BuiltInProfile(BuiltInSpace::AdobeRGB);
    EXPECT_EQ(PngProfile(request.output), adobe);
    EXPECT_TRUE(out.pixels == Expected(profile_, adobe, scan, INTENT_RELATIVE_COLORIMETRIC));
}

TEST_F(ScanConversion, NeutralRampStaysNeutralInEverySpace) {
    engine::RasterImage ramp = TestScan(256, 4, 16);
    for (int x = 0; x < 256; ++x)
        for (int c = 0; c < 3; ++c) {
            // Scales 0..255 onto 0..65535, so x = 255 gives 255 * 257 = 65535. Every row of the
            // ramp is the same.
            const uint16_t v = static_cast<uint16_t>(x * 257);
            for (int y = 0; y < 4; ++y) std::memcpy(ramp.Row(y) + (static_cast<size_t>(x) * 3 + c) * 2, &v, 2);
        }
    const fs::path in = Write(ramp, "ramp.tif");
    for (BuiltInSpace space : {BuiltInSpace::sRGB, BuiltInSpace::AdobeRGB, BuiltInSpace::ProPhoto}) {
        ConversionRequest request = Request(in, std::string(SpaceName(space)) + ".tif");
        request.space = space;
        request.intent = Intent::RelativeColorimetric;
        ASSERT_TRUE(ConvertScan(request).Ok()) << SpaceName(space);
        const engine::RasterImage out = Read(request.output);
        int worst = 0, previous = -1;
        for (int x = 0; x < 256; ++x) {
            uint16_t rgb[3];
            // Reads pixel x of row 2, three 16-bit samples, 6 bytes in all.
            std::memcpy(rgb, out.Row(2) + static_cast<size_t>(x) * 6, 6);
            worst = std::max({worst, std::abs(rgb[0] - rgb[1]), std::abs(rgb[1] - rgb[2])});
            // Green must never fall along the ramp.
            EXPECT_GE(rgb[1], previous) << SpaceName(space) << " step " << x;
            previous = rgb[1];
        }
        // 160 out of 65535 is about 0.24% of full scale.
        EXPECT_LE(worst, 160) << SpaceName(space);  // a quarter of a percent of full scale
    }
}

TEST_F(ScanConversion, OutputProfileFileAndEmbedOnlyReadBackByteForByte) {
    const engine::RasterImage scan = TestScan(64, 48, 16);
    const fs::path in = Write(scan, "scan.tif");
    Save(cmsCreate_sRGBProfile(), dir_ / "display.icc");
    ConversionRequest toFile = Request(in, "out.tif");
    toFile.outputProfile = dir_ / "display.icc";
    ASSERT_TRUE(ConvertScan(toFile).Ok());
    // A given output profile file is embedded exactly as it is stored on disk.
    EXPECT_EQ(TiffProfile(toFile.output), Bytes(dir_ / "display.icc"));

    for (const char* name : {"kept.tif", "kept.png"}) {
        ConversionRequest keep = Request(in, name);
        // embedOnly keeps the pixels as they are and embeds the input profile in both formats.
        keep.embedOnly = true;
        ASSERT_TRUE(ConvertScan(keep).Ok()) << name;
        EXPECT_EQ(fs::path(name).extension() == ".png" ? PngProfile(keep.output) : TiffProfile(keep.output),
                  Bytes(profile_));
        EXPECT_TRUE(Read(keep.output).pixels == scan.pixels) << name;
    }
}

TEST_F(ScanConversion, LabGoesToTiffOnly) {
    const fs::path in = Write(TestScan(32, 32, 16), "scan.tif");
    ConversionRequest png = Request(in, "lab.png");
    png.space = BuiltInSpace::Lab;
    // The refusal comes before any output file is made.
    EXPECT_EQ(ConvertScan(png).Failure().id, base::msg::kOutputNeedsTiff);
    EXPECT_FALSE(fs::exists(png.output));
    ConversionRequest tiff = Request(in, "lab.tif");
    tiff.space = BuiltInSpace::Lab;
    ASSERT_TRUE(ConvertScan(tiff).Ok());
    TIFF* t = TIFFOpen(tiff.output.c_str(), "r");
    uint16_t photometric = 0;
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFClose(t);
    // Lab output is stored as an ICC Lab TIFF.
    EXPECT_EQ(photometric, PHOTOMETRIC_ICCLAB);
}

TEST_F(ScanConversion, RefusalsLeaveTheFilesAsTheyWere) {
    const fs::path in = Write(TestScan(40, 30, 8), "scan.tif");
    const std::vector<uint8_t> original = Bytes(in);

    // A display-class profile is refused, even though its curves are RGB.
    Save(ScannerProfile(cmsSigDisplayClass), dir_ / "monitor.icc");
    ConversionRequest display = Request(in, "out.tif");
    display.profile = dir_ / "monitor.icc";
    EXPECT_EQ(ConvertScan(display).Failure().id, base::msg::kNotRgbInputProfile);

    engine::RasterImage gray = TestScan(40, 30, 8);
    gray.channels = 1;
    // Pixels are cut to the one-channel row size, so the file is written as grey.
    gray.pixels.resize(gray.RowBytes() * 30);
    EXPECT_EQ(ConvertScan(Request(Write(gray, "gray.tif"), "out.tif")).Failure().id, base::msg::kImageNotRgb);

    // The input itself, under another spelling of its path, a hard link or a symbolic link.
    fs::create_hard_link(in, dir_ / "hard.tif");
    fs::create_symlink(in, dir_ / "soft.tif");
    // Every one of these names the input file itself, so the conversion must refuse to write it.
    for (const char* same : {"./scan.tif", "hard.tif", "soft.tif"}) {
        ConversionRequest request = Request(in, same);
        EXPECT_EQ(ConvertScan(request).Failure().id, base::msg::kOutputIsInput) << same;
    }
    // The input file must be byte-identical after all these refusals.
    EXPECT_EQ(Bytes(in), original);

    // The folder "missing" does not exist, so the output cannot be written.
    ConversionRequest nowhere = Request(in, "missing/out.tif");
    EXPECT_EQ(ConvertScan(nowhere).Failure().id, base::msg::kFileNotWritten);
    ConversionRequest cancelled = Request(in, "cancelled.tif");
    Progress cancel;
    cancel.cancel = true;
    const base::Status stopped = ConvertScan(cancelled, cancel);
    EXPECT_FALSE(stopped.Ok());
    EXPECT_TRUE(stopped.IsCancelled());
    EXPECT_FALSE(fs::exists(cancelled.output));
    // No entry starting with ".tqx-" may be left in the folder after a failure or a cancel.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().rfind(".tqx-", 0), std::string::npos) << entry.path();
}

TEST(BuiltInSpaces, ToneCurvesAreThePublishedOnes) {
    auto curveAt = [](BuiltInSpace space, float v) {
        const std::vector<uint8_t> bytes = BuiltInProfile(space);
        cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigGreenTRCTag));
        const float out = cmsEvalToneCurveFloat(curve, v);
        cmsCloseProfile(profile);
        return out;
    };
    // 563/256 is about 2.1992, the pure power exponent expected on the green curve.
    EXPECT_NEAR(curveAt(BuiltInSpace::AdobeRGB, 0.5f), std::pow(0.5, 563.0 / 256.0), 1e-4);
    EXPECT_NEAR(curveAt(BuiltInSpace::ProPhoto, 0.5f), std::pow(0.5, 1.8), 1e-4);
    // Below the toe the curve is straight with slope 1/16, so 0.02 gives 0.00125.
    EXPECT_NEAR(curveAt(BuiltInSpace::ProPhoto, 0.02f), 0.02 / 16, 1e-5);  // the straight toe
    EXPECT_EQ(ParseBuiltInSpace("prophoto"), BuiltInSpace::ProPhoto);
    // Only the bare name is accepted. A file name with an extension gives no space.
    EXPECT_FALSE(ParseBuiltInSpace("prophoto.icc"));
}

}  // namespace
}  // namespace tqx::conversion
