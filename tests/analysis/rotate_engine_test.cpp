/*
 * Exercises the tiled rotation engine through its C-style lifecycle: RotateCreate validates a
 * RotateRequest and attaches an engine, RotateBegin starts the walk, each RotateProcess handles
 * one source tile and its destination partner, RotateStatus tells why a step failed, and
 * RotateDestroy detaches the engine. Pixel checks compare against test::ExpectedPosition or
 * against a run with a single whole-image tile, so tiling must never change the result. The
 * refusal tests fix which status each unusable request produces, that RotateCreate then returns 0,
 * and that destination memory keeps its bytes.
 */
#include "analysis/rotate_engine.h"

#include <gtest/gtest.h>

#include "rotate_test_pictures.h"

namespace tqx {
namespace {

using test::AllPixelFormats;
using test::MakePicture;
using test::MakeRequest;
using test::Picture;
using test::PixelFormatCase;
using test::Rotated;
using test::RotateRun;
using test::Tiling;
using test::WholeImage;

// Formats are written as bits per pixel, layout, plane count and bits stored per plane; the last
// two size a row in the budget arithmetic below.
const PixelFormatCase kRgb24{24, 1, 1, 24};
const PixelFormatCase kGrey8{8, 0, 1, 8};
const PixelFormatCase kBits{1, 0, 1, 1};

// Labels failed assertions with the format, since the loops over AllPixelFormats otherwise give no
// hint which case broke.
std::string Name(const PixelFormatCase& f) {
    return std::to_string(f.bitsPerPixel) + " bits, layout " + std::to_string(f.layout);
}

// For a 90-degree turn a 3x2 source becomes 2x3 and source (x, y) lands at (height - 1 - y, x):
// source (0, 1) goes to (0, 0) and (0, 0) to (1, 0), so the first destination row is source column
// 0 read bottom-up.
TEST(RotateEngine, ThreeByTwoRgbByNinetyReadsTheFirstColumnFromTheBottom) {
    Picture src = MakePicture(kRgb24, 3, 2);
    RotateRun run;
    Picture dst = Rotated(src, 90, WholeImage(3, 2), &run);
    // Checking that creation succeeded first stops the test before the sizes of a failed run are
    // compared.
    ASSERT_EQ(run.created, 1);
    ASSERT_EQ(dst.width, 2);
    ASSERT_EQ(dst.height, 3);
    EXPECT_EQ(dst.PixelAt(0, 0, 0), src.PixelAt(0, 0, 1));
    EXPECT_EQ(dst.PixelAt(0, 1, 0), src.PixelAt(0, 0, 0));
    // The last source column, x = 2, becomes the last destination row, again bottom row first.
    EXPECT_EQ(dst.PixelAt(0, 0, 2), src.PixelAt(0, 2, 1));
    EXPECT_EQ(dst.PixelAt(0, 1, 2), src.PixelAt(0, 2, 0));
}

TEST(RotateEngine, RightAnglesMoveEveryPixelExactlyInEveryFormat) {
    for (const auto& format : AllPixelFormats()) {
        for (int16_t angle : {90, 180, 270}) {
            // Large enough for whole transposed squares and ragged edges.
            Picture src = MakePicture(format, 75, 41);
            Picture dst = Rotated(src, angle, WholeImage(75, 41));
            // Folding all pixels into one flag reports a single failure per format and angle
            // instead of one line per pixel.
            bool same = true;
            for (int32_t p = 0; p < format.planes; ++p)
                for (int32_t y = 0; y < src.height; ++y)
                    for (int32_t x = 0; x < src.width; ++x) {
                        int64_t dx = 0, dy = 0;
                        test::ExpectedPosition(angle, src.width, src.height, x, y, dx, dy);
                        same = same && dst.PixelAt(p, dx, dy) == src.PixelAt(p, x, y);
                    }
            EXPECT_TRUE(same) << Name(format) << " by " << angle;
        }
    }
}

TEST(RotateEngine, TurningBackRestoresEveryPixelInEveryFormat) {
    for (const auto& format : AllPixelFormats()) {
        Picture src = MakePicture(format, 17, 9);
        Picture quarter = Rotated(src, 90, WholeImage(17, 9));
        // The quarter-turned picture is 9x17, so its whole-image tile must use the swapped size.
        EXPECT_TRUE(test::SamePixels(Rotated(quarter, 270, WholeImage(9, 17)), src)) << Name(format) << " 90+270";
        Picture back = Rotated(src, 270, WholeImage(17, 9));
        EXPECT_TRUE(test::SamePixels(Rotated(back, 90, WholeImage(9, 17)), src)) << Name(format) << " 270+90";
        Picture half = Rotated(src, 180, WholeImage(17, 9));
        // A half turn must change the pattern, otherwise the 180+180 round trip would pass even if
        // nothing moved.
        EXPECT_FALSE(test::SamePixels(half, src)) << Name(format);
        EXPECT_TRUE(test::SamePixels(Rotated(half, 180, WholeImage(17, 9)), src)) << Name(format) << " 180+180";
    }
}

// Angles are reduced modulo 360 first: -90 and -450 both equal 270, and -270 and 450 both equal
// 90.
TEST(RotateEngine, NegativeAndLargeAnglesAreTakenModulo360) {
    Picture src = MakePicture(kRgb24, 7, 4);
    const std::pair<int16_t, int16_t> same[] = {{-90, 270}, {-270, 90}, {-180, 180}, {450, 90}, {-450, 270}};
    for (auto [angle, equivalent] : same)
        EXPECT_TRUE(test::SamePixels(Rotated(src, angle, WholeImage(7, 4)), Rotated(src, equivalent, WholeImage(7, 4))))
            << angle;
}

// With a 10x4 RGB source and tiles of two full rows at 90 degrees, RotateCreate fills in the 4x10
// destination size, splits the 4 source rows into 2 tiles and sets the budget to two 30-byte
// source rows.
TEST(RotateEngine, RightAnglesSetTheDestinationSizeAndTheTileFigures) {
    Picture src = MakePicture(kRgb24, 10, 4);
    Picture dst = MakePicture(kRgb24, 4, 10);
    RotateRequest request = MakeRequest(src, dst, 90, {{0, 0, 10, 2}, {}, 0, 1});
    // Zeroing the size shows that RotateCreate derives the turned size from the source.
    request.destination.width = request.destination.height = 0;
    ASSERT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(request.destination.width, 4);
    EXPECT_EQ(request.destination.height, 10);
    EXPECT_EQ(request.tileCount, 2);
    EXPECT_EQ(request.tileBudget, 2 * 30);
    // Each destination tile is 10 rows of 2 RGB pixels, 6 bytes a row.
    EXPECT_EQ(request.tileBytes[0], 10 * 6);
    // After RotateCreate the destination tile holds the turned tile size at the origin, 2 wide and
    // 10 high, not the first partner's position.
    EXPECT_EQ(request.destTile.right, 2);
    EXPECT_EQ(request.destTile.bottom, 10);
    RotateDestroy(&request);
}

TEST(RotateEngine, PaddedPixelsCountTheirStoredBytesInTileSizes) {
    // Four bytes per pixel are stored for the padded 24-bit layouts; counting
    // three would let a strip outgrow its budget.
    Picture src = MakePicture({24, 2, 1, 32}, 10, 8);
    Picture dst = MakePicture({24, 2, 1, 32}, 8, 10);
    RotateRequest request = MakeRequest(src, dst, 90, {{}, {}, 100, 1});
    ASSERT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(request.sourceTile.bottom, 2);  // 100 / 40 bytes per row
    // Only an upper bound is pinned: the recorded budget must not exceed the 100 bytes asked for.
    EXPECT_LE(request.tileBudget, 100);
    RotateDestroy(&request);
}

// A 5x3 grey picture cut into 3x2 tiles gives four source tiles in raster order, the right and
// bottom ones clipped to the image. At 90 degrees source row y becomes destination column 2 - y,
// so rows 0-1 map to columns 1-2 and row 2 to column 0.
TEST(RotateEngine, WalksTilesInRasterOrderWithTheirPartners) {
    Picture src = MakePicture(kGrey8, 5, 3);
    RotateRun run;
    Rotated(src, 90, {{0, 0, 3, 2}, {}, 0, 1}, &run);
    ASSERT_EQ(run.tileCount, 4);
    ASSERT_EQ(run.processed, 4);
    const RotateRect sources[] = {{0, 0, 3, 2}, {3, 0, 5, 2}, {0, 2, 3, 3}, {3, 2, 5, 3}};
    // Source columns 3-4 become destination rows 3 and 4 of the 3x5 destination.
    const RotateRect dests[] = {{1, 0, 3, 3}, {1, 3, 3, 5}, {0, 0, 1, 3}, {0, 3, 1, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(run.sourceTiles[i].left, sources[i].left) << i;
        EXPECT_EQ(run.sourceTiles[i].top, sources[i].top) << i;
        EXPECT_EQ(run.sourceTiles[i].right, sources[i].right) << i;
        EXPECT_EQ(run.sourceTiles[i].bottom, sources[i].bottom) << i;
        EXPECT_EQ(run.destTiles[i].left, dests[i].left) << i;
        EXPECT_EQ(run.destTiles[i].top, dests[i].top) << i;
        EXPECT_EQ(run.destTiles[i].right, dests[i].right) << i;
        EXPECT_EQ(run.destTiles[i].bottom, dests[i].bottom) << i;
    }
    // The fourth and last RotateProcess returns 0 and the walk ends with kRotateNoFurtherTile.
    EXPECT_EQ(run.lastResult, 0);
    EXPECT_EQ(run.status, kRotateNoFurtherTile);
}

// With one whole-image tile, processing before RotateBegin fails with -1, the single RotateProcess
// is also the last and returns 0 while zeroing both rectangles, any later call fails again, and
// RotateDestroy detaches the engine.
TEST(RotateEngine, LastTileClearsBothRectanglesAndFurtherProcessingFails) {
    Picture src = MakePicture(kGrey8, 4, 4);
    Picture dst = MakePicture(kGrey8, 4, 4);
    RotateRequest request = MakeRequest(src, dst, 270, WholeImage(4, 4));
    ASSERT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(RotateProcess(&request), -1);  // before RotateBegin
    ASSERT_NE(RotateBegin(&request), 0);
    EXPECT_EQ(RotateProcess(&request), 0);
    EXPECT_EQ(request.sourceTile.right, 0);
    EXPECT_EQ(request.destTile.bottom, 0);
    EXPECT_EQ(RotateStatus(&request), kRotateNoFurtherTile);
    EXPECT_EQ(RotateProcess(&request), -1);
    EXPECT_EQ(RotateDestroy(&request), 1);
    EXPECT_EQ(request.engine, nullptr);
    // With no engine attached RotateStatus returns 1.
    EXPECT_EQ(RotateStatus(&request), 1);
}

// Strips sized from a byte budget, following source rows (follow 1) or source columns (follow 0),
// must give exactly the pixels of one whole-image tile in every format and right angle.
TEST(RotateEngine, TilesByBudgetGiveTheSameImageAsOneTile) {
    for (const auto& format : AllPixelFormats()) {
        for (int16_t angle : {90, 180, 270}) {
            for (int16_t follow : {1, 0}) {
                Picture src = MakePicture(format, 75, 41);
                RotateRun run;
                // About five rows (or columns) per strip.
                const int32_t budget = 5 * ((75 * format.planes * format.bitsPerPlane + 7) / 8) + 1;
                // For 8-bit grey a row is 75 bytes, so the budget is 5 * 75 + 1 = 376.
                Picture tiled = Rotated(src, angle, {{}, {}, budget, follow}, &run);
                ASSERT_EQ(run.created, 1) << Name(format) << " status " << run.status;
                // More than one tile proves the budget really split the image, so the comparison
                // tests tiling and not a single pass.
                EXPECT_GT(run.tileCount, 1) << Name(format);
                EXPECT_EQ(run.processed, run.tileCount);
                EXPECT_TRUE(test::SamePixels(tiled, Rotated(src, angle, WholeImage(75, 41))))
                    << Name(format) << " by " << angle << " follow " << follow;
            }
        }
    }
}

// 1-bit tiles stretch across the whole image in the followed direction and round up to a multiple
// of 8 in the other: following source rows, a 4x5 tile becomes full 21-pixel rows, 8 high.
TEST(RotateEngine, OneBitTilesAreWholeBytesHighOrWide) {
    Picture src = MakePicture(kBits, 21, 30);
    Picture dst = MakePicture(kBits, 30, 21);
    RotateRequest request = MakeRequest(src, dst, 90, {{0, 0, 4, 5}, {}, 0, 1});
    ASSERT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(request.sourceTile.bottom, 8);
    EXPECT_EQ(request.sourceTile.right, 21);
    RotateDestroy(&request);

    // Following columns, a 3x5 tile becomes 8 columns of the full 30-pixel height.
    request = MakeRequest(src, dst, 90, {{0, 0, 3, 5}, {}, 0, 0});
    ASSERT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(request.sourceTile.right, 8);
    EXPECT_EQ(request.sourceTile.bottom, 30);
    RotateDestroy(&request);

    // A 21-pixel 1-bit row takes 3 bytes, so a 9-byte budget fits 3 rows, which still round up to
    // 8.
    request = MakeRequest(src, dst, 90, {{}, {}, 3 * 3, 1});  // three rows of three bytes
    ASSERT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(request.sourceTile.bottom, 8);
    RotateDestroy(&request);
}

// A 1-bit and an 8-bit mask are each turned alongside an RGB picture in 70-byte strips; the
// destination mask must equal the mask rotated alone and the picture its plain rotation.
TEST(RotateEngine, MaskTurnsWithThePicture) {
    for (const auto& maskFormat : {kBits, kGrey8}) {
        Picture src = MakePicture(kRgb24, 11, 6);
        Picture dst = MakePicture(kRgb24, 6, 11, 0x5A);
        Picture mask = MakePicture(maskFormat, 11, 6, 0, 99);
        Picture destMask = MakePicture(maskFormat, 6, 11, 0x5A);
        RotateRequest request = MakeRequest(src, dst, 90, {{}, {}, 70, 1});
        // The source mask carries its bit depth and the picture's 11x6 size; the destination mask
        // gives only stride and the turned 6x11 size.
        request.mask = {maskFormat.bitsPerPixel, 0, mask.stride, 11, 6, mask.planes[0].data()};
        request.destMask = {destMask.stride, 6, 11, destMask.planes[0].data()};
        RotateRun run = test::RunRequest(request);
        ASSERT_EQ(run.created, 1) << run.status;
        EXPECT_TRUE(test::SamePixels(destMask, Rotated(mask, 90, WholeImage(11, 6)))) << Name(maskFormat);
        EXPECT_TRUE(test::SamePixels(dst, Rotated(src, 90, WholeImage(11, 6))));
    }
}

// Creates, reads the status and always destroys before returning, so each refusal case releases
// whatever RotateCreate attached; the optional pointer exposes RotateCreate's own result.
int CreateStatus(RotateRequest& request, int* created = nullptr) {
    const int result = RotateCreate(&request);
    if (created) *created = result;
    const int status = RotateStatus(&request);
    RotateDestroy(&request);
    return status;
}

// An 8x5 mask against an 8x4 source is refused as a size mismatch.
TEST(RotateEngine, RefusesMasksOfAnotherSizeOrFormat) {
    Picture src = MakePicture(kGrey8, 8, 4);
    Picture dst = MakePicture(kGrey8, 4, 8);
    Picture mask = MakePicture(kGrey8, 8, 5);
    RotateRequest request = MakeRequest(src, dst, 90, WholeImage(8, 4));
    request.mask = {8, 0, mask.stride, 8, 5, mask.planes[0].data()};
    request.destMask = {mask.stride, 4, 8, mask.planes[0].data()};
    EXPECT_EQ(CreateStatus(request), kRotateMaskSizeMismatch);

    // The destination mask must have the turned size, 4x8 for a 90-degree turn.
    request = MakeRequest(src, dst, 90, WholeImage(8, 4));
    request.mask = {8, 0, mask.stride, 8, 4, mask.planes[0].data()};
    request.destMask = {mask.stride, 8, 4, mask.planes[0].data()};  // not turned
    EXPECT_EQ(CreateStatus(request), kRotateMaskSizeMismatch);

    // With the sizes now matching, a 4-bit mask is refused as unsupported.
    request = MakeRequest(src, dst, 90, WholeImage(8, 4));
    request.mask = {4, 0, mask.stride, 8, 4, mask.planes[0].data()};
    request.destMask = {mask.stride, 4, 8, mask.planes[0].data()};
    EXPECT_EQ(CreateStatus(request), kRotateUnsupportedMask);
}

// Each pair of bits per pixel and layout is written over an otherwise valid grey request; every
// one, including 0 bits, must give kRotateUnsupportedFormat and a RotateCreate result of 0.
TEST(RotateEngine, RefusesUnsupportedSourceFormats) {
    const std::pair<int16_t, int16_t> refused[] = {{14, 0}, {42, 1}, {4, 0}, {24, 7}, {48, 7}, {32, 2}, {0, 0}};
    for (auto [bits, layout] : refused) {
        Picture src = MakePicture(kGrey8, 4, 4);
        Picture dst = MakePicture(kGrey8, 4, 4);
        RotateRequest request = MakeRequest(src, dst, 90, WholeImage(4, 4));
        request.source.bitsPerPixel = bits;
        request.source.layout = layout;
        int created = -1;
        EXPECT_EQ(CreateStatus(request, &created), kRotateUnsupportedFormat) << bits << "/" << layout;
        EXPECT_EQ(created, 0);
    }
}

// Angles that reduce to 0 modulo 360 are refused with kRotateNothingToRotate, and RotateCreate
// returns 0.
TEST(RotateEngine, AngleZeroOrFullTurnHasNothingToRotate) {
    for (int16_t angle : {0, 360, -360, 720}) {
        Picture src = MakePicture(kGrey8, 4, 4);
        Picture dst = MakePicture(kGrey8, 4, 4, 0x5A);
        RotateRequest request = MakeRequest(src, dst, angle, WholeImage(4, 4));
        int created = -1;
        EXPECT_EQ(CreateStatus(request, &created), kRotateNothingToRotate) << angle;
        EXPECT_EQ(created, 0);
    }
}

// A zero budget with empty tiles, or tiles with no positive width or height, gives
// kRotateNoTileSize; the 1000-byte budget does not make degenerate rectangles usable. A budget
// below one 6-byte row or one 4-byte column gives kRotateTileTooSmall.
TEST(RotateEngine, RefusesRequestsWithoutAUsableTileSize) {
    Picture src = MakePicture(kGrey8, 6, 4);
    Picture dst = MakePicture(kGrey8, 4, 6);
    RotateRequest request = MakeRequest(src, dst, 90, {{}, {}, 0, 1});
    int created = -1;
    EXPECT_EQ(CreateStatus(request, &created), kRotateNoTileSize);
    EXPECT_EQ(created, 0);

    request = MakeRequest(src, dst, 90, {{2, 2, 2, 5}, {3, 0, 1, 0}, 1000, 1});
    EXPECT_EQ(CreateStatus(request), kRotateNoTileSize);

    request = MakeRequest(src, dst, 90, {{}, {}, 5, 1});  // less than one 6-byte row
    EXPECT_EQ(CreateStatus(request), kRotateTileTooSmall);

    request = MakeRequest(src, dst, 90, {{}, {}, 3, 0});  // less than one 4-byte column
    EXPECT_EQ(CreateStatus(request), kRotateTileTooSmall);
}

// Sizing from a budget needs a positive width and height, so zero or negative sizes give
// kRotateEmptyImage; with an explicit tile, a zero width shows up instead as a tile that is too
// small.
TEST(RotateEngine, EmptyImagesCannotBeSizedFromABudget) {
    Picture src = MakePicture(kGrey8, 6, 4);
    Picture dst = MakePicture(kGrey8, 4, 6);
    for (auto [w, h] : {std::pair{0, 4}, std::pair{6, 0}, std::pair{-3, 4}}) {
        RotateRequest request = MakeRequest(src, dst, 90, {{}, {}, 100, 1});
        request.source.width = w;
        request.source.height = h;
        EXPECT_EQ(CreateStatus(request), kRotateEmptyImage) << w << "x" << h;
    }
    RotateRequest request = MakeRequest(src, dst, 90, {{0, 0, 4, 4}, {}, 0, 1});
    request.source.width = 0;
    EXPECT_EQ(CreateStatus(request), kRotateTileTooSmall);
}

// Short destination rows (11 bytes where 4 RGB pixels need 12), a negative source stride, a null
// destination and a missing third source plane are each refused with kRotateBadBuffer, and the
// destination must still match its earlier copy.
TEST(RotateEngine, RefusesBuffersTooSmallForTheirRowsAndLeavesThemUntouched) {
    Picture src = MakePicture(kRgb24, 6, 4);
    Picture dst = MakePicture(kRgb24, 4, 6, 0x5A);
    const std::vector<uint8_t> before = dst.planes[0];

    RotateRequest request = MakeRequest(src, dst, 90, WholeImage(6, 4));
    request.destination.stride = 4 * 3 - 1;
    EXPECT_EQ(CreateStatus(request), kRotateBadBuffer);

    request = MakeRequest(src, dst, 90, WholeImage(6, 4));
    request.source.stride = -request.source.stride;
    EXPECT_EQ(CreateStatus(request), kRotateBadBuffer);

    request = MakeRequest(src, dst, 90, WholeImage(6, 4));
    request.destination.plane0 = nullptr;
    EXPECT_EQ(CreateStatus(request), kRotateBadBuffer);

    Picture planar = MakePicture({24, 0, 3, 8}, 6, 4);
    request = MakeRequest(planar, dst, 90, WholeImage(6, 4));
    request.source.plane2 = nullptr;
    EXPECT_EQ(CreateStatus(request), kRotateBadBuffer);

    EXPECT_EQ(dst.planes[0], before);
}

// Turning a picture onto itself, or into a region that still lies inside the source, is refused
// with kRotateBadBuffer and leaves the pixels as they were.
TEST(RotateEngine, RefusesToTurnAPictureIntoItsOwnMemory) {
    Picture square = MakePicture(kRgb24, 5, 5);
    const std::vector<uint8_t> before = square.planes[0];
    RotateRequest request = MakeRequest(square, square, 90, WholeImage(5, 5));
    EXPECT_EQ(CreateStatus(request), kRotateBadBuffer);

    Picture tall = MakePicture(kGrey8, 4, 12);
    request = MakeRequest(tall, tall, 180, WholeImage(4, 12));
    request.destination.plane0 += 6 * tall.stride;  // lower half: still inside the source
    request.destination.height = 6;
    EXPECT_EQ(CreateStatus(request), kRotateBadBuffer);
    EXPECT_EQ(square.planes[0], before);
}

// The first create fails on angle 0; a second create on the same request, with no RotateDestroy
// between, must succeed once the angle is 180.
TEST(RotateEngine, RecreatingAnAttachedRequestReplacesItsEngine) {
    Picture src = MakePicture(kGrey8, 4, 4);
    Picture dst = MakePicture(kGrey8, 4, 4);
    RotateRequest request = MakeRequest(src, dst, 0, WholeImage(4, 4));
    EXPECT_EQ(RotateCreate(&request), 0);
    request.angle = 180;
    request.sourceTile = {0, 0, 4, 4};
    EXPECT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(RotateStatus(&request), kRotateOk);
    RotateDestroy(&request);
}

}  // namespace
}  // namespace tqx
