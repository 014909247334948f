/*
 * Checks how a scanned raster becomes a TargetImage. LoadRawPlaneInto and MakeTargetImage fill
 * raw8 or raw16: they spread grey to RGB, clamp to a requested bit depth and turn by right angles.
 * BuildGammaTable fills one lookup table per channel. BuildPlanes maps raw samples through that
 * table into the 8-bit sampling and present planes, and RefreshDisplayPlane adds the display plane
 * only when called. Tests start from the uniform rasters Scan builds and overwrite single samples
 * with memcpy to follow them through.
 */
#include "engine/planes/target_image.h"

#include "analysis/rotation/engine.h"

#include <gtest/gtest.h>

#include "base/string_table.h"
#include "image_file_calls.h"

#include <cmath>
#include <cstring>

namespace tqx::engine {
namespace {

// Builds a raster filled with one sample value. The buffer is RowBytes() times height, and the
// loop counts samples as bytes divided by bits / 8. It stores the value truncated to a byte for 8
// bits, and as two bytes in host order otherwise. The tests use only 8 and 16 bits.
RasterImage Scan(int32_t width, int32_t height, int bits, int channels, uint16_t value) {
    RasterImage scan;
    scan.width = width;
    scan.height = height;
    scan.bitsPerSample = bits;
    scan.channels = channels;
    scan.pixels.resize(scan.RowBytes() * static_cast<size_t>(height));
    for (size_t i = 0; i < scan.pixels.size() / (bits / 8); ++i) {
        if (bits == 8) {
            scan.pixels[i] = static_cast<uint8_t>(value);
        } else {
            std::memcpy(scan.pixels.data() + 2 * i, &value, 2);
        }
    }
    return scan;
}

// A 3 x 2 grey scan becomes 3 x 2 x 3 = 18 samples. Pixel (1, 1) is grey sample 1 * 3 + 1 = 4, so
// its three copies land at 4 * 3 = 12, 13 and 14 of raw16.
TEST(TargetImageTest, GreyScanIsSpreadToRgb) {
    RasterImage scan = Scan(3, 2, 16, 1, 1000);
    std::memcpy(scan.pixels.data() + 2 * 4, "\x10\x27", 2);  // pixel (1, 1) = 10000
    TargetImage image;
    std::string error;
    // A depth of 0 keeps the file's own sample size, so bitsPerChannel comes out as 16 here.
    ASSERT_TRUE(testing::LoadRawPlaneInto(scan, 0, image, error)) << error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.bitsPerChannel, 16);
    ASSERT_EQ(image.raw16.size(), 18u);
    EXPECT_EQ(image.raw16[12], 10000);
    EXPECT_EQ(image.raw16[14], 10000);
    EXPECT_EQ(image.raw16[0], 1000);
    // A 16-bit load fills only raw16.
    EXPECT_TRUE(image.raw8.empty());
}

// Width and height are kept as 16-bit counts, so 65535 is the largest accepted and 65536 fails
// with a message. A depth larger than the sample size and a buffer shorter than the header implies
// are refused too.
TEST(TargetImageTest, ScansThatDoNotFitAreRefused) {
    TargetImage image;
    std::string error;
    EXPECT_FALSE(testing::LoadRawPlaneInto(Scan(65536, 1, 8, 1, 0), 0, image, error)) << "sizes are 16-bit counts";
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(testing::LoadRawPlaneInto(Scan(65535, 1, 8, 1, 0), 0, image, error)) << error;
    EXPECT_FALSE(testing::LoadRawPlaneInto(Scan(4, 4, 8, 3, 0), 12, image, error)) << "8-bit data cannot be 12-bit";
    RasterImage shortBuffer = Scan(4, 4, 16, 3, 0);
    // Ten bytes, against the 4 * 4 * 3 * 2 = 96 the header calls for.
    shortBuffer.pixels.resize(10);
    EXPECT_FALSE(testing::LoadRawPlaneInto(shortBuffer, 0, image, error));
}

TEST(TargetImageTest, FewerBitsThanTheFileAreClampedToTheirRange) {
    TargetImage image;
    std::string error;
    // Asking for 12 bits from 16-bit samples clamps 5000 to 2^12 - 1 = 4095.
    ASSERT_TRUE(testing::LoadRawPlaneInto(Scan(2, 2, 16, 3, 5000), 12, image, error)) << error;
    EXPECT_EQ(image.raw16[0], 4095);
    // The load alone builds no gamma table; once built at 12 bits it holds 2^12 entries per
    // channel.
    EXPECT_EQ(image.gamma.size(), 0u);
    BuildGammaTable(image, kReflectiveGamma);
    EXPECT_EQ(image.gamma.size(), 3u * 4096u);
}

// The one way a raster becomes the target image, from the scanner or a file.
TEST(TargetImageTest, ARasterBecomesTheTargetImageClampedToItsDepthWithEveryPlane) {
    // A scanner's 14-bit lines in 16-bit samples, large enough for the
    // storage of large planes.
    RasterImage raster = Scan(1200, 800, 16, 3, 0);
    std::memcpy(raster.pixels.data(), "\xff\xff\x10\x27", 4);  // the first two samples: 65535 and 10000
    // Depth 14 with no turn: 65535 is clamped to 2^14 - 1 = 16383, while 10000 fits and is kept.
    const base::Result<TargetImage> image = MakeTargetImage(std::move(raster), 14, 0, false, {});
    ASSERT_TRUE(image) << image.Failure().Text();
    ASSERT_EQ(image->raw16.size(), size_t{1200} * 800 * 3);
    EXPECT_EQ(image->width, 1200);
    EXPECT_EQ(image->raw16[0], 16383);
    EXPECT_EQ(image->raw16[1], 10000);
    // Unlike LoadRawPlaneInto, MakeTargetImage also builds the gamma table (three tables of 2^14
    // entries) and the sampling and present planes.
    EXPECT_EQ(image->gamma.size(), 3u << 14);
    EXPECT_EQ(image->sampling.size(), image->SampleCount());
    EXPECT_EQ(image->present.size(), image->SampleCount());

    // A raster the planes cannot take says why, in the same words whichever
    // way it came.
    const base::Result<TargetImage> empty = MakeTargetImage(RasterImage{}, 8, 0, false, {});
    EXPECT_EQ(empty.Failure().id, base::msg::kScanNotUsable);
    EXPECT_EQ(empty.Failure().Text(), "The scanned image cannot be used: the scan has no pixels.");
    // A 45 degree turn fails with its own detail text.
    EXPECT_EQ(MakeTargetImage(Scan(4, 4, 8, 3, 1), 8, 45, false, {}).Failure().detail,
              "a scan is turned by right angles only");
}

// kFilmGamma acts here as a square root scaled to the full range, gamma[i] = round(65535 * sqrt(i
// / 65535)), so 16384 maps to 65535 * 0.50000763, which is about 32768.
TEST(TargetImageTest, GammaTableFollowsTheExponentAtFullDepth) {
    TargetImage image;
    image.bitsPerChannel = 16;
    BuildGammaTable(image, kFilmGamma);
    ASSERT_EQ(image.gamma.size(), 3u * 65536u);
    EXPECT_EQ(image.gamma[0], 0);
    EXPECT_EQ(image.gamma[65535], 65535);
    EXPECT_EQ(image.gamma[16384], 32768);  // sqrt(16384 / 65535) = 0.50000763
    EXPECT_EQ(image.gamma[65536 + 16384], 32768) << "one copy per channel";
    // The table never falls, so a brighter raw sample never maps below a darker one.
    for (size_t i = 1; i < 65536; ++i) {
        ASSERT_GE(image.gamma[i], image.gamma[i - 1]);
    }
    // Rebuilding at 8 bits replaces the table with 3 * 256 = 768 entries, and kReflectiveGamma
    // follows the exponent 1 / 1.8 scaled to 255.
    image.bitsPerChannel = 8;
    BuildGammaTable(image, kReflectiveGamma);
    EXPECT_EQ(image.gamma.size(), 768u);
    EXPECT_EQ(image.gamma[128], static_cast<uint16_t>(std::lround(255 * std::pow(128 / 255.0, 1 / 1.8))));
}

// Turning on the way into the raw plane gives the plane of the scan turned
// beforehand, with grey spread and samples above the depth clamped.
TEST(TargetImageTest, ScanTurnedIntoTheRawPlaneEqualsTheTurnedScan) {
    struct Case {
        int bits, channels, bitsPerChannel;
    };
    // Each case gives sample bits, channels and target depth. The one-channel cases check the grey
    // spread, and 16 bits loaded as 12 or 14 check the clamp together with the turn.
    for (const Case c : {Case{8, 3, 8}, Case{16, 3, 16}, Case{16, 3, 12}, Case{16, 1, 14}, Case{8, 1, 8}}) {
        RasterImage scan = Scan(7, 11, c.bits, c.channels, 0);
        // The varied bytes expose any misplaced pixel or channel. The 16-bit samples built from
        // them include values above 12 and 14 bits.
        for (size_t i = 0; i < scan.pixels.size(); ++i) scan.pixels[i] = static_cast<uint8_t>(i * 37 + i / 7);
        for (int16_t turn : {int16_t{90}, int16_t{270}, int16_t{180}, int16_t{-90}}) {
            // Turns of 90, 270 and -90 swap the sides, so the expected raster is 11 x 7; 180 keeps
            // it 7 x 11.
            const bool quarter = turn % 180 != 0;
            RasterImage turned = Scan(quarter ? 11 : 7, quarter ? 7 : 11, c.bits, c.channels, 0);
            // RotateInterleaved returns 1 on success. The expected plane is then loaded from the
            // already turned raster with no turn.
            ASSERT_EQ(
                analysis::RotateInterleaved(scan.pixels.data(), 7, 11, c.channels, c.bits, turn, turned.pixels.data()),
                1);
            TargetImage expected, image;
            std::string error;
            ASSERT_TRUE(testing::LoadRawPlaneInto(turned, c.bitsPerChannel, expected, error)) << error;
            ASSERT_TRUE(testing::LoadRawPlaneInto(scan, c.bitsPerChannel, image, error, turn)) << error;
            EXPECT_EQ(image.width, expected.width);
            EXPECT_EQ(image.height, expected.height);
            EXPECT_EQ(image.raw8, expected.raw8) << c.bits << "/" << c.channels << " by " << turn;
            EXPECT_EQ(image.raw16, expected.raw16) << c.bits << "/" << c.channels << " to " << c.bitsPerChannel
                                                   << " bits by " << turn;
        }
    }
    TargetImage image;
    std::string error;
    // A turn that is not a right angle fails and leaves a message.
    EXPECT_FALSE(testing::LoadRawPlaneInto(Scan(4, 6, 8, 3, 1), 8, image, error, 45));
    EXPECT_FALSE(error.empty());
}

// Every sample is 16384, which the film table maps to 32768, and 32768 >> 8 = 128 in the sampling
// plane. The overwritten sample in the last row reaches 255.
TEST(TargetImageTest, PlanesComeFromRawThroughTheGammaTable) {
    RasterImage scan = Scan(2, 3, 16, 3, 16384);
    std::memcpy(scan.pixels.data() + scan.RowBytes() * 2, "\xff\xff", 2);  // R of the last row's first pixel
    TargetImage image;
    std::string error;
    ASSERT_TRUE(testing::LoadRawPlaneInto(scan, 0, image, error)) << error;
    // Marks are set before BuildPlanes so the test can check that it resets them.
    image.marks = {{1, 1}, {2, 2}, {3, 3}};
    // true selects the film table; with false, the second call below uses the 1 / 1.8 table.
    BuildPlanes(image, true, {});
    ASSERT_EQ(image.sampling.size(), 18u);
    EXPECT_EQ(image.sampling[0], 128) << "32768 with the low 8 bits dropped";
    // Sample 12 starts row 2 in a plane two RGB pixels wide: 2 * 2 * 3 = 12.
    EXPECT_EQ(image.sampling[12], 255);
    EXPECT_EQ(image.present, image.sampling) << "no present rendering: the gamma table alone";
    EXPECT_TRUE(image.display.empty()) << "the display plane is made only on request";
    RefreshDisplayPlane(image);
    ASSERT_EQ(image.display.size(), 18u);
    // The display plane reverses the rows, so display[0] holds the last row's value and
    // display[12] the first row's.
    EXPECT_EQ(image.display[0], 255) << "the display plane runs bottom to top";
    EXPECT_EQ(image.display[12], 128);
    EXPECT_EQ(image.marks.BR, (base::PixelPoint{0, 0})) << "old marks do not belong to a new scan";

    BuildPlanes(image, false, {});
    EXPECT_EQ(image.sampling[0], static_cast<uint8_t>(std::lround(65535 * std::pow(16384 / 65535.0, 1 / 1.8)) >> 8));
    EXPECT_TRUE(image.display.empty()) << "the old image's display plane is dropped";
}

// The renderer's plane is used only when it returns true and fills SampleCount() entries.
// Otherwise present becomes a copy of sampling.
TEST(TargetImageTest, PresentRendererFillsThePresentPlaneOrFallsBack) {
    TargetImage image;
    std::string error;
    ASSERT_TRUE(testing::LoadRawPlaneInto(Scan(4, 4, 8, 3, 100), 0, image, error)) << error;
    BuildPlanes(image, false, [](TargetImage& target) {
        target.present.assign(target.SampleCount(), 7);
        return true;
    });
    EXPECT_EQ(image.present[0], 7);
    BuildPlanes(image, false, [](TargetImage& target) {
        target.present.assign(3, 7);  // claims success with a short plane
        return true;
    });
    EXPECT_EQ(image.present, image.sampling);
    BuildPlanes(image, false, [](TargetImage&) { return false; });
    EXPECT_EQ(image.present, image.sampling);
}

// An 8-bit raw plane indexes its 256-entry table directly. MapRawThroughGamma reads channel c from
// the table at c * 256, so the blue sample of value 64 reads gamma[2 * 256 + 64].
TEST(TargetImageTest, EightBitRawMapsThroughTheTableWithoutShifting) {
    TargetImage image;
    std::string error;
    ASSERT_TRUE(testing::LoadRawPlaneInto(Scan(1, 1, 8, 3, 64), 0, image, error)) << error;
    BuildPlanes(image, false, {});
    EXPECT_EQ(image.sampling[0], image.gamma[64]);
    std::vector<uint16_t> full(3);
    MapRawThroughGamma(image, full.data());
    EXPECT_EQ(full[2], image.gamma[2 * 256 + 64]);
}

}  // namespace
}  // namespace tqx::engine
