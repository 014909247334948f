/*
 * Checks MedianFilterX5 against a slow reference, Expected, pixel by pixel and channel by channel.
 * The reference takes the median of five samples: the centre and its four diagonal neighbours.
 * Scrambled fills an exact-size buffer with a linear congruential sequence, so neighbouring
 * medians differ and a wrong sample shows. The shapes include blocks only three wide or high,
 * where border centres must be clamped, and a two-wide block that the filter must refuse without
 * writing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/median_filter.h"

namespace tqx::analysis {
namespace {

// Exactly w × h × channels bytes, so that any overrun shows under ASan.
struct Picture {
    int32_t w, h, channels;
    std::vector<uint8_t> pixels;
    uint8_t At(int32_t r, int32_t c, int ch) const { return pixels[(size_t(r) * w + c) * channels + ch]; }
    ImageBlock Block() const { return {8, int16_t(channels == 3), w, w, h, pixels.data()}; }
};

Picture Scrambled(int32_t w, int32_t h, int channels) {
    Picture p{w, h, channels, std::vector<uint8_t>(size_t(w) * h * channels)};
    uint32_t s = 12345;
    // Keeps the top 8 bits of each 32-bit state, so the bytes do not follow the weak low bits of
    // the sequence.
    for (auto& v : p.pixels) v = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
    return p;
}

// The border rule: the cross moves onto the diagonal neighbour inside the
// block. On blocks three wide or high that would reach outside; the cross
// then stays on the one centre that fits.
uint8_t Expected(const Picture& p, int32_t r, int32_t c, int ch) {
    const int32_t w = p.w, h = p.h;
    int32_t cr = r, cc = c;
    // The order of the branches settles the corners. On a 4 × 4 block, (0,0) moves to (1,1), (0,3)
    // to (1,2), (3,0) to (2,1) and (3,3) to (2,2).
    const bool top = r == 0, bottom = r == h - 1, left = c == 0, right = c == w - 1;
    if (!top && !bottom && !left && !right) {
    } else if ((top && c <= w - 3) || (left && r <= h - 3)) {
        cr = r + 1, cc = c + 1;
    } else if (top || (right && r <= h - 3)) {
        cr = r + 1, cc = c - 1;
    } else if ((left && r >= h - 2) || (bottom && c <= w - 3)) {
        cr = r - 1, cc = c + 1;
    } else {
        cr = r - 1, cc = c - 1;
    }
    // On a block three wide, w − 2 is 1, so every centre column becomes 1. For example, (0,1) on w
    // = 3 first moves to (1,0) and is then clamped to (1,1).
    cr = std::clamp(cr, 1, h - 2);
    cc = std::clamp(cc, 1, w - 2);
    uint8_t v[5] = {p.At(cr, cc, ch), p.At(cr - 1, cc - 1, ch), p.At(cr - 1, cc + 1, ch),
                    p.At(cr + 1, cc - 1, ch), p.At(cr + 1, cc + 1, ch)};
    // With five sorted samples, v[2] is the median.
    std::sort(v, v + 5);
    return v[2];
}

TEST(MedianFilterX5, EveryPixelTakesTheMedianOfItsCross) {
    // The 3 × 3, 3 × 9 and 9 × 3 shapes are the ones where the clamp in Expected comes into play.
    for (auto [w, h] : {std::pair{4, 4}, {5, 7}, {12, 9}, {3, 3}, {3, 9}, {9, 3}}) {
        const Picture p = Scrambled(w, h, 3);
        for (int ch = 0; ch < 3; ++ch) {
            std::vector<uint8_t> out(size_t(w) * h);
            // Each call writes one plane of w × h bytes for the given channel.
            ASSERT_EQ(MedianFilterX5(p.Block(), out.data(), ch), 1);
            for (int32_t r = 0; r < h; ++r)
                for (int32_t c = 0; c < w; ++c)
                    ASSERT_EQ(out[r * w + c], Expected(p, r, c, ch))
                        << w << "x" << h << " pixel (" << r << ", " << c << ") channel " << ch;
        }
    }
}

// A two-wide block must return 0 and leave all 16 bytes of the output at their preset 7.
TEST(MedianFilterX5, RefusesBlocksUnderThreeByThree) {
    const Picture thin = Scrambled(2, 8, 1);
    std::vector<uint8_t> out(16, 7);
    EXPECT_EQ(MedianFilterX5(thin.Block(), out.data(), 0), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), 7), 16);
}

}  // namespace
}  // namespace tqx::analysis
