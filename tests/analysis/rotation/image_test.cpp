/*
 * Checks RotateInterleaved, which turns a packed buffer of interleaved samples given width,
 * height, channel count, sample bits and angle into a second buffer, returning 1 on success and 0
 * when it refuses.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "analysis/rotation/engine.h"

namespace tqx::analysis {
namespace {

// Consecutive values from 1000 make every sample distinct, so any misplaced sample shows in the
// comparison.
std::vector<uint16_t> Ramp(size_t count) {
    std::vector<uint16_t> words(count);
    std::iota(words.begin(), words.end(), uint16_t{1000});
    return words;
}

// Views the 16-bit samples as the bytes RotateInterleaved takes.
const uint8_t* Bytes(const std::vector<uint16_t>& w) { return reinterpret_cast<const uint8_t*>(w.data()); }
uint8_t* Bytes(std::vector<uint16_t>& w) { return reinterpret_cast<uint8_t*>(w.data()); }

TEST(RotateInterleaved, QuarterTurnOfA16BitScanSwapsWidthAndHeight) {
    const int32_t w = 4, h = 7;
    const std::vector<uint16_t> src = Ramp(size_t{w} * h * 3);
    std::vector<uint16_t> dst(src.size());
    ASSERT_EQ(RotateInterleaved(Bytes(src), w, h, 3, 16, 90, Bytes(dst)), 1);
    // After a 90-degree turn the result is h wide, and source (x, y) lands at column h - 1 - y of
    // row x, each of its 3 channels kept in order.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)  // destination is h wide
                ASSERT_EQ(dst[(size_t{uint32_t(x)} * h + (h - 1 - y)) * 3 + c], src[(size_t{uint32_t(y)} * w + x) * 3 + c]);

    std::vector<uint16_t> back(src.size());
    // Turning the h x w result by 270 must restore the original exactly.
    ASSERT_EQ(RotateInterleaved(Bytes(dst), h, w, 3, 16, 270, Bytes(back)), 1);
    EXPECT_EQ(back, src);
}

// 45 and 0 degrees, 4 channels, 12-bit samples, a zero width and null buffers all return 0, and
// the zero-filled destination must stay zero throughout.
TEST(RotateInterleaved, RefusesWhatItCannotTurnWithoutWriting) {
    std::vector<uint8_t> src(2 * 3 * 3, 1);
    std::vector<uint8_t> dst(src.size(), 0);
    EXPECT_EQ(RotateInterleaved(src.data(), 2, 3, 3, 8, 45, dst.data()), 0);
    EXPECT_EQ(RotateInterleaved(src.data(), 2, 3, 3, 8, 0, dst.data()), 0);
    EXPECT_EQ(RotateInterleaved(src.data(), 2, 3, 4, 8, 90, dst.data()), 0);
    EXPECT_EQ(RotateInterleaved(src.data(), 2, 3, 3, 12, 90, dst.data()), 0);
    EXPECT_EQ(RotateInterleaved(src.data(), 0, 3, 3, 8, 90, dst.data()), 0);
    EXPECT_EQ(RotateInterleaved(nullptr, 2, 3, 3, 8, 90, dst.data()), 0);
    EXPECT_EQ(RotateInterleaved(src.data(), 2, 3, 3, 8, 90, nullptr), 0);
    EXPECT_EQ(dst, std::vector<uint8_t>(src.size(), 0));
}

}  // namespace
}  // namespace tqx::analysis
