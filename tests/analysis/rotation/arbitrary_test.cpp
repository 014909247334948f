/*
 * Checks rotation by an angle that is not a multiple of 90: MakeArbitraryMapping builds integer
 * sine, cosine and centres, and each destination pixel takes the source pixel the inverse mapping
 * picks, or keeps its bytes when that pixel falls outside the source. SourceOf30 restates the
 * mapping so results can be compared pixel by pixel, and tiled runs must match a single
 * destination tile.
 */
#include "rotation/arbitrary.h"

#include <gtest/gtest.h>

#include "test_pictures.h"

namespace tqx::analysis {
namespace {

using test::MakePicture;
using test::MakeRequest;
using test::Picture;
using test::PixelFormatCase;

constexpr uint8_t kUntouched = 0xEE;

// Centres are (size + 1) / 2 in integer division: 9 gives 5, 8 gives 4, 10 gives 5 and 11 gives 6.
// Sine and cosine are thousandths truncated toward zero, so -135 degrees gives -707 for both.
TEST(RotateArbitrary, SineAndCosineAreTruncatedThousandths) {
    const ArbitraryMapping m30 = MakeArbitraryMapping(30, 9, 8, 10, 11);
    EXPECT_EQ(m30.cosine, 866);
    EXPECT_EQ(m30.sine, 499);  // sin of the slightly short pi falls below one half
    EXPECT_EQ(m30.sourceCentreX, 5);
    EXPECT_EQ(m30.sourceCentreY, 4);
    EXPECT_EQ(m30.destCentreX, 5);
    EXPECT_EQ(m30.destCentreY, 6);
    const ArbitraryMapping m = MakeArbitraryMapping(-135, 1, 1, 1, 1);
    EXPECT_EQ(m.cosine, -707);
    EXPECT_EQ(m.sine, -707);
}

// Where destination (dx, dy) reads from, for a 30-degree turn, written out.
void SourceOf30(int64_t dx, int64_t dy, int64_t scx, int64_t scy, int64_t dcx, int64_t dcy, int64_t& sx,
                int64_t& sy) {
    // Offsets from the destination centre are turned back and added to the source centre, with
    // division truncating toward zero; with centres (10, 6) and (12, 11), destination (0, 0) reads
    // source (-5, 3), which lies outside.
    const int64_t x = dx - dcx;
    const int64_t y = dy - dcy;
    sx = scx + (x * 866 + y * 499) / 1000;
    sy = scy + (y * 866 - x * 499) / 1000;
}

struct ArbitraryRun {
    Picture src;
    Picture dst;
    test::RotateRun run;
};

ArbitraryRun TurnBy30(const PixelFormatCase& format, const test::Tiling& tiling) {
    // A 19x12 source goes into a 23x21 destination made with kUntouched, so pixels the turn never
    // writes can be recognised.
    ArbitraryRun r{MakePicture(format, 19, 12), MakePicture(format, 23, 21, kUntouched), {}};
    RotateRequest request = MakeRequest(r.src, r.dst, 30, tiling);
    r.run = test::RunRequest(request);
    return r;
}

TEST(RotateArbitrary, SamplesNearestSourcePixelAndLeavesOutsidePixelsUntouched) {
    for (const auto& format : test::AllPixelFormats()) {
        // One destination tile covers the whole 23x21 destination, whose centres by the mapping
        // rule are (10, 6) and (12, 11).
        ArbitraryRun r = TurnBy30(format, {{}, {0, 0, 23, 21}, 0, 1});
        ASSERT_EQ(r.run.created, 1) << format.bitsPerPixel << " status " << r.run.status;
        Picture untouched = MakePicture(format, 23, 21, kUntouched);
        int inside = 0, outside = 0;
        for (int32_t p = 0; p < format.planes; ++p)
            for (int32_t dy = 0; dy < 21; ++dy)
                for (int32_t dx = 0; dx < 23; ++dx) {
                    int64_t sx = 0, sy = 0;
                    SourceOf30(dx, dy, 10, 6, 12, 11, sx, sy);
                    const bool in = sx >= 0 && sy >= 0 && sx < 19 && sy < 12;
                    const auto expected = in ? r.src.PixelAt(p, sx, sy) : untouched.PixelAt(p, dx, dy);
                    ASSERT_EQ(r.dst.PixelAt(p, dx, dy), expected)
                        << format.bitsPerPixel << "/" << format.layout << " at " << dx << "," << dy;
                    ++(in ? inside : outside);
                }
        // Both counts must be positive so that both branches of the expected value are exercised.
        EXPECT_GT(inside, 0);
        EXPECT_GT(outside, 0);
    }
}

TEST(RotateArbitrary, TilesFollowTheDestinationAndGiveTheSameImageAsOneTile) {
    for (const auto& format : test::AllPixelFormats()) {
        for (int16_t follow : {0, 1}) {
            ArbitraryRun whole = TurnBy30(format, {{}, {0, 0, 23, 21}, 0, follow});
            // The budget is three destination rows of 23 pixels, so the 21 rows form 7 strips for
            // either follow value.
            ArbitraryRun tiled = TurnBy30(format, {{}, {}, 3 * ((23 * format.planes * format.bitsPerPlane + 7) / 8), follow});
            ASSERT_EQ(tiled.run.created, 1) << tiled.run.status;
            EXPECT_EQ(tiled.run.tileCount, 7);  // three destination rows a tile
            EXPECT_EQ(tiled.run.processed, 7);
            EXPECT_TRUE(test::SamePixels(whole.dst, tiled.dst)) << format.bitsPerPixel << "/" << format.layout;
        }
    }
}

// For each 5x4 destination tile, every in-range source pixel its destination pixels sample must
// lie inside that tile's source partner.
TEST(RotateArbitrary, SourceTileBoundsEverySampledPixel) {
    ArbitraryRun r = TurnBy30({8, 0, 1, 8}, {{}, {0, 0, 5, 4}, 0, 0});
    ASSERT_EQ(r.run.created, 1);
    ASSERT_EQ(r.run.processed, r.run.tileCount);
    for (size_t i = 0; i < r.run.destTiles.size(); ++i) {
        const RotateRect& d = r.run.destTiles[i];
        const RotateRect& s = r.run.sourceTiles[i];
        for (int32_t dy = d.top; dy < d.bottom; ++dy)
            for (int32_t dx = d.left; dx < d.right; ++dx) {
                int64_t sx = 0, sy = 0;
                SourceOf30(dx, dy, 10, 6, 12, 11, sx, sy);
                // Samples outside the source are skipped, since those destination pixels keep
                // their bytes.
                if (sx < 0 || sy < 0 || sx >= 19 || sy >= 12) continue;
                EXPECT_TRUE(sx >= s.left && sx < s.right && sy >= s.top && sy < s.bottom)
                    << "tile " << i << " pixel " << dx << "," << dy;
            }
    }
}

}  // namespace
}  // namespace tqx::analysis
