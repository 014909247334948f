/*
 * Tests ApplyToneTables, which writes each destination sample as the source sample looked up in
 * the table for its channel, over every supported pair of source and destination formats.
 * RandomTables builds four random tables from a seed. Combination gives the two formats and the
 * entry size, and from them the table length and whether the output is bytes. Expected states the
 * mapping for one sample, and ExpectMapped checks a whole rectangle against it. The tests cover
 * whole images and in-place calls, rectangles, large images, negative strides, masking of
 * oversized samples, refused formats, and refused geometry or tables.
 */
#include "imaging.h"
#include "test_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace imaging {
namespace {

using testing::BitsPerChannel;
using testing::ChannelCount;
using testing::Format;
using testing::SampleBytes;
using testing::TestImage;

// Random tables, so that a channel looked up in the wrong table shows.
struct RandomTables {
    // Each of the four channels gets both a byte table and a word table. Word values are masked
    // with entries − 1, and entries is always a power of two from Entries(), so every word output
    // is a valid index below the table length.
    RandomTables(int32_t entries, int16_t bytesPerEntry, bool byteOutput, uint32_t seed) : bytes(4), words(4) {
        set = {entries, bytesPerEntry, {}};
        std::mt19937 rng(seed);
        for (size_t t = 0; t < 4; ++t) {
            for (int32_t i = 0; i < entries; ++i) {
                bytes[t].push_back(static_cast<uint8_t>(rng()));
                // The generator is drawn twice per entry, so the byte table and the word table of
                // a channel hold unrelated values.
                words[t].push_back(static_cast<uint16_t>(rng() & uint32_t(entries - 1)));
            }
            // Only one of the two tables is handed to the call, chosen by the destination's sample
            // size. The other table stays available for Expected.
            set.table[t] = byteOutput ? static_cast<void*>(bytes[t].data()) : words[t].data();
        }
    }
    ToneTableSet set{};
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<std::vector<uint16_t>> words;
};

struct Combination {
    Format src, dst;
    int16_t bytesPerEntry;
    std::string Name() const {
        return std::to_string(src.bits) + "/" + std::to_string(src.layout) + " -> " + std::to_string(dst.bits) + "/" +
               std::to_string(dst.layout) + " entry " + std::to_string(bytesPerEntry);
    }
    // Destinations whose samples are one byte read byte tables; all others read 16-bit tables.
    bool ByteOutput() const { return SampleBytes(dst) == 1; }
    // The table length is 2 to the power of the source's bits per channel, but never less than
    // 256. For example, 12 bits per channel gives 4096 entries and 16 bits per channel gives
    // 65536.
    int32_t Entries() const { return int32_t{1} << std::max(8, BitsPerChannel(src)); }
    RandomTables Tables(uint32_t seed) const { return RandomTables(Entries(), bytesPerEntry, ByteOutput(), seed); }
};

std::vector<Combination> Supported() {
    // Each entry holds a source format as {bits, layout}, a destination format, and the bytes per
    // table entry. The loops below add the deep formats.
    std::vector<Combination> all = {{{8, 1}, {8, 0}, 1},   {{8, 5}, {8, 8}, 2},   {{24, 0}, {24, 0}, 1},
                                    {{24, 0}, {24, 2}, 1}, {{24, 1}, {24, 1}, 1}, {{24, 1}, {24, 2}, 2},
                                    {{24, 2}, {24, 2}, 1}, {{24, 8}, {24, 8}, 1}, {{32, 7}, {32, 7}, 1}};
    for (int16_t bits : {12, 14, 16}) {
        all.push_back({{bits, 0}, {8, 3}, 1});
        all.push_back({{bits, 1}, {bits, 1}, 2});
    }
    // Deep sources are either reduced to 24-bit output with one-byte entries or kept at their own
    // depth with two-byte entries.
    for (int16_t bits : {30, 36, 42, 48}) {
        all.push_back({{bits, 1}, {24, 1}, 1});
        all.push_back({{bits, 1}, {24, 2}, 1});
        all.push_back({{bits, 1}, {bits, 1}, 2});
        all.push_back({{bits, 8}, {24, 8}, 1});
        all.push_back({{bits, 8}, {bits, 8}, 2});
    }
    for (int16_t bits : {40, 48, 56, 64}) {
        all.push_back({{bits, 7}, {32, 7}, 1});
        all.push_back({{bits, 7}, {bits, 7}, 2});
    }
    return all;
}

// The documented mapping of one destination sample.
uint32_t Expected(const Combination& c, const RandomTables& t, TestImage& src, int32_t x, int32_t y, int ch) {
    // The sample is masked to the table length before the look-up. With 4096 entries, for example,
    // 0xF000 | 1000 indexes entry 1000.
    const uint32_t in = src.Get(x, y, ch) & uint32_t(t.set.entries - 1);
    // A source with kLayoutFirstOnly that is deeper than 16 bits maps only channel 0 through its
    // table.
    const bool firstOnly = c.src.layout == kLayoutFirstOnly && c.src.bits > 16;
    // The other channels of such a source are copied unchanged. When the output is bytes and the
    // source samples are two bytes, they are shifted down to 8 bits instead; at 16 bits per
    // channel that is a shift of 8.
    if (ch > 0 && firstOnly) return c.ByteOutput() && SampleBytes(c.src) == 2 ? in >> (BitsPerChannel(c.src) - 8) : in;
    return c.ByteOutput() ? t.bytes[size_t(ch)][in] : t.words[size_t(ch)][in];
}

void ExpectMapped(const Combination& c, const RandomTables& t, TestImage& src, TestImage& dst, Rect from, int32_t atX,
                  int32_t atY) {
    for (int32_t y = from.top; y < from.bottom; ++y)
        for (int32_t x = from.left; x < from.right; ++x) {
            // The destination pixel is the source pixel moved by the offset from the rectangle's
            // top-left corner to (atX, atY).
            const int32_t dx = atX + x - from.left, dy = atY + y - from.top;
            for (int ch = 0; ch < ChannelCount(c.dst); ++ch) {
                ASSERT_EQ(dst.Get(dx, dy, ch), Expected(c, t, src, x, y, ch)) << c.Name() << " at " << x << "," << y;
            }
            // In a padded 24-bit destination, the pad byte of every written pixel must come out
            // zero.
            if (c.dst.layout == kLayoutPadded && c.dst.bits == 24) {
                ASSERT_EQ(dst.Pad(dx, dy), 0) << c.Name();
            }
        }
}

TEST(ApplyToneTables, EveryCombinationMapsEachChannelThroughItsTable) {
    for (const Combination& c : Supported()) {
        RandomTables tables = c.Tables(7);
        TestImage src(c.src, 9, 4), dst(c.dst, 9, 4);  // zero padding, as the source's
        src.FillRandom(11);
        ImageDesc s = src.Desc(), d = dst.Desc();
        ASSERT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &tables.set), 1) << c.Name();
        ExpectMapped(c, tables, src, dst, {0, 0, 9, 4}, 0, 0);
        EXPECT_TRUE(dst.GuardsIntact() && src.GuardsIntact()) << c.Name();
        // The in-place pass runs only when both formats are identical, because one buffer then has
        // to serve as both source and destination.
        if (c.src.bits != c.dst.bits || c.src.layout != c.dst.layout) continue;
        ImageDesc inPlace = src.Desc();  // same descriptor as source and destination
        ASSERT_EQ(ApplyToneTables(&inPlace, &inPlace, nullptr, nullptr, &tables.set), 1);
        // The in-place result must equal the separate destination, which shows that writing a
        // sample never disturbs one that has still to be read.
        EXPECT_EQ(src.Bytes(), dst.Bytes()) << c.Name() << " in place";
    }
}

TEST(ApplyToneTables, RectanglesTouchOnlyTheirPixels) {
    for (const Combination& c : Supported()) {
        RandomTables tables = c.Tables(9);
        // The destination is larger than the source and is filled with 0x77, so any byte written
        // outside the target shows.
        TestImage src(c.src, 8, 6), dst(c.dst, 10, 7, 0x77);
        src.FillRandom(13);
        // The source rectangle is 4 × 3 pixels starting at (2, 1), and the target rectangle is the
        // same size starting at (5, 3).
        const Rect from{2, 1, 6, 4}, to{5, 3, 9, 6};
        ImageDesc s = src.Desc(), d = dst.Desc();
        ASSERT_EQ(ApplyToneTables(&s, &d, &from, &to, &tables.set), 1) << c.Name();
        ExpectMapped(c, tables, src, dst, from, to.left, to.top);
        const std::vector<uint8_t> after = dst.Bytes(), before = TestImage(c.dst, 10, 7, 0x77).Bytes();
        size_t changed = 0;
        for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
        // A planar destination changes one byte in each of its three planes per pixel; any other
        // layout changes the bytes of one pixel, as RowBytesFor gives for width 1.
        const size_t pixelBytes = testing::IsPlanar(c.dst) ? 3 : size_t(RowBytesFor(d, 1, 1));
        // There are 12 pixels in the 4 × 3 rectangle. The check is at most rather than equal,
        // because a mapped byte may happen to equal 0x77.
        EXPECT_LE(changed, 12 * pixelBytes) << c.Name();
        EXPECT_TRUE(dst.GuardsIntact()) << c.Name();
    }
}

TEST(ApplyToneTables, LargeByteImagesMatchTheDocumentedMapping) {
    // Past a million samples byte rows go two samples at a time; odd widths
    // leave one sample at the end of each row.
    for (const Combination& c : {Combination{{24, 1}, {24, 1}, 1}, Combination{{8, 0}, {8, 0}, 1},
                                 Combination{{32, 7}, {32, 7}, 1}, Combination{{24, 8}, {24, 8}, 1}}) {
        RandomTables tables = c.Tables(23);
        // For 8-bit images, 1201 × 901 gives 1,082,101 samples. For three-channel images, 1201 ×
        // 301 × 3 gives 1,084,503 samples. Both pass a million, and the odd width 1201 leaves one
        // sample over in each row.
        const int32_t width = 1201, height = c.src.bits == 8 ? 901 : 301;
        TestImage src(c.src, width, height), dst(c.dst, width, height);
        src.FillRandom(29);
        ImageDesc s = src.Desc(), d = dst.Desc();
        ASSERT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &tables.set), 1) << c.Name();
        ExpectMapped(c, tables, src, dst, {0, 0, width, height}, 0, 0);
        EXPECT_TRUE(dst.GuardsIntact()) << c.Name();
    }
}

TEST(ApplyToneTables, NegativeStrideCompletesTheDestination) {
    RandomTables tables(256, 1, true, 1);
    TestImage src({24, 1}, 5, 3);
    src.FillRandom(2);
    const Rect from{0, 0, 5, 2};
    // Each pair holds a negative stride and the stride the call is expected to fill in. Five
    // 24-bit pixels take 15 bytes, which -4 and -2 round up to 16 while -1 leaves at 15.
    const int32_t strides[][2] = {{-4, 16}, {int32_t(0x80000004u), 16}, {-2, 16}, {-1, 15}};
    for (const auto& [stride, completed] : strides) {
        std::vector<uint8_t> buffer(64, 0x77);
        // Width and height are zero, and the call is expected to fill them in from the 5 × 2
        // source rectangle.
        ImageDesc s = src.Desc(), d{24, kLayoutInterleaved, stride, 0, 0, buffer.data(), nullptr, nullptr};
        ASSERT_EQ(ApplyToneTables(&s, &d, &from, nullptr, &tables.set), 1);
        EXPECT_EQ(d.width, 5);
        EXPECT_EQ(d.height, 2);
        EXPECT_EQ(d.stride, completed);
        // The second row starts at the completed stride, and its first byte is channel 0 of source
        // pixel (0, 1) mapped through the first table.
        EXPECT_EQ(buffer[size_t(completed)], tables.bytes[0][src.Get(0, 1, 0)]);
        // Only two rows are written, so the byte where a third row would start stays at 0x77.
        EXPECT_EQ(buffer[size_t(2 * completed)], 0x77);
    }
}

TEST(ApplyToneTables, OutOfRangeSamplesStayInsideTheirTable) {
    RandomTables tables(4096, 2, false, 4);
    TestImage src({12, 1}, 4, 1), dst({12, 1}, 4, 1);
    // The bits above the low 12 are set, so the look-up must mask them and use x × 1000, which is
    // below 4096.
    for (int32_t x = 0; x < 4; ++x) src.Set(x, 0, 0, 0xF000u | uint32_t(x * 1000));
    ImageDesc s = src.Desc(), d = dst.Desc();
    ASSERT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &tables.set), 1);
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(dst.Get(x, 0, 0), tables.words[0][size_t(x * 1000)]);
}

TEST(ApplyToneTables, UnsupportedCombinationsWriteNothing) {
    const Combination refused[] = {
        {{24, 2}, {24, 1}, 1}, {{1, 0}, {1, 0}, 1},  {{4, 0}, {4, 0}, 1},  {{10, 0}, {10, 0}, 2},
        {{24, 0}, {24, 1}, 1}, {{24, 8}, {24, 1}, 1}, {{48, 1}, {48, 7}, 2}, {{48, 1}, {48, 2}, 2},
        {{48, 1}, {48, 1}, 1}, {{48, 1}, {48, 1}, 3}, {{24, 1}, {48, 1}, 1}, {{16, 0}, {24, 0}, 2},
        {{32, 1}, {32, 1}, 1},
    };
    for (const Combination& c : refused) {
        // The tables are always 4096 entries of byte output here. This is enough to index any of
        // these sources if the call wrongly went ahead.
        RandomTables tables(4096, c.bytesPerEntry, true, 1);
        TestImage src(c.src, 4, 3), dst(c.dst, 4, 3, 0x77);
        src.FillRandom(1);
        ImageDesc s = src.Desc(), d = dst.Desc();
        EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &tables.set), 0) << c.Name();
        // A refused combination must leave the destination exactly as it was filled.
        EXPECT_EQ(dst.Bytes(), TestImage(c.dst, 4, 3, 0x77).Bytes()) << c.Name();
    }
}

TEST(ApplyToneTables, BadGeometryAndMissingTablesAreRefused) {
    RandomTables tables(256, 1, true, 1);
    TestImage src({24, 1}, 4, 3), dst({24, 1}, 4, 3, 0x77);
    ImageDesc s = src.Desc(), d = dst.Desc();
    // These rectangles are refused: one runs past the width of 4, one has its left edge right of
    // its right edge, and one starts at x = -1.
    for (Rect r : {Rect{2, 0, 5, 3}, Rect{3, 0, 1, 3}, Rect{-1, 0, 2, 3}})
        EXPECT_EQ(ApplyToneTables(&s, &d, &r, nullptr, &tables.set), 0);
    const Rect tooFar{2, 1, 6, 3};  // four pixels do not fit at x = 2
    EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, &tooFar, &tables.set), 0);
    TestImage planes({24, 0}, 4, 3), grey({8, 0}, 4, 3);
    ImageDesc shortRows = s, noPixels = d, planar = planes.Desc();
    // A stride of 11 is shorter than four 24-bit pixels, which need 12 bytes.
    shortRows.stride = 11;
    noPixels.plane0 = nullptr;
    planar.plane2 = nullptr;
    EXPECT_EQ(ApplyToneTables(&shortRows, &d, nullptr, nullptr, &tables.set), 0);
    EXPECT_EQ(ApplyToneTables(&s, &noPixels, nullptr, nullptr, &tables.set), 0);
    EXPECT_EQ(ApplyToneTables(&planar, &planar, nullptr, nullptr, &tables.set), 0);
    ToneTableSet missing = tables.set, badCount = tables.set;
    missing.table[2] = nullptr;
    // The call does not accept 300 as a table length.
    badCount.entries = 300;
    EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &missing), 0);
    EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &badCount), 0);
    const Rect empty{2, 1, 2, 3};
    // An empty rectangle of zero width succeeds and writes nothing.
    EXPECT_EQ(ApplyToneTables(&s, &d, &empty, nullptr, &tables.set), 1);
    EXPECT_EQ(dst.Bytes(), TestImage({24, 1}, 4, 3, 0x77).Bytes());
    ImageDesc g = grey.Desc();  // grey needs only the first table
    // This succeeds even though the third table is missing.
    EXPECT_EQ(ApplyToneTables(&g, &g, nullptr, nullptr, &missing), 1);
}

}  // namespace
}  // namespace imaging
