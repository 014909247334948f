/*
 * Checks RenderPresent, which builds a TargetImage's 8-bit present plane from its raw samples.
 * Each sample goes through the image's gamma table, then the kPresentCurve tone curve, then
 * AdjustSaturation with kPresentSaturation, and wide samples keep only their top eight bits. Flat
 * makes uniform test images. The expected values come from the same imaging calls,
 * BuildToneTables, ApplyToneTables and AdjustSaturation. A render that fails leaves the present
 * plane as it was.
 */
#include "engine/planes/present_render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace tqx::engine {
namespace {

// A raw plane of one repeated pixel, with a gamma table that changes nothing.
TargetImage Flat(int bits, uint16_t r, uint16_t g, uint16_t b, uint16_t width = 4, uint16_t height = 3) {
    TargetImage image;
    image.width = width;
    image.height = height;
    image.bitsPerChannel = bits;
    // SampleCount counts single samples, three per pixel, so the loop steps by 3.
    for (size_t i = 0; i < image.SampleCount(); i += 3) {
        const uint16_t pixel[3] = {r, g, b};
        for (size_t c = 0; c < 3; ++c) {
            if (image.RawIsWide()) image.raw16.push_back(pixel[c]);
            else image.raw8.push_back(static_cast<uint8_t>(pixel[c]));
        }
    }
    // The gamma vector holds three tables of GammaEntries each, one after another;
    // UsesTheGammaTable indexes channel c as c × 256 + level.
    for (int c = 0; c < 3; ++c)
        for (size_t i = 0; i < image.GammaEntries(); ++i) image.gamma.push_back(static_cast<uint16_t>(i));
    return image;
}

std::vector<uint8_t> CurveTable() {
    std::vector<uint8_t> table(256);
    // A single 8-bit table of 256 entries; mask 0x1 builds only the first table.
    imaging::ToneTableSet set{256, 1, {table.data(), nullptr, nullptr, nullptr}};
    EXPECT_EQ(imaging::BuildToneTables(1, 0x1, kPresentCurve.data(), nullptr, nullptr, nullptr, &set), 1);
    return table;
}

TEST(RenderPresent, GreyFollowsTheCurveAndStaysGrey) {
    for (int bits : {8, 10, 12, 14, 16}) {
        const uint16_t top = static_cast<uint16_t>((1 << bits) - 1);
        // The middle level is top / 2 + 1, which is 128 at 8 bits and 32768 at 16 bits.
        for (uint16_t level : {uint16_t{0}, static_cast<uint16_t>(top / 2 + 1), top}) {
            TargetImage image = Flat(bits, level, level, level);
            ASSERT_TRUE(RenderPresent(image)) << bits;
            ASSERT_EQ(image.present.size(), image.SampleCount());
            const uint8_t p = image.present[0];
            EXPECT_EQ(image.present[1], p);
            EXPECT_EQ(image.present[2], p);
            // The curve holds the middle, starts at 0 and ends within a step or two
            // of the top (a curve table never reaches full scale).
            const int expected = level == 0 ? 0 : level == top ? 255 : 128;
            EXPECT_NEAR(p, expected, 2) << bits << " bits, level " << level;
        }
    }
}

TEST(RenderPresent, ToneCurveComesBeforeTheDesaturation) {
    TargetImage image = Flat(8, 200, 100, 100);
    ASSERT_TRUE(RenderPresent(image));
    const std::vector<uint8_t> t = CurveTable();
    const int red = t[200], other = t[100];
    // Red differs from both green and blue, so it takes the pull twice. Green and blue equal each
    // other and differ only from red, so each takes minus one pull.
    const int pull = (red - other) * -10 / 300;  // truncated towards zero
    EXPECT_EQ(image.present[0], red + 2 * pull);
    EXPECT_EQ(image.present[1], other - pull);
    EXPECT_EQ(image.present[2], other - pull);
}

TEST(RenderPresent, WideSamplesAreReducedToTheirTopEightBits) {
    // 51200, 25600 and 12800 are 200, 100 and 50 times 256, so their top bytes equal the 8-bit
    // image's samples.
    TargetImage wide = Flat(16, 51200, 25600, 12800);
    TargetImage narrow = Flat(8, 200, 100, 50);
    ASSERT_TRUE(RenderPresent(wide));
    ASSERT_TRUE(RenderPresent(narrow));
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(wide.present[c], narrow.present[c], 2) << c;
}

TEST(RenderPresent, WideSamplesGoThroughCurveAndSaturationAtFullDepth) {
    for (int bits : {10, 16}) {
        const int32_t entries = 1 << bits;
        std::vector<uint16_t> t(static_cast<size_t>(entries));
        imaging::ToneTableSet set{entries, 2, {t.data(), nullptr, nullptr, nullptr}};
        ASSERT_EQ(imaging::BuildToneTables(1, 0x1, kPresentCurve.data(), nullptr, nullptr, nullptr, &set), 1);
        // The levels sit near 4/5, 2/5 and 1/5 of the range, so each channel differs from the
        // other two.
        const int in[3] = {entries * 4 / 5 + 3, entries * 2 / 5 + 1, entries / 5};
        TargetImage image = Flat(bits, uint16_t(in[0]), uint16_t(in[1]), uint16_t(in[2]));
        ASSERT_TRUE(RenderPresent(image));
        const int c[3] = {t[size_t(in[0])], t[size_t(in[1])], t[size_t(in[2])]};
        auto pull = [](int d) { return d * -10 / 300; };
        for (int k = 0; k < 3; ++k) {
            // The expected value applies saturation at full depth and shifts only at the end;
            // shifting first would lose low bits that the truncating division works on.
            const int adjusted = c[k] + pull(c[k] - c[(k + 1) % 3]) + pull(c[k] - c[(k + 2) % 3]);
            EXPECT_EQ(image.present[size_t(k)], adjusted >> (bits - 8)) << bits << " bits, channel " << k;
        }
    }
}

// A scan large enough to be rendered in several strips, with a gamma table
// that is not the identity, against the whole image rendered in one piece.
TEST(RenderPresent, StripsGiveTheSamePlaneAsTheWholeImage) {
    for (int bits : {8, 14}) {
        TargetImage image = Flat(bits, 0, 0, 0, 700, 520);
        std::mt19937 random(static_cast<uint32_t>(bits));
        const uint32_t top = (1u << bits) - 1;
        for (size_t i = 0; i < image.SampleCount(); ++i) {
            const auto value = static_cast<uint16_t>(random() & top);
            if (image.RawIsWide()) image.raw16[i] = value;
            else image.raw8[i] = static_cast<uint8_t>(value);
        }
        // A gamma table that is not the identity, masked to the sample range, so any strip that
        // used the wrong gamma entries would show.
        for (size_t i = 0; i < image.gamma.size(); ++i) image.gamma[i] = static_cast<uint16_t>((i * 7 + i / 5) & top);

        std::vector<uint16_t> whole(image.SampleCount());
        // The whole image goes through gamma in one call, at full depth, to serve as the
        // reference.
        MapRawThroughGamma(image, whole.data());
        const int16_t bytes = bits > 8 ? 2 : 1;
        std::vector<uint8_t> tables(size_t{3} * (size_t{1} << bits) * static_cast<size_t>(bytes));
        imaging::ToneTableSet set{int32_t{1} << bits, bytes, {}};
        // The buffer is split into thirds, one table per channel.
        for (int t = 0; t < 3; ++t) set.table[t] = tables.data() + tables.size() / 3 * static_cast<size_t>(t);
        ASSERT_EQ(imaging::BuildToneTables(1, 0x7, kPresentCurve.data(), kPresentCurve.data(), kPresentCurve.data(),
                                           nullptr, &set), 1);
        std::vector<uint8_t> narrow(whole.begin(), whole.end());
        // 3 × bits per pixel, interleaved, row stride width × 3 × bytes; the same buffer serves as
        // input and output, so the tone tables and the saturation work in place.
        imaging::ImageDesc desc{static_cast<int16_t>(3 * bits), imaging::kLayoutInterleaved,
                                image.width * 3 * bytes, image.width, image.height,
                                bits > 8 ? reinterpret_cast<uint8_t*>(whole.data()) : narrow.data(), nullptr, nullptr};
        ASSERT_EQ(imaging::ApplyToneTables(&desc, &desc, nullptr, nullptr, &set), 1);
        ASSERT_EQ(imaging::AdjustSaturation(&desc, &desc, nullptr, nullptr, kPresentSaturation), 1);
        std::vector<uint8_t> expected(image.SampleCount());
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = bits > 8 ? static_cast<uint8_t>(whole[i] >> (bits - 8)) : narrow[i];

        ASSERT_TRUE(RenderPresent(image)) << bits;
        EXPECT_TRUE(image.present == expected) << bits << " bits";
    }
}

TEST(RenderPresent, UsesTheGammaTable) {
    TargetImage image = Flat(8, 10, 10, 10);
    // Level 10 maps to 128 in every channel, so the pixel stays grey and the saturation step
    // leaves it alone.
    for (size_t c = 0; c < 3; ++c) image.gamma[c * 256 + 10] = 128;
    ASSERT_TRUE(RenderPresent(image));
    EXPECT_EQ(image.present[0], CurveTable()[128]);
}

TEST(RenderPresent, RefusesAnImageThatIsNotReady) {
    TargetImage noGamma = Flat(16, 1, 2, 3);
    noGamma.gamma.clear();
    // The present plane is preset to five 9s so the test can confirm that a refused render does
    // not change it.
    noGamma.present.assign(5, 9);
    EXPECT_FALSE(RenderPresent(noGamma));
    EXPECT_EQ(noGamma.present, std::vector<uint8_t>(5, 9));

    TargetImage shortRaw = Flat(12, 1, 2, 3);
    // The raw plane is one sample short of SampleCount.
    shortRaw.raw16.pop_back();
    EXPECT_FALSE(RenderPresent(shortRaw));

    TargetImage empty;
    EXPECT_FALSE(RenderPresent(empty));
}

TEST(RenderPresent, BuildsThePresentPlaneOfAScan) {
    TargetImage image = Flat(16, 5911, 30000, 60000, 64, 48);
    // BuildPlanes is given RenderPresent as its renderer, and the present plane it produces must
    // differ from the sampling plane.
    BuildPlanes(image, false, RenderPresent);
    ASSERT_EQ(image.present.size(), image.SampleCount());
    EXPECT_NE(image.present, image.sampling);
}

}  // namespace
}  // namespace tqx::engine
