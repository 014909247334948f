/*
 * Covers the rotation engine's lifecycle, stepping through the tile walk by hand and gathering
 * refusals into one table. Each request comes from test::MakeRequest; RotateCreate validates it
 * and attaches an engine, RotateBegin starts the walk, RotateProcess handles one tile per call
 * until it returns 0, and RotateDestroy detaches the engine. Pixel results are compared with
 * test::ExpectedPosition or with a single whole-image tile.
 */
#include "analysis/rotation/engine.h"

#include <functional>

#include <gtest/gtest.h>

#include "test_pictures.h"

namespace tqx::analysis {
namespace {

using test::AllPixelFormats;
using test::MakePicture;
using test::MakeRequest;
using test::Picture;
using test::PixelFormatCase;
using test::Rotated;
using test::RotateRun;
using test::WholeImage;

const PixelFormatCase kRgb24{24, 1, 1, 24};
const PixelFormatCase kGrey8{8, 0, 1, 8};
const PixelFormatCase kBits{1, 0, 1, 1};

std::string Name(const PixelFormatCase& f) { return std::to_string(f.bitsPerPixel) + "/" + std::to_string(f.layout); }

// Field-wise equality lets a tile rectangle be checked in one expectation, including against a
// value-initialised empty rectangle.
bool operator==(const RotateRect& a, const RotateRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Source (x, y) lands at (height - 1 - y, x) in the 2-wide result, so the first destination row is
// source column 0 read upward.
TEST(RotateEngine, ThreeByTwoRgbByNinetyReadsTheFirstColumnFromTheBottom) {
    Picture src = MakePicture(kRgb24, 3, 2);
    Picture dst = Rotated(src, 90, WholeImage(3, 2));
    ASSERT_EQ(dst.width, 2);
    EXPECT_EQ(dst.PixelAt(0, 0, 0), src.PixelAt(0, 0, 1));
    EXPECT_EQ(dst.PixelAt(0, 1, 0), src.PixelAt(0, 0, 0));
    EXPECT_EQ(dst.PixelAt(0, 0, 2), src.PixelAt(0, 2, 1));
    EXPECT_EQ(dst.PixelAt(0, 1, 2), src.PixelAt(0, 2, 0));
}

// Compares every pixel of every plane of a 75x41 picture with test::ExpectedPosition; one flag per
// format and angle keeps a failure to a single line.
TEST(RotateEngine, RightAnglesMoveEveryPixelExactlyInEveryFormat) {
    for (const auto& format : AllPixelFormats()) {
        for (int16_t angle : {90, 180, 270}) {
            // Large enough for whole transposed squares and ragged edges.
            Picture src = MakePicture(format, 75, 41);
            Picture dst = Rotated(src, angle, WholeImage(75, 41));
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

// A 40x33 picture turned by 90 then 270, or by 180 twice, must come back pixel for pixel; the
// quarter turn is 33x40 and is turned back with that size.
TEST(RotateEngine, TurningBackRestoresEveryPixelInEveryFormat) {
    for (const auto& format : AllPixelFormats()) {
        Picture src = MakePicture(format, 40, 33);
        Picture quarter = Rotated(src, 90, WholeImage(40, 33));
        EXPECT_TRUE(test::SamePixels(Rotated(quarter, 270, WholeImage(33, 40)), src)) << Name(format);
        Picture half = Rotated(src, 180, WholeImage(40, 33));
        EXPECT_TRUE(test::SamePixels(Rotated(half, 180, WholeImage(40, 33)), src)) << Name(format);
    }
}

// Angles are reduced modulo 360, so each negative or oversized angle must match its equivalent in
// 0 to 359.
TEST(RotateEngine, NegativeAndLargeAnglesAreTakenModulo360) {
    Picture src = MakePicture(kRgb24, 7, 4);
    const std::pair<int16_t, int16_t> same[] = {{-90, 270}, {-270, 90}, {-180, 180}, {450, 90}, {-450, 270}};
    for (auto [angle, equivalent] : same)
        EXPECT_TRUE(test::SamePixels(Rotated(src, angle, WholeImage(7, 4)), Rotated(src, equivalent, WholeImage(7, 4))))
            << angle;
}

// 10x4 RGB with two-row tiles at 90 degrees: RotateCreate fills in the 4x10 destination, makes 2
// tiles, a budget of two 30-byte source rows and 60 tile bytes as 10 rows of 6, and sets the
// destination tile to the turned 2x10 size at the origin.
TEST(RotateEngine, SetsTheDestinationSizeAndTileFiguresInStoredBytes) {
    Picture src = MakePicture(kRgb24, 10, 4);
    Picture dst = MakePicture(kRgb24, 4, 10);
    RotateRequest request = MakeRequest(src, dst, 90, {{0, 0, 10, 2}, {}, 0, 1});
    request.destination.width = request.destination.height = 0;
    ASSERT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(request.destination.width, 4);
    EXPECT_EQ(request.destination.height, 10);
    EXPECT_EQ(request.tileCount, 2);
    EXPECT_EQ(request.tileBudget, 2 * 30);
    EXPECT_EQ(request.tileBytes[0], 10 * 6);
    EXPECT_TRUE(request.destTile == (RotateRect{0, 0, 2, 10}));
    RotateDestroy(&request);

    // The padded 24-bit layouts store four bytes a pixel; counting three
    // would let a strip outgrow its budget.
    Picture padded = MakePicture({24, 2, 1, 32}, 10, 8);
    Picture paddedDst = MakePicture({24, 2, 1, 32}, 8, 10);
    request = MakeRequest(padded, paddedDst, 90, {{}, {}, 100, 1});
    ASSERT_EQ(RotateCreate(&request), 1);
    // A padded row of 10 pixels stores 40 bytes, so a 100-byte budget fits 2 rows; the recorded
    // budget is only bounded from above.
    EXPECT_EQ(request.sourceTile.bottom, 2);
    EXPECT_LE(request.tileBudget, 100);
    RotateDestroy(&request);
}

// Before each RotateProcess the request shows the current source tile and its partner; each call
// returns 1 while tiles remain and 0 on the fourth and last.
TEST(RotateEngine, WalksTilesInRasterOrderWithTheirPartnersAndEndsWithEmptyRectangles) {
    Picture src = MakePicture(kGrey8, 5, 3);
    Picture dst = MakePicture(kGrey8, 3, 5);
    RotateRequest request = MakeRequest(src, dst, 90, {{0, 0, 3, 2}, {}, 0, 1});
    ASSERT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(RotateProcess(&request), -1);  // before RotateBegin
    ASSERT_NE(RotateBegin(&request), 0);
    const RotateRect sources[] = {{0, 0, 3, 2}, {3, 0, 5, 2}, {0, 2, 3, 3}, {3, 2, 5, 3}};
    // Source rows 0-1 land in destination columns 1-2 and row 2 in column 0; source columns 3-4
    // land in destination rows 3 and 4.
    const RotateRect dests[] = {{1, 0, 3, 3}, {1, 3, 3, 5}, {0, 0, 1, 3}, {0, 3, 1, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(request.sourceTile == sources[i]) << i;
        EXPECT_TRUE(request.destTile == dests[i]) << i;
        EXPECT_EQ(RotateProcess(&request), i < 3 ? 1 : 0);
    }
    // The last step leaves both rectangles value-initialised, and any later step fails with -1.
    EXPECT_TRUE(request.sourceTile == RotateRect{} && request.destTile == RotateRect{});
    EXPECT_EQ(RotateStatus(&request), kRotateNoFurtherTile);
    EXPECT_EQ(RotateProcess(&request), -1);
    EXPECT_EQ(RotateDestroy(&request), 1);
    EXPECT_EQ(request.engine, nullptr);
    // RotateStatus answers 1 once no engine is attached.
    EXPECT_EQ(RotateStatus(&request), 1);
}

// Budget-sized strips, following source rows or columns, must reproduce the whole-image rotation
// in every format and right angle, and must produce more than one tile so tiling is really tested.
TEST(RotateEngine, TilesByBudgetGiveTheSameImageAsOneTile) {
    for (const auto& format : AllPixelFormats()) {
        for (int16_t angle : {90, 180, 270}) {
            for (int16_t follow : {1, 0}) {
                Picture src = MakePicture(format, 75, 41);
                // About five rows (or columns) a strip.
                const int32_t budget = 5 * ((75 * format.planes * format.bitsPerPlane + 7) / 8) + 1;
                RotateRun run;
                Picture tiled = Rotated(src, angle, {{}, {}, budget, follow}, &run);
                ASSERT_EQ(run.created, 1) << Name(format) << " status " << run.status;
                EXPECT_GT(run.tileCount, 1);
                EXPECT_EQ(run.processed, run.tileCount);
                EXPECT_TRUE(test::SamePixels(tiled, Rotated(src, angle, WholeImage(75, 41))))
                    << Name(format) << " by " << angle << " follow " << follow;
            }
        }
    }
}

// 1-bit tiles widen to the full image along the followed direction and round the other side up to
// 8: 4x5 following rows becomes 21x8, 3x5 following columns becomes 8x30, and a 9-byte budget fits
// three 3-byte rows, still rounded up to 8.
TEST(RotateEngine, OneBitTilesAreWholeBytesHighOrWide) {
    Picture src = MakePicture(kBits, 21, 30);
    Picture dst = MakePicture(kBits, 30, 21);
    const struct {
        test::Tiling tiling;
        RotateRect expected;
    } cases[] = {{{{0, 0, 4, 5}, {}, 0, 1}, {0, 0, 21, 8}},
                 {{{0, 0, 3, 5}, {}, 0, 0}, {0, 0, 8, 30}},
                 {{{}, {}, 3 * 3, 1}, {0, 0, 21, 8}}};  // a budget of three 3-byte rows
    for (const auto& c : cases) {
        RotateRequest request = MakeRequest(src, dst, 90, c.tiling);
        ASSERT_EQ(RotateCreate(&request), 1);
        EXPECT_TRUE(request.sourceTile == c.expected) << request.sourceTile.right << "x" << request.sourceTile.bottom;
        RotateDestroy(&request);
    }
}

// The mask, 1-bit or 8-bit, turns in the same 70-byte strips as the RGB picture; the destination
// mask must equal the mask rotated alone and the picture its plain rotation.
TEST(RotateEngine, MaskTurnsWithThePicture) {
    for (const auto& maskFormat : {kBits, kGrey8}) {
        Picture src = MakePicture(kRgb24, 11, 6);
        Picture dst = MakePicture(kRgb24, 6, 11, 0x5A);
        Picture mask = MakePicture(maskFormat, 11, 6, 0, 99);
        Picture destMask = MakePicture(maskFormat, 6, 11, 0x5A);
        RotateRequest request = MakeRequest(src, dst, 90, {{}, {}, 70, 1});
        request.mask = {maskFormat.bitsPerPixel, 0, mask.stride, 11, 6, mask.planes[0].data()};
        request.destMask = {destMask.stride, 6, 11, destMask.planes[0].data()};
        ASSERT_EQ(test::RunRequest(request).created, 1);
        EXPECT_TRUE(test::SamePixels(destMask, Rotated(mask, 90, WholeImage(11, 6)))) << Name(maskFormat);
        EXPECT_TRUE(test::SamePixels(dst, Rotated(src, 90, WholeImage(11, 6))));
    }
}

// Each case changes one thing in a valid 8x4 RGB request; each must make RotateCreate return 0
// with the listed status, after which RotateBegin returns 0 and RotateProcess -1. No case may
// write the destination.
TEST(RotateEngine, RefusesUnusableRequestsWithTheirStatusAndLeavesBuffersUntouched) {
    Picture src = MakePicture(kRgb24, 8, 4);
    Picture dst = MakePicture(kRgb24, 4, 8, 0x5A);
    Picture mask = MakePicture(kGrey8, 8, 13);  // rows 5 on hold the turned mask
    Picture planar = MakePicture({24, 0, 3, 8}, 8, 4);
    const std::vector<uint8_t> before = dst.planes[0];
    // Places the source mask, h rows high, at the top of the shared buffer and the destMW x 8
    // destination mask from row 5, so for the heights used the two regions do not overlap.
    auto withMask = [&](RotateRequest& r, int16_t bits, int32_t h, int32_t destW) {
        r.mask = {bits, 0, mask.stride, 8, h, mask.planes[0].data()};
        r.destMask = {mask.stride, destW, 8, mask.planes[0].data() + 5 * mask.stride};
    };
    // For the budget cases an 8-pixel RGB row is 24 bytes and a 4-pixel column 12, so budgets of
    // 23 and 11 fall one byte short.
    const struct {
        const char* what;
        int status;
        std::function<void(RotateRequest&)> change;
    } cases[] = {
        {"mask of another size", kRotateMaskSizeMismatch, [&](RotateRequest& r) { withMask(r, 8, 5, 4); }},
        {"unturned mask buffer", kRotateMaskSizeMismatch, [&](RotateRequest& r) { withMask(r, 8, 4, 8); }},
        {"4-bit mask", kRotateUnsupportedMask, [&](RotateRequest& r) { withMask(r, 4, 4, 4); }},
        {"14 bits", kRotateUnsupportedFormat, [](RotateRequest& r) { r.source.bitsPerPixel = 14; }},
        {"42 bits", kRotateUnsupportedFormat, [](RotateRequest& r) { r.source.bitsPerPixel = 42; }},
        {"24 bits, layout 7", kRotateUnsupportedFormat, [](RotateRequest& r) { r.source.layout = 7; }},
        {"angle 0", kRotateNothingToRotate, [](RotateRequest& r) { r.angle = 0; }},
        {"angle 360", kRotateNothingToRotate, [](RotateRequest& r) { r.angle = 360; }},
        {"zero budget", kRotateNoTileSize, [](RotateRequest& r) { r.sourceTile = {}; }},
        {"empty tiles", kRotateNoTileSize, [](RotateRequest& r) { r.sourceTile = {2, 2, 2, 5}; r.destTile = {3, 0, 1, 0}; }},
        {"budget below a row", kRotateTileTooSmall, [](RotateRequest& r) { r.sourceTile = {}; r.tileBudget = 23; }},
        {"budget below a column", kRotateTileTooSmall,
         [](RotateRequest& r) { r.sourceTile = {}; r.tileBudget = 11; r.followSource = 0; }},
        {"no width, budget", kRotateEmptyImage, [](RotateRequest& r) { r.sourceTile = {}; r.tileBudget = 99; r.source.width = 0; }},
        {"no height, budget", kRotateEmptyImage, [](RotateRequest& r) { r.sourceTile = {}; r.tileBudget = 99; r.source.height = -2; }},
        {"no width, tile", kRotateTileTooSmall, [](RotateRequest& r) { r.source.width = 0; }},
        {"short destination rows", kRotateBadBuffer, [](RotateRequest& r) { r.destination.stride = 11; }},
        {"negative source stride", kRotateBadBuffer, [](RotateRequest& r) { r.source.stride = -r.source.stride; }},
        {"no destination", kRotateBadBuffer, [](RotateRequest& r) { r.destination.plane0 = nullptr; }},
        {"missing third plane", kRotateBadBuffer, [&](RotateRequest& r) { r.source = planar.Desc(); r.source.plane2 = nullptr; }},
        {"into its own memory", kRotateBadBuffer, [&](RotateRequest& r) { r.destination.plane0 = src.planes[0].data() + 4; }},
    };
    for (const auto& c : cases) {
        // A fresh request per case keeps one change from leaking into the next.
        RotateRequest request = MakeRequest(src, dst, 90, WholeImage(8, 4));
        c.change(request);
        EXPECT_EQ(RotateCreate(&request), 0) << c.what;
        EXPECT_EQ(RotateStatus(&request), c.status) << c.what;
        EXPECT_EQ(RotateBegin(&request), 0) << c.what;
        EXPECT_EQ(RotateProcess(&request), -1) << c.what;
        RotateDestroy(&request);
    }
    // One comparison after the loop covers every refusal, since all cases share dst.
    EXPECT_EQ(dst.planes[0], before);
}

// The first create fails on angle 0; a second create on the same request, with no RotateDestroy
// between, must succeed once the angle is 180.
TEST(RotateEngine, RecreatingAnAttachedRequestReplacesItsEngine) {
    Picture src = MakePicture(kGrey8, 4, 4);
    Picture dst = MakePicture(kGrey8, 4, 4);
    RotateRequest request = MakeRequest(src, dst, 0, WholeImage(4, 4));
    EXPECT_EQ(RotateCreate(&request), 0);
    request.angle = 180;
    EXPECT_EQ(RotateCreate(&request), 1);
    EXPECT_EQ(RotateStatus(&request), kRotateOk);
    RotateDestroy(&request);
}

}  // namespace
}  // namespace tqx::analysis
