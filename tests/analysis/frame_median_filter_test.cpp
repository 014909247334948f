/*
 * Tests MedianFilterX5 against a reference built here. Each output pixel must equal the median of
 * five samples: a centre and its four diagonal neighbours. On the border that centre moves inward,
 * as ExpectedCentre restates. The filter writes one channel into a w × h buffer, and it refuses
 * blocks under three pixels across without writing anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/frame_median_filter.h"

namespace tqx::analysis {
namespace {

struct Picture {
    int32_t w, h, channels;
    std::vector<uint8_t> pixels;  // exactly w × h × channels: overruns show under ASan
    uint8_t At(int32_t r, int32_t c, int ch) const {
        return pixels[(static_cast<size_t>(r) * w + c) * channels + ch];
    }
    ImageBlock Block() const {
        ImageBlock b;
        b.isColour = channels == 3;
        b.stride = w;
        b.width = w;
        b.height = h;
        b.pixels = pixels.data();
        return b;
    }
};

// Every sample comes from a fixed-seed linear congruential sequence, taking its top byte, so the
// pixels look random yet repeat from run to run.
Picture Scrambled(int32_t w, int32_t h, int channels) {
    Picture p{w, h, channels, std::vector<uint8_t>(static_cast<size_t>(w) * h * channels)};
    uint32_t s = 12345;
    for (auto& v : p.pixels) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<uint8_t>(s >> 24);
    }
    return p;
}

// The cross of (r, c) as the filter's border rule places it: on the pixel
// itself inside, on the diagonal neighbour inside the block on the border.
void ExpectedCentre(int32_t r, int32_t c, int32_t w, int32_t h, int32_t& cr, int32_t& cc) {
    // For example, in a 5 × 7 picture, (0, 4) is on the top but past column w − 3, so its centre
    // is (1, 3). (6, 0) takes the third branch to (5, 1), and the corner (6, 4) falls to the last
    // branch, giving (5, 3).
    cr = r, cc = c;
    const bool top = r == 0, bottom = r == h - 1, left = c == 0, right = c == w - 1;
    if (!top && !bottom && !left && !right) return;
    if ((top && c <= w - 3) || (left && r <= h - 3)) cr = r + 1, cc = c + 1;
    else if (top || (right && r >= 1 && r <= h - 3)) cr = r + 1, cc = c - 1;
    else if ((left && r >= h - 2) || (bottom && c >= 1 && c <= w - 3)) cr = r - 1, cc = c + 1;
    else cr = r - 1, cc = c - 1;
}

uint8_t ReferenceMedian(const Picture& p, int32_t cr, int32_t cc, int ch) {
    uint8_t v[5] = {p.At(cr, cc, ch), p.At(cr - 1, cc - 1, ch), p.At(cr - 1, cc + 1, ch),
                    p.At(cr + 1, cc - 1, ch), p.At(cr + 1, cc + 1, ch)};
    // The five values are sorted and the third is the median; the centre must lie at least one
    // pixel inside the picture for all five reads to stay in bounds.
    std::sort(v, v + 5);
    return v[2];
}

TEST(MedianFilterX5, EveryPixelTakesTheMedianOfItsCross) {
    for (auto [w, h] : {std::pair{4, 4}, {5, 7}, {9, 6}, {12, 12}}) {
        const Picture p = Scrambled(w, h, 3);
        for (int ch = 0; ch < 3; ++ch) {
            std::vector<uint8_t> out(static_cast<size_t>(w) * h);
            ASSERT_EQ(MedianFilterX5(p.Block(), out.data(), ch), 1);
            for (int32_t r = 0; r < h; ++r) {
                for (int32_t c = 0; c < w; ++c) {
                    int32_t cr, cc;
                    ExpectedCentre(r, c, w, h, cr, cc);
                    ASSERT_EQ(out[r * w + c], ReferenceMedian(p, cr, cc, ch))
                        << w << "x" << h << " pixel (" << r << ", " << c << ") channel " << ch;
                }
            }
        }
    }
}

TEST(MedianFilterX5, BlocksThreePixelsAcrossKeepTheCrossInside) {
    // The border rule would reach one pixel outside a block only three wide
    // or high; the cross then stays on the one centre that fits.
    for (auto [w, h] : {std::pair{3, 3}, {3, 9}, {9, 3}}) {
        const Picture p = Scrambled(w, h, 1);
        std::vector<uint8_t> out(static_cast<size_t>(w) * h);
        ASSERT_EQ(MedianFilterX5(p.Block(), out.data(), 0), 1);
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c) {
                int32_t cr, cc;
                ExpectedCentre(r, c, w, h, cr, cc);
                // In a 3 × 3 block, (0, 1) is on the top past column w − 3, so the rule gives (1,
                // 0); clamping returns it to (1, 1), the only centre that fits.
                cr = std::clamp(cr, 1, h - 2);
                cc = std::clamp(cc, 1, w - 2);
                ASSERT_EQ(out[r * w + c], ReferenceMedian(p, cr, cc, 0)) << r << "," << c;
            }
        }
    }
}

TEST(MedianFilterX5, RemovesIsolatedDustAndRefusesTinyBlocks) {
    Picture p{6, 6, 1, std::vector<uint8_t>(36, 100)};
    p.pixels[2 * 6 + 3] = 255;
    // The output starts at 7 so that an unwritten pixel would show. Any five samples hold the
    // single 255 at most once, so every pixel comes out 100.
    std::vector<uint8_t> out(36, 7);
    ASSERT_EQ(MedianFilterX5(p.Block(), out.data(), 0), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), 100), 36);

    Picture thin{2, 8, 1, std::vector<uint8_t>(16, 1)};
    std::vector<uint8_t> untouched(16, 7);
    EXPECT_EQ(MedianFilterX5(thin.Block(), untouched.data(), 0), 0);
    EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 7), 16);
}

TEST(MedianFilterX5, ReadsTheChannelOfABlockInsideAWiderImage) {
    // A 4 × 4 block at column 2 of a 9-pixel-wide colour image.
    const Picture image = Scrambled(9, 5, 3);
    ImageBlock block = image.Block();
    block.width = 4;
    block.height = 4;
    // Offset (9 + 2) × 3 is row 1, column 2 of the colour image, while the stride stays 9 pixels.
    // Block pixel (1, 1) is therefore image pixel (2, 3), an inner pixel whose centre is itself.
    block.pixels = image.pixels.data() + (9 + 2) * 3;
    std::vector<uint8_t> out(16);
    ASSERT_EQ(MedianFilterX5(block, out.data(), 2), 1);
    EXPECT_EQ(out[1 * 4 + 1], ReferenceMedian(image, 2, 3, 2));
}

}  // namespace
}  // namespace tqx::analysis
