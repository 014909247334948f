/*
 * Tests AdjustSaturation, which moves each channel away from the other two, or towards them for
 * negative amounts, by amount / 300 of each difference, then clamps the result to the channel
 * range. Reference computes that expected result, AdjustOne runs one pixel in place, and PixelOf
 * reads the three channels of a pixel back. The tests cover worked pixels and extreme amounts,
 * strong desaturation, rectangles and in-place calls for each supported pair, refused formats or
 * rectangles, masking of oversized samples, and concurrent calls that use different amounts.
 */
#include "imaging.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace imaging {
namespace {

using testing::BitsPerChannel;
using testing::Format;
using testing::TestImage;

struct Rgb {
    int32_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The adjustment as documented: six look-ups of trunc(amount / 300 × d).
Rgb Reference(Rgb p, int amount, int bits) {
    // The division truncates toward zero. For example, -10 × 100 / 300 = -3.33 gives -3.
    auto t = [amount](int32_t d) { return static_cast<int32_t>(int64_t{amount} * d / 300); };
    auto clamp = [bits](int32_t v) { return std::clamp(v, 0, (1 << bits) - 1); };
    // Worked example for {200, 100, 100} with amount -10: red adds t(100) twice, 200 − 3 − 3 =
    // 194, and green adds t(−100) = 3 and t(0) = 0, giving 103.
    return {clamp(p.r + t(p.r - p.g) + t(p.r - p.b)), clamp(p.g + t(p.g - p.r) + t(p.g - p.b)),
            clamp(p.b + t(p.b - p.r) + t(p.b - p.g))};
}

Rgb PixelOf(TestImage& image, int32_t x, int32_t y) {
    return {int32_t(image.Get(x, y, 0)), int32_t(image.Get(x, y, 1)), int32_t(image.Get(x, y, 2))};
}

Rgb AdjustOne(Format f, Rgb p, int16_t amount) {
    TestImage image(f, 1, 1);
    image.Set(0, 0, 0, uint32_t(p.r));
    image.Set(0, 0, 1, uint32_t(p.g));
    image.Set(0, 0, 2, uint32_t(p.b));
    ImageDesc d = image.Desc();
    EXPECT_EQ(AdjustSaturation(&d, &d, nullptr, nullptr, amount), 1);
    return PixelOf(image, 0, 0);
}

struct Combination {
    Format src, dst;
    std::string Name() const { return std::to_string(src.bits) + "/" + std::to_string(src.layout) + " -> " +
                                      std::to_string(dst.layout); }
};

const Combination kSupported[] = {
    {{24, 0}, {24, 0}}, {{24, 0}, {24, 1}}, {{24, 0}, {24, 2}}, {{24, 1}, {24, 1}}, {{24, 1}, {24, 2}},
    {{24, 2}, {24, 2}}, {{30, 1}, {30, 1}}, {{36, 1}, {36, 1}}, {{42, 1}, {42, 1}}, {{48, 1}, {48, 1}},
};

TEST(AdjustSaturation, DocumentedPixelsAndLimits) {
    EXPECT_EQ(AdjustOne({24, 1}, {200, 100, 100}, -10), (Rgb{194, 103, 103}));
    EXPECT_EQ(AdjustOne({24, 1}, {200, 100, 100}, 0), (Rgb{200, 100, 100}));
    // Red is 250 + 240 + 122 = 612, clamped to 255. Green is 10 − 240 − 118, clamped to 0. Blue is
    // 128 − 122 + 118 = 124.
    EXPECT_EQ(AdjustOne({24, 1}, {250, 10, 128}, 300), (Rgb{255, 0, 124}));
    EXPECT_EQ(AdjustOne({36, 1}, {4095, 0, 2000}, 150), (Rgb{4095, 0, 1953}));
    // Red becomes hugely negative and green and blue hugely positive, yet the clamp must still
    // land each one on a limit.
    EXPECT_EQ(AdjustOne({48, 1}, {65535, 0, 0}, -32768), (Rgb{0, 65535, 65535}));  // far beyond 16 bits
    for (int16_t amount : {int16_t{-32768}, int16_t{-10}, int16_t{300}, int16_t{32767}}) {
        // A grey pixel has every difference at zero, so no amount can change it.
        EXPECT_EQ(AdjustOne({24, 1}, {77, 77, 77}, amount), (Rgb{77, 77, 77})) << amount;
        EXPECT_EQ(AdjustOne({48, 1}, {65535, 65535, 65535}, amount), (Rgb{65535, 65535, 65535})) << amount;
    }
}

// Desaturations of up to a half skip the clamp; pixels with channels at both
// ends of the range show whether the result ever leaves it, on either side of
// that bound.
TEST(AdjustSaturation, StrongDesaturationStaysInRangeOnBothSidesOfAHalf) {
    for (Format f : {Format{24, 1}, Format{48, 1}}) {
        const int bits = BitsPerChannel(f);
        const int32_t top = (1 << bits) - 1;
        // The levels sit at both ends of the range, next to both ends, and at a third and a half
        // of the top.
        const int32_t levels[] = {0, 1, top / 3, top / 2, top - 1, top};
        // Thirty-six columns by six rows give every one of the 6 × 6 × 6 combinations of levels.
        TestImage image(f, 6 * 6, 6);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 36; ++x) {
                image.Set(x, y, 0, uint32_t(levels[x / 6]));
                image.Set(x, y, 1, uint32_t(levels[x % 6]));
                image.Set(x, y, 2, uint32_t(levels[y]));
            }
        // The amounts lie just inside, exactly at and just outside a desaturation of a half, plus
        // one near the full -300.
        for (int16_t amount : {int16_t{-149}, int16_t{-150}, int16_t{-151}, int16_t{-299}}) {
            TestImage adjusted = image;
            ImageDesc d = adjusted.Desc();
            ASSERT_EQ(AdjustSaturation(&d, &d, nullptr, nullptr, amount), 1);
            for (int32_t y = 0; y < 6; ++y)
                for (int32_t x = 0; x < 36; ++x)
                    ASSERT_EQ(PixelOf(adjusted, x, y), Reference(PixelOf(image, x, y), amount, bits))
                        << bits << "-bit, amount " << amount << " at " << x << "," << y;
        }
    }
}

TEST(AdjustSaturation, EveryCombinationInPlaceAndInRectangles) {
    for (const Combination& c : kSupported) {
        const int bits = BitsPerChannel(c.src);
        // The destination is larger than the source and is filled with 0x77, so writes outside the
        // target rectangle show.
        TestImage src(c.src, 6, 5), dst(c.dst, 8, 6, 0x77);
        src.FillRandom(21);
        const Rect from{1, 1, 4, 3}, to{4, 3, 7, 5};
        ImageDesc s = src.Desc(), d = dst.Desc();
        ASSERT_EQ(AdjustSaturation(&s, &d, &from, &to, 45), 1) << c.Name();
        TestImage fresh(c.dst, 8, 6, 0x77);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                const bool inside = x >= 4 && x < 7 && y >= 3 && y < 5;
                // A destination pixel (x, y) inside the target comes from source pixel (x − 3, y −
                // 2), the offset between the two rectangles' corners.
                const Rgb expected = inside ? Reference(PixelOf(src, x - 3, y - 2), 45, bits) : PixelOf(fresh, x, y);
                ASSERT_EQ(PixelOf(dst, x, y), expected) << c.Name() << " at " << x << "," << y;
                if (inside && c.dst.layout == kLayoutPadded) {
                    ASSERT_EQ(dst.Pad(x, y), 0);
                }
            }
        EXPECT_TRUE(dst.GuardsIntact()) << c.Name();
        if (c.src.layout != c.dst.layout) continue;
        // The same seed refills the copy with the same pixels as src, so src can serve as the
        // reference after the copy is changed in place.
        TestImage copy(c.src, 6, 5);
        copy.FillRandom(21);
        ImageDesc same = copy.Desc();
        // An amount of -300 subtracts every difference in full.
        ASSERT_EQ(AdjustSaturation(&same, &same, nullptr, nullptr, -300), 1);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 6; ++x) ASSERT_EQ(PixelOf(copy, x, y), Reference(PixelOf(src, x, y), -300, bits));
    }
}

TEST(AdjustSaturation, UnsupportedCombinationsWriteNothing) {
    const Combination refused[] = {
        {{1, 0}, {1, 0}},   {{8, 0}, {8, 0}},   {{24, 8}, {24, 8}}, {{24, 1}, {24, 0}}, {{24, 2}, {24, 1}},
        {{48, 7}, {48, 7}}, {{48, 1}, {36, 1}}, {{48, 1}, {24, 1}}, {{32, 7}, {32, 7}}, {{24, 1}, {48, 1}},
    };
    for (const Combination& c : refused) {
        TestImage src(c.src, 4, 2), dst(c.dst, 4, 2, 0x77);
        src.FillRandom(2);
        ImageDesc s = src.Desc(), d = dst.Desc();
        EXPECT_EQ(AdjustSaturation(&s, &d, nullptr, nullptr, -10), 0) << c.Name();
        EXPECT_EQ(dst.Bytes(), TestImage(c.dst, 4, 2, 0x77).Bytes()) << c.Name();
    }
    TestImage image({24, 1}, 4, 2);
    ImageDesc d = image.Desc();
    // A right edge of 5 lies past the width of 4.
    const Rect outside{0, 0, 5, 2};
    EXPECT_EQ(AdjustSaturation(&d, &d, &outside, nullptr, -10), 0);
}

TEST(AdjustSaturation, OutOfRangeSamplesStayInsideTheTable) {
    TestImage image({36, 1}, 1, 1);
    // With 12 bits per channel, the bits above them must be ignored: 0xF000 | 3000 reads as 3000,
    // and 0xFFFF reads as 4095.
    image.Set(0, 0, 0, 0xF000u | 3000u);
    image.Set(0, 0, 2, 0xFFFFu);
    ImageDesc d = image.Desc();
    ASSERT_EQ(AdjustSaturation(&d, &d, nullptr, nullptr, -10), 1);
    EXPECT_EQ(PixelOf(image, 0, 0), Reference({3000, 0, 4095}, -10, 12));
}

TEST(AdjustSaturation, CallsOnSeveralThreadsKeepTheirOwnAmounts) {
    const int16_t amounts[] = {-10, 120, -200, 33};
    std::vector<TestImage> images;
    // All five images start from the same seed, and the fifth is never adjusted, so it keeps the
    // original pixels for the reference.
    for (int i = 0; i < 5; ++i) images.emplace_back(Format{48, 1}, 64, 64).FillRandom(99);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round) {
                ImageDesc d = images[i].Desc();
                // Four rounds with amount 0 leave the pixels unchanged. The final round applies
                // this thread's amount while other threads use theirs, and the result must match
                // Reference for this thread's amount alone.
                AdjustSaturation(&d, &d, nullptr, nullptr, round == 4 ? amounts[i] : 0);
            }
        });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < 4; ++i)
        for (int32_t y = 0; y < 64; y += 7)
            for (int32_t x = 0; x < 64; x += 5)
                ASSERT_EQ(PixelOf(images[i], x, y), Reference(PixelOf(images[4], x, y), amounts[i], 16));
}

}  // namespace
}  // namespace imaging
