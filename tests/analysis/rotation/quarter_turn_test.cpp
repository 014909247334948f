#include "analysis/rotation/engine.h"

#include <string>

#include <gtest/gtest.h>

#include "test_pictures.h"

namespace tqx::analysis {
namespace {

using test::MakePicture;
using test::Picture;
using test::PixelFormatCase;
using test::Tiling;

// Every pixel where the mapping sends it, written out pixel by pixel.
bool MovedExactly(const Picture& src, const Picture& dst, int16_t angle) {
    for (int32_t p = 0; p < src.format.planes; ++p)
        for (int32_t y = 0; y < src.height; ++y)
            for (int32_t x = 0; x < src.width; ++x) {
                int64_t dx = 0, dy = 0;
                test::ExpectedPosition(angle, src.width, src.height, x, y, dx, dy);
                if (dst.PixelAt(p, dx, dy) != src.PixelAt(p, x, y)) return false;
            }
    return true;
}

// The bytes after each row's pixels still hold the fill: nothing was written
// past the end of a row.
bool PaddingIntact(const Picture& dst) {
    const int32_t rowBytes = dst.width * dst.format.bitsPerPlane / 8;
    for (int32_t y = 0; y < dst.height; ++y)
        for (int32_t i = rowBytes; i < dst.stride; ++i)
            if (dst.planes[0][static_cast<size_t>(y) * dst.stride + i] != 0x5A) return false;
    return true;
}

// Wider than several strips of columns and taller than several runs of rows,
// with widths that leave every remainder of a column group at the row's end,
// whole and in tiles that cut strips, runs and groups anywhere.
TEST(QuarterTurn, MovesEveryPixelAcrossStripsRunsAndTileEdges) {
    const PixelFormatCase formats[] = {{8, 0, 1, 8}, {16, 0, 1, 16}, {24, 1, 1, 24}, {32, 1, 1, 32}, {48, 1, 1, 48}};
    for (const PixelFormatCase& format : formats)
        for (int32_t width : {301, 302, 303, 304})
            for (int16_t angle : {90, 270}) {
                const int32_t height = 71;
                Picture src = MakePicture(format, width, height, 0, static_cast<uint32_t>(width));
                const Tiling tilings[] = {test::WholeImage(width, height),
                                          {{0, 0, 37, 23}, {}, 0, 1},
                                          {{}, {0, 0, 29, 131}, 0, 0},
                                          {{}, {}, 7 * width * format.bitsPerPlane / 8, 1}};
                for (const Tiling& tiling : tilings) {
                    test::RotateRun run;
                    Picture dst = test::Rotated(src, angle, tiling, &run);
                    ASSERT_EQ(run.created, 1) << run.status;
                    EXPECT_TRUE(PaddingIntact(dst)) << format.bitsPerPixel << "-bit " << width << " by " << angle;
                    EXPECT_TRUE(MovedExactly(src, dst, angle))
                        << format.bitsPerPixel << "-bit " << width << " wide by " << angle << ", tile "
                        << tiling.sourceTile.right << "x" << tiling.sourceTile.bottom << " / "
                        << tiling.destTile.right << "x" << tiling.destTile.bottom << ", budget " << tiling.budget;
                }
            }
}

}  // namespace
}  // namespace tqx::analysis
