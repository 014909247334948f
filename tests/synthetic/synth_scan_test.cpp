/*
 * Checks the synthetic scanner against the engine's own sampling: a target with a different colour
 * in every patch is rendered, turned into image planes, and the patch centres given by the
 * rendered marks must sample each patch's noise-free device codes. DistinctColours feeds every
 * render, and ExpectSampledLikeRendered carries the comparison for the 288-entry, Kodak 264-entry
 * and 252-entry layouts at several tilts, sizes and blurs. The other tests check the mark geometry
 * at a tilt, the size and seeding of the noise, dust specks, the device response, the refusal of
 * unusable options without touching the result, and the render's processor time.
 */
#include "synthetic/synth_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numbers>

#include "engine/sampling/patch_sampling.h"
#include "synthetic_target_scan.h"

namespace tqx {
namespace {

using synth::PatchColour;
using synth::TargetColours;

// Every patch a different colour, so that a patch sampled from its
// neighbour's place shows.
TargetColours DistinctColours(bool kodakGap) {
    TargetColours colours;
    for (int r = 0; r < engine::kGridRows; ++r) {
        for (int c = 0; c < engine::kGridColumns; ++c) {
            // In the Kodak layout rows A to H hold 19 columns, so zero-based columns 19 and up in
            // those rows are marked absent.
            const bool gap = kodakGap && r < 8 && c >= 19;
            // X fixes the column and Z the row, so no two patches share a colour: A01 is (4, 3, 2)
            // and B01 is (4, 8, 8.5).
            colours.grid[r][c] = {4.0 + 3.5 * c, 3.0 + 2.0 * c + 5.0 * r, 2.0 + 6.5 * r, !gap};
        }
    }
    for (int i = 0; i < engine::kNeutralCount; ++i) {
        // Each step keeps 0.83 of the one before, so Y falls from 90 at step 0 to about 1.24 at
        // step 23. X and Z scale Y by the D50 white's ratios, which keeps every step neutral.
        const double y = 90.0 * std::pow(0.83, i);
        colours.neutrals[i] = {0.9642 * y, y, 0.8251 * y, true};
    }
    return colours;
}

// What sampling must find at a patch: its noise-free codes through the gamma table.
std::array<double, 3> ExpectedSampling(const engine::TargetImage& image, const synth::ScanOptions& options,
                                       const PatchColour& colour) {
    // The codes are rounded to index the image's gamma table, and the entry is shifted down 8 bits
    // to the scale that the sampled R, G and B are compared at.
    const auto codes = synth::DeviceCodes(options.response, colour.X, colour.Y, colour.Z);
    std::array<double, 3> expected{};
    for (int c = 0; c < 3; ++c) {
        expected[c] = image.gamma[static_cast<size_t>(std::lround(codes[c]))] >> 8;
    }
    return expected;
}

void ExpectSampledLikeRendered(const TargetColours& colours, const synth::ScanOptions& options, int entryCount,
                               bool kodak) {
    synth::SynthScan scan;
    // RenderScan gives 1 for a scan it drew and 0 for one it refused.
    ASSERT_EQ(synth::RenderScan(colours, options, scan), 1);
    const engine::TargetImage image = testing::ImageOfScan(scan, false);
    // Sampling needs the whole sampling area inside the image.
    ASSERT_TRUE(engine::SamplingAreaInside(image, entryCount, kodak));
    engine::MeasurementTable table{};
    // ValueOr(0) turns a failed sampling into a count of 0, which the next assertion rejects.
    const int count = engine::SamplePatches(image, engine::SamplePlane::Sampling, entryCount, kodak, table).ValueOr(0);
    ASSERT_EQ(count, engine::PatchLayout::For(entryCount, kodak).PatchCount());
    int m = 0;
    // Table rows follow the layout's grid positions in order. Rows and columns are 1-based, hence
    // the minus one when indexing the colours.
    for (const engine::GridPosition& p : engine::PatchLayout::For(entryCount, kodak).GridPositions()) {
        const auto expected = ExpectedSampling(image, options, colours.grid[p.row - 1][p.column - 1]);
        ASSERT_NEAR(table[m].R, expected[0], 1.0) << "row " << p.row << " column " << p.column;
        ASSERT_NEAR(table[m].G, expected[1], 1.0) << "row " << p.row << " column " << p.column;
        ASSERT_NEAR(table[m].B, expected[2], 1.0) << "row " << p.row << " column " << p.column;
        ++m;
    }
    const engine::GridGeometry grid = engine::MeasureGrid(image.marks);
    // The gray steps follow the grid patches in the table, so m carries on from the grid loop.
    for (int i = 0; i < engine::kNeutralCount; ++i, ++m) {
        const auto expected = ExpectedSampling(image, options, colours.neutrals[i]);
        ASSERT_NEAR(table[m].G, expected[1], 1.0) << "gray step " << i;
        uint16_t raw[3];
        ASSERT_TRUE(engine::SampleRawWindow(image, engine::NeutralCentre(grid, image.marks, i), raw));
        const auto codes = synth::DeviceCodes(options.response, colours.neutrals[i].X, colours.neutrals[i].Y,
                                              colours.neutrals[i].Z);
        // The raw 16-bit window is held to a tolerance that grows with the noise: at a noise of
        // 200 it is 81 codes.
        EXPECT_NEAR(raw[0], codes[0], 4.0 * options.noise / 10.0 + 1.0) << "gray step " << i;
    }
}

TEST(SynthScanTest, MarksGivePatchCentresThatSampleTheRenderedColours) {
    synth::ScanOptions options;
    options.width = 1500;
    options.height = 1000;
    options.angleDegrees = 1.5;
    ExpectSampledLikeRendered(DistinctColours(false), options, 288, false);
    options.angleDegrees = -2.5;
    options.seed = 7;
    // The Kodak layout with its gap is tilted the other way and uses another seed.
    ExpectSampledLikeRendered(DistinctColours(true), options, 264, true);
}

TEST(SynthScanTest, SmallestScanStillSamplesCleanly) {
    synth::ScanOptions options;
    options.width = 520;
    options.height = 340;
    options.angleDegrees = 0.8;
    ExpectSampledLikeRendered(DistinctColours(false), options, 252, false);
}

TEST(SynthScanTest, BlurredGaplessPatchesStillSampleTheRenderedColours) {
    synth::ScanOptions options;
    options.width = 1500;
    options.height = 1000;
    options.angleDegrees = -1.0;
    options.blur = 2.0;
    // A patch fill of 1.0 leaves no gap between patches, so the blur mixes neighbours at their
    // shared edges.
    options.patchFill = 1.0;
    ExpectSampledLikeRendered(DistinctColours(false), options, 288, false);
}

// Specks mark a few pixels; the noise, added after the optics, keeps its size.
TEST(SynthScanTest, DustSpecksAreFewAndTheNoiseOutlastsTheBlur) {
    synth::ScanOptions options;
    options.width = 800;
    options.height = 500;
    // With no noise, clean and dusty differ only where specks fell.
    options.noise = 0.0;
    options.blur = 1.0;
    synth::SynthScan clean, dusty;
    ASSERT_EQ(synth::RenderScan(DistinctColours(false), options, clean), 1);
    options.dustSpecks = 40;
    ASSERT_EQ(synth::RenderScan(DistinctColours(false), options, dusty), 1);
    size_t marked = 0;
    // A sample that moved by more than 2000 codes counts as marked. The upper bound allows 100
    // pixels a speck across 3 channels, which is 12000 samples.
    for (size_t i = 0; i < clean.pixels.size(); ++i) marked += std::abs(clean.pixels[i] - dusty.pixels[i]) > 2000;
    EXPECT_GT(marked, 40u);
    EXPECT_LT(marked, 40u * 3 * 100);

    // The noisy scan shares the dusty scan's seed and specks, so their difference in channel 0 is
    // the noise alone. Its spread must still be 200 after a blur of 1.
    options.noise = 200.0;
    synth::SynthScan noisy;
    ASSERT_EQ(synth::RenderScan(DistinctColours(false), options, noisy), 1);
    double sum = 0, squares = 0, n = 0;
    for (size_t i = 0; i < noisy.pixels.size(); i += 3, ++n) {
        const double d = double(noisy.pixels[i]) - dusty.pixels[i];
        sum += d;
        squares += d * d;
    }
    // The variance is the mean of the squares less the square of the mean.
    EXPECT_NEAR(std::sqrt(squares / n - (sum / n) * (sum / n)), 200.0, 10.0);
}

TEST(SynthScanTest, MarksSpanTheGridRectangleAtTheTilt) {
    synth::ScanOptions options;
    options.angleDegrees = 3.0;
    synth::SynthScan scan;
    ASSERT_EQ(synth::RenderScan(DistinctColours(false), options, scan), 1);
    const engine::GridGeometry grid =
        engine::MeasureGrid({{scan.UL.x, scan.UL.y}, {scan.UR.x, scan.UR.y}, {scan.BR.x, scan.BR.y}});
    EXPECT_NEAR(grid.W / grid.H, 23.0 / 13.0, 0.005);
    // The row angle comes in radians and must match the requested 3 degrees within 0.05 degree.
    EXPECT_NEAR(grid.rowAngle * 180.0 / std::numbers::pi, 3.0, 0.05);
    // Columns must stand perpendicular to rows within 0.002 radian.
    EXPECT_NEAR(grid.columnAngle - grid.rowAngle, std::numbers::pi / 2, 0.002);
    EXPECT_GT(scan.UL.x, 0);
    EXPECT_LT(scan.BR.y + 2.5 * scan.pitch, options.height) << "the gray row lies on the bed";
}

TEST(SynthScanTest, NoiseIsReproducibleAndOfTheRequestedSize) {
    synth::ScanOptions options;
    options.width = 800;
    options.height = 500;
    options.noise = 200.0;
    synth::SynthScan first, again, other;
    ASSERT_EQ(synth::RenderScan(DistinctColours(false), options, first), 1);
    ASSERT_EQ(synth::RenderScan(DistinctColours(false), options, again), 1);
    options.seed = 2;
    ASSERT_EQ(synth::RenderScan(DistinctColours(false), options, other), 1);
    // The same seed must give identical pixels and another seed different ones.
    EXPECT_TRUE(first.pixels == again.pixels);
    EXPECT_FALSE(first.pixels == other.pixels);

    // The top rows are bed only: their spread is the noise.
    double sum = 0, squares = 0;
    // These are the first 10 rows, channel 0 only, stepping by 3 through the interleaved RGB
    // samples.
    const size_t samples = static_cast<size_t>(first.width) * 10 * 3;
    for (size_t i = 0; i < samples; i += 3) {
        sum += first.pixels[i];
        squares += double(first.pixels[i]) * first.pixels[i];
    }
    const double n = samples / 3.0, mean = sum / n;
    EXPECT_NEAR(std::sqrt(squares / n - mean * mean), 200.0, 10.0);
}

TEST(SynthScanTest, DeviceResponseMapsWhiteToItsGainAndStaysMonotonic) {
    const synth::DeviceResponse response = synth::DefaultResponse();
    const auto white = synth::DeviceCodes(response, 96.42, 100.0, 82.51);
    for (double code : white) {
        // D50 white at Y = 100 must reach (black + gain) of full scale in every channel, within 40
        // codes.
        EXPECT_NEAR(code, (response.black + response.gain) * 65535.0, 40.0);
    }
    double previous = -1;
    // Along a neutral ramp from Y = 0 to 100 in steps of 5, green must rise strictly.
    for (double y = 0; y <= 100; y += 5) {
        const double g = synth::DeviceCodes(response, 0.9642 * y, y, 0.8251 * y)[1];
        EXPECT_GT(g, previous);
        previous = g;
    }
}

TEST(SynthScanTest, UnusableOptionsRenderNothing) {
    const TargetColours colours = DistinctColours(false);
    synth::SynthScan scan;
    // A width of 42 marks the result, so that any write to it by a refused render shows.
    scan.width = 42;
    // Each case changes one option from its defaults. The unary plus turns each capture-free
    // lambda into a function pointer, so that the list has a single element type.
    for (auto change : {+[](synth::ScanOptions& o) { o.width = 300; o.height = 200; },
                        +[](synth::ScanOptions& o) { o.angleDegrees = 12.0; },
                        +[](synth::ScanOptions& o) { o.angleDegrees = std::nan(""); },
                        +[](synth::ScanOptions& o) { o.noise = -1.0; },
                        +[](synth::ScanOptions& o) { o.blur = -0.5; },
                        +[](synth::ScanOptions& o) { o.patchFill = 0.3; },
                        +[](synth::ScanOptions& o) { o.width = 70000; },
                        +[](synth::ScanOptions& o) { o.height = 0; }}) {
        synth::ScanOptions options;
        change(options);
        EXPECT_EQ(synth::RenderScan(colours, options, scan), 0);
        EXPECT_EQ(scan.width, 42) << "a refused scan leaves the result alone";
    }
}

TEST(SynthScanTest, FullSizeScanRendersQuickly) {
    synth::ScanOptions options;  // 3000 x 2000
    synth::SynthScan scan;
    // Processor time, not wall time: the test machine is shared.
    const std::clock_t start = std::clock();
    ASSERT_EQ(synth::RenderScan(DistinctColours(false), options, scan), 1);
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    // The time is recorded as a test property in the test report.
    RecordProperty("render_cpu_seconds", std::to_string(seconds));
    std::printf("3000 x 2000 16-bit scan rendered in %.3f s of processor time\n", seconds);
#if !defined(TQX_SANITIZED) && defined(NDEBUG)
    EXPECT_LT(seconds, 0.5);
#endif
}

}  // namespace
}  // namespace tqx
