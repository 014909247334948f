/*
 * Checks SamplePatches and the raw-window samplers on synthetic interleaved RGB planes. Each
 * measurement is the unrounded mean of the 10 by 10 window at a centre given by the patch-grid
 * geometry. Records follow the layout, grid rows first and the gray steps after them, and only R,
 * G and B are written. The painting helpers cover the same centre - 5 to centre + 4 span that
 * sampling reads, so every painted value comes back exactly. Windows past the border, missing
 * planes, 16-bit truncation and gray steps absent from the reference are covered too.
 */
#include "engine/sampling/patch_sampling.h"

#include <gtest/gtest.h>

namespace tqx::engine {
namespace {

// One pitch is 100 pixels; UL at (100, 200), gray row at y 1650.
const RegistrationMarks kMarks{{100, 200}, {2400, 200}, {2400, 1500}};
// With a pitch of 100, the last gray step's window ends at x 2404 and the gray row's at y 1654,
// both inside this size.
constexpr uint16_t kWidth = 2500, kHeight = 1700;

// The present plane holds 255 - fill, so a test can tell which plane was read; raw8 copies the
// sampling plane.
TargetImage EightBitImage(uint8_t fill) {
    TargetImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.sampling.assign(image.SampleCount(), fill);
    image.present.assign(image.SampleCount(), static_cast<uint8_t>(255 - fill));
    image.raw8 = image.sampling;
    image.marks = kMarks;
    return image;
}

// Three interleaved bytes a pixel; there is no bounds check, so the whole window must lie inside
// the image.
void PaintWindow(std::vector<uint8_t>& plane, base::PixelPoint centre, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = centre.y - 5; y < centre.y + 5; ++y) {
        for (int x = centre.x - 5; x < centre.x + 5; ++x) {
            uint8_t* pixel = plane.data() + (static_cast<size_t>(y) * kWidth + x) * 3;
            pixel[0] = r;
            pixel[1] = g;
            pixel[2] = b;
        }
    }
}

// Every grid window gets R = row, G = column; gray step i gets B = 100 + i.
TargetImage NumberedImage() {
    // A background of 0 differs from every row and column number, which start at 1.
    TargetImage image = EightBitImage(0);
    const GridGeometry grid = MeasureGrid(kMarks);
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) {
            PaintWindow(image.sampling, PatchCentre(grid, kMarks, row, column), static_cast<uint8_t>(row),
                        static_cast<uint8_t>(column), 0);
        }
    }
    for (int i = 0; i < kNeutralCount; ++i) {
        PaintWindow(image.sampling, NeutralCentre(grid, kMarks, i), 0, 0, static_cast<uint8_t>(100 + i));
    }
    return image;
}

// -1 marks a field that sampling never touched.
MeasurementTable FilledTable(double value) {
    MeasurementTable table;
    table.fill(PatchMeasurement{value, value, value, value, value, value});
    return table;
}

TEST(PatchSamplingTest, UniformPatchGivesItsValueExactly) {
    MeasurementTable table = FilledTable(-1);
    // The returned value is the number of records written; a failure counts as 0.
    ASSERT_EQ(SamplePatches(EightBitImage(200), SamplePlane::Sampling, 288, false, table).ValueOr(0), 288);
    for (const PatchMeasurement& m : table) {
        EXPECT_EQ(m.R, 200.0);
        EXPECT_EQ(m.G, 200.0);
        EXPECT_EQ(m.B, 200.0);
        EXPECT_EQ(m.X, -1) << "reference values are not touched";
    }
}

TEST(PatchSamplingTest, MeanIsNotRounded) {
    TargetImage image = EightBitImage(255);
    const base::PixelPoint first = PatchCentre(MeasureGrid(kMarks), kMarks, 1, 1);
    // first.y + 4 and first.x + 4 address the bottom-right pixel of the first window.
    uint8_t* corner = image.sampling.data() + (static_cast<size_t>(first.y + 4) * kWidth + first.x + 4) * 3;
    corner[0] = corner[1] = corner[2] = 0;  // the window's last pixel
    MeasurementTable table = FilledTable(-1);
    ASSERT_EQ(SamplePatches(image, SamplePlane::Sampling, 252, false, table).ValueOr(0), 252);
    // 99 pixels of 255 and one of 0 give 99·255/100 = 252.45, kept unrounded.
    EXPECT_DOUBLE_EQ(table[0].R, 252.45);
    EXPECT_DOUBLE_EQ(table[0].B, 252.45);
    // The neighbouring patch's window does not reach the changed pixel.
    EXPECT_EQ(table[1].R, 255.0);
}

// gridCount is the number of grid records; the gray steps follow them.
struct LayoutCase {
    int entryCount;
    bool kodak;
    int gridCount;
    int shortRows;  // rows that stop at column 19
};

TEST(PatchSamplingTest, RecordsFollowTheLayoutRowByRowThenTheGrayScale) {
    const TargetImage image = NumberedImage();
    // 288: 12·22 = 264 grid records; 264 with the flag: 8·19 + 4·22 = 240; 252 and 264 without it:
    // 12·19 = 228, so both return 228 + 24 = 252.
    for (const LayoutCase& c : {LayoutCase{288, false, 264, 0}, LayoutCase{264, true, 240, 8},
                                LayoutCase{252, false, 228, 12}, LayoutCase{264, false, 228, 12}}) {
        SCOPED_TRACE(testing::Message() << "N " << c.entryCount << " kodak " << c.kodak);
        MeasurementTable table = FilledTable(-1);
        ASSERT_EQ(SamplePatches(image, SamplePlane::Sampling, c.entryCount, c.kodak, table).ValueOr(0), c.gridCount + 24);
        int m = 0;
        for (int row = 1; row <= kGridRows; ++row) {
            const int columns = row <= c.shortRows ? 19 : 22;
            for (int column = 1; column <= columns; ++column, ++m) {
                ASSERT_EQ(table[m].R, row) << "record " << m;
                ASSERT_EQ(table[m].G, column) << "record " << m;
            }
        }
        ASSERT_EQ(m, c.gridCount);
        for (int i = 0; i < kNeutralCount; ++i) {
            EXPECT_EQ(table[m + i].B, 100 + i);
        }
        // The guard keeps the index inside the table when a layout fills it completely.
        if (c.gridCount + 24 < kMaxPatches) {
            EXPECT_EQ(table[c.gridCount + 24].R, -1) << "records past the layout stay as they were";
        }
    }
}

TEST(PatchSamplingTest, PresentSourceReadsThePresentPlane) {
    MeasurementTable table = FilledTable(-1);
    ASSERT_EQ(SamplePatches(EightBitImage(200), SamplePlane::Present, 288, false, table).ValueOr(0), 288);
    // 255 - 200 = 55 shows that the present plane was read.
    EXPECT_EQ(table[0].G, 55.0);
    EXPECT_EQ(table[287].G, 55.0);
}

// Sampling guards itself: a window past the border reads nothing and changes nothing.
TEST(PatchSamplingTest, WindowOutsideTheImageSamplesNothing) {
    TargetImage image = EightBitImage(200);
    // The pitch becomes 2396/23, about 104.2, so gray step 23 sits at x 2496 and its window
    // reaches x 2500, one past the last column.
    image.marks = {{100, 200}, {2496, 200}, {2496, 1500}};  // gray step 23 reaches x 2500
    MeasurementTable table = FilledTable(-1);
    EXPECT_EQ(SamplePatches(image, SamplePlane::Sampling, 288, false, table).ValueOr(0), 0);
    // Because a window fell outside, even the first record stays -1, although its own window lay
    // inside.
    EXPECT_EQ(table[0].R, -1);
    image.marks = kMarks;
    image.present.clear();
    EXPECT_EQ(SamplePatches(image, SamplePlane::Present, 288, false, table).ValueOr(0), 0) << "missing plane";
}

TEST(PatchSamplingTest, RawWindowMeansAreTruncatedAtFullDepth) {
    TargetImage image;
    image.width = 20;
    image.height = 20;
    image.bitsPerChannel = 16;
    image.raw16.assign(image.SampleCount(), 60000);
    // Only one of the 100 pixels rises by 99, so the G mean is 60000.99.
    image.raw16[(5 * 20 + 5) * 3 + 1] = 60099;  // G of window (5, 5)'s first pixel: sum + 99
    uint16_t rgb[3] = {};
    ASSERT_TRUE(SampleRawWindow(image, {10, 10}, rgb));
    EXPECT_EQ(rgb[0], 60000);
    EXPECT_EQ(rgb[1], 60000) << "60000.99 truncates";
    // The window around x 16 would reach x 20 in an image 20 pixels wide.
    EXPECT_FALSE(SampleRawWindow(image, {16, 10}, rgb));
}

TEST(PatchSamplingTest, NeutralsFromRawFillOnlyPresentSteps) {
    TargetImage image = EightBitImage(0);
    const GridGeometry grid = MeasureGrid(kMarks);
    for (int i = 0; i < kNeutralCount; ++i) {
        PaintWindow(image.raw8, NeutralCentre(grid, kMarks, i), static_cast<uint8_t>(i), 7, 9);
    }
    NeutralTable neutrals{};
    for (int i = 0; i < kNeutralCount; ++i) {
        // Step 4 has X, Y and Z all zero, which marks it as absent from the reference file.
        neutrals[i].X = neutrals[i].Y = neutrals[i].Z = static_cast<uint16_t>(i == 4 ? 0 : 1000);
    }
    ASSERT_TRUE(SampleNeutralsFromRaw(image, neutrals));
    EXPECT_EQ(neutrals[3].R, 3);
    EXPECT_EQ(neutrals[3].G, 7);
    EXPECT_EQ(neutrals[23].R, 23);
    // Step 4 was painted with R = 4, so finding 0 shows it was skipped, not sampled.
    EXPECT_EQ(neutrals[4].R, 0) << "a step the file does not name is left out";
}

}  // namespace
}  // namespace tqx::engine
