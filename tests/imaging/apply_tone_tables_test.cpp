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
    RandomTables(int32_t entries, int16_t bytesPerEntry, int outputBits, uint32_t seed) {
        set.entries = entries;
        set.bytesPerEntry = bytesPerEntry;
        std::mt19937 rng(seed);
        const uint32_t limit = (1u << outputBits) - 1;
        for (int t = 0; t < 4; ++t) {
            bytes[t].resize(static_cast<size_t>(entries));
            words[t].resize(static_cast<size_t>(entries));
            for (int32_t i = 0; i < entries; ++i) {
                bytes[t][static_cast<size_t>(i)] = static_cast<uint8_t>(rng() & 0xFF);
                words[t][static_cast<size_t>(i)] = static_cast<uint16_t>(rng() & limit);
            }
            set.table[t] = outputBits == 8 ? static_cast<void*>(bytes[t].data()) : words[t].data();
        }
    }
    uint32_t Lookup(int t, uint32_t index, bool byteOutput) const {
        index &= static_cast<uint32_t>(set.entries - 1);
        return byteOutput ? bytes[t][index] : words[t][index];
    }
    ToneTableSet set{};
    std::vector<uint8_t> bytes[4];
    std::vector<uint16_t> words[4];
};

struct Combination {
    Format src;
    Format dst;
    int16_t bytesPerEntry;
    std::string Name() const {
        return std::to_string(src.bits) + "/" + std::to_string(src.layout) + " -> " + std::to_string(dst.bits) + "/" +
               std::to_string(dst.layout) + " entry " + std::to_string(bytesPerEntry);
    }
};

std::vector<Combination> SupportedCombinations() {
    std::vector<Combination> all = {
        {{8, 1}, {8, 0}, 1},   {{8, 5}, {8, 8}, 2},   {{24, 0}, {24, 0}, 1}, {{24, 0}, {24, 2}, 1},
        {{24, 1}, {24, 1}, 1}, {{24, 1}, {24, 2}, 2}, {{24, 2}, {24, 2}, 1}, {{24, 8}, {24, 8}, 1},
        {{32, 7}, {32, 7}, 1},
    };
    for (int16_t bits : {12, 14, 16}) {
        all.push_back({{bits, 0}, {8, 3}, 1});
        all.push_back({{bits, 1}, {bits, 1}, 2});
    }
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

int32_t EntriesFor(Format src) { return int32_t{1} << (BitsPerChannel(src) > 8 ? BitsPerChannel(src) : 8); }

int MappedChannels(Format src) { return src.layout == kLayoutFirstOnly && src.bits > 16 ? 1 : ChannelCount(src); }

// What the destination pixel must hold, channel by channel.
uint32_t Expected(const Combination& c, const RandomTables& t, TestImage& src, int32_t x, int32_t y, int ch) {
    const uint32_t in = src.Get(x, y, ch);
    const bool byteOutput = SampleBytes(c.dst) == 1;
    if (ch < MappedChannels(c.src)) return t.Lookup(ch, in, byteOutput);
    const int shift = byteOutput && SampleBytes(c.src) == 2 ? BitsPerChannel(c.src) - 8 : 0;
    return in >> shift;
}

void ExpectMapped(const Combination& c, const RandomTables& t, TestImage& src, TestImage& dst, Rect from,
                  int32_t atX, int32_t atY) {
    for (int32_t y = from.top; y < from.bottom; ++y)
        for (int32_t x = from.left; x < from.right; ++x) {
            const int32_t dx = atX + x - from.left, dy = atY + y - from.top;
            for (int ch = 0; ch < ChannelCount(c.dst); ++ch) {
                ASSERT_EQ(dst.Get(dx, dy, ch), Expected(c, t, src, x, y, ch))
                    << c.Name() << " pixel " << x << "," << y << " channel " << ch;
            }
            if (c.dst.layout == kLayoutPadded && c.dst.bits == 24) {
                ASSERT_EQ(dst.Pad(dx, dy), 0) << c.Name();
            }
        }
}

RandomTables TablesFor(const Combination& c, uint32_t seed) {
    return RandomTables(EntriesFor(c.src), c.bytesPerEntry, SampleBytes(c.dst) == 1 ? 8 : BitsPerChannel(c.src),
                        seed);
}

TEST(ApplyToneTables, EverySupportedCombinationMapsEachChannelThroughItsTable) {
    for (const Combination& c : SupportedCombinations()) {
        RandomTables tables = TablesFor(c, 7);
        TestImage src(c.src, 9, 4);
        src.FillRandom(11);
        TestImage dst(c.dst, 9, 4, 0x77);
        ImageDesc s = src.Desc(), d = dst.Desc();
        ASSERT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &tables.set), 1) << c.Name();
        ExpectMapped(c, tables, src, dst, {0, 0, 9, 4}, 0, 0);
        EXPECT_TRUE(dst.GuardsIntact()) << c.Name();
        EXPECT_TRUE(src.GuardsIntact()) << c.Name();
    }
}

TEST(ApplyToneTables, LargeByteImagesGiveTheSamePixelsAsSmallOnes) {
    // Past about a million samples, byte rows are mapped two samples at a
    // time; odd widths leave a last sample to map on its own.
    const Combination large[] = {
        {{24, 1}, {24, 1}, 1}, {{8, 0}, {8, 0}, 1}, {{32, 7}, {32, 7}, 1}, {{24, 8}, {24, 8}, 1}};
    for (const Combination& c : large) {
        RandomTables tables = TablesFor(c, 23);
        const int32_t width = 1201, height = c.src.bits == 8 ? 901 : 301;
        TestImage src(c.src, width, height), dst(c.dst, width, height, 0x77);
        src.FillRandom(29);
        ImageDesc s = src.Desc(), d = dst.Desc();
        ASSERT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &tables.set), 1) << c.Name();
        ExpectMapped(c, tables, src, dst, {0, 0, width, height}, 0, 0);
        EXPECT_TRUE(dst.GuardsIntact()) << c.Name();
    }
}

TEST(ApplyToneTables, InPlaceGivesTheSamePixelsAsOutOfPlace) {
    for (const Combination& c : SupportedCombinations()) {
        if (c.src.bits != c.dst.bits || c.src.layout != c.dst.layout) continue;
        RandomTables tables = TablesFor(c, 3);
        TestImage src(c.src, 7, 5), inPlace(c.src, 7, 5), out(c.dst, 7, 5);
        src.FillRandom(5);
        inPlace.FillRandom(5);
        ImageDesc s = src.Desc(), o = out.Desc(), p = inPlace.Desc();
        ASSERT_EQ(ApplyToneTables(&s, &o, nullptr, nullptr, &tables.set), 1);
        ASSERT_EQ(ApplyToneTables(&p, &p, nullptr, nullptr, &tables.set), 1) << c.Name();
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 7; ++x)
                for (int ch = 0; ch < ChannelCount(c.dst); ++ch) {
                    ASSERT_EQ(inPlace.Get(x, y, ch), out.Get(x, y, ch)) << c.Name();
                }
        EXPECT_TRUE(inPlace.GuardsIntact());
    }
}

TEST(ApplyToneTables, RectanglesTouchOnlyTheirPixels) {
    for (const Combination& c : SupportedCombinations()) {
        RandomTables tables = TablesFor(c, 9);
        TestImage src(c.src, 8, 6), dst(c.dst, 10, 7, 0x77), untouched(c.dst, 10, 7, 0x77);
        src.FillRandom(13);
        const Rect from{2, 1, 6, 4};   // 4 x 3 pixels
        const Rect to{5, 3, 9, 6};
        ImageDesc s = src.Desc(), d = dst.Desc();
        ASSERT_EQ(ApplyToneTables(&s, &d, &from, &to, &tables.set), 1) << c.Name();
        ExpectMapped(c, tables, src, dst, from, to.left, to.top);
        std::vector<uint8_t> after = dst.Bytes(), before = untouched.Bytes();
        size_t changed = 0;
        for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
        const size_t pixelBytes = testing::IsPlanar(c.dst) ? 3 : static_cast<size_t>(RowBytesFor(d, 1, 1));
        EXPECT_LE(changed, 12 * pixelBytes) << c.Name();
        EXPECT_TRUE(dst.GuardsIntact()) << c.Name();
    }
}

TEST(ApplyToneTables, NegativeStrideCompletesTheDestination) {
    RandomTables tables = TablesFor({{24, 1}, {24, 1}, 1}, 1);
    TestImage src({24, 1}, 5, 3);
    src.FillRandom(2);
    const Rect from{0, 0, 5, 2};
    for (int32_t stride : {-4, static_cast<int32_t>(0x80000004u)}) {
        std::vector<uint8_t> buffer(64, 0x77);
        ImageDesc s = src.Desc();
        ImageDesc d{24, kLayoutInterleaved, stride, 0, 0, buffer.data(), nullptr, nullptr};
        ASSERT_EQ(ApplyToneTables(&s, &d, &from, nullptr, &tables.set), 1);
        EXPECT_EQ(d.width, 5);
        EXPECT_EQ(d.height, 2);
        EXPECT_EQ(d.stride, 16);
        EXPECT_EQ(buffer[16], tables.Lookup(0, src.Get(0, 1, 0), true));
        EXPECT_EQ(buffer[15], 0x77);  // alignment padding is not pixel data
        EXPECT_EQ(buffer[32], 0x77);
    }
    std::vector<uint8_t> buffer(64, 0x77);
    ImageDesc s = src.Desc();
    ImageDesc d{24, kLayoutInterleaved, -2, 0, 0, buffer.data(), nullptr, nullptr};
    ASSERT_EQ(ApplyToneTables(&s, &d, &from, nullptr, &tables.set), 1);
    EXPECT_EQ(d.stride, 16);
    d = {24, kLayoutInterleaved, -1, 0, 0, buffer.data(), nullptr, nullptr};
    ASSERT_EQ(ApplyToneTables(&s, &d, &from, nullptr, &tables.set), 1);
    EXPECT_EQ(d.stride, 15);
}

TEST(ApplyToneTables, OutOfRangeSamplesStayInsideTheirTable) {
    // 12-bit samples with stray high bits must not index past 4096 entries.
    RandomTables tables(4096, 2, 12, 4);
    TestImage src({12, 1}, 4, 1);
    for (int32_t x = 0; x < 4; ++x) src.Set(x, 0, 0, 0xF000u | static_cast<uint32_t>(x * 1000));
    TestImage dst({12, 1}, 4, 1);
    ImageDesc s = src.Desc(), d = dst.Desc();
    ASSERT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &tables.set), 1);
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(dst.Get(x, 0, 0), tables.words[0][static_cast<size_t>(x * 1000)]);
}

TEST(ApplyToneTables, UnsupportedCombinationsWriteNothing) {
    struct Refused {
        Format src;
        Format dst;
        int16_t bytesPerEntry;
        const char* why;
    };
    const Refused refused[] = {
        {{24, 2}, {24, 1}, 1, "padded to interleaved"},
        {{1, 0}, {1, 0}, 1, "one bit per pixel"},
        {{4, 0}, {4, 0}, 1, "four bits per pixel"},
        {{10, 0}, {10, 0}, 2, "ten-bit grey"},
        {{24, 0}, {24, 1}, 1, "planar to interleaved"},
        {{24, 8}, {24, 1}, 1, "first-only to interleaved"},
        {{48, 1}, {48, 7}, 2, "three to four channels"},
        {{48, 1}, {48, 2}, 2, "wide outputs into padded bytes"},
        {{48, 1}, {48, 1}, 1, "byte outputs into a wide image"},
        {{48, 1}, {48, 1}, 3, "unknown entry size"},
        {{24, 1}, {48, 1}, 1, "depth change on 8-bit channels"},
        {{16, 0}, {24, 0}, 2, "grey into colour"},
        {{32, 1}, {32, 1}, 1, "32 bits outside the four-channel layout"},
    };
    for (const Refused& r : refused) {
        RandomTables tables(4096, r.bytesPerEntry, 8, 1);
        TestImage src(r.src, 4, 3), dst(r.dst, 4, 3, 0x77);
        src.FillRandom(1);
        ImageDesc s = src.Desc(), d = dst.Desc();
        const ImageDesc before = d;
        EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &tables.set), 0) << r.why;
        EXPECT_EQ(d.stride, before.stride) << r.why;
        EXPECT_EQ(dst.Bytes(), TestImage(r.dst, 4, 3, 0x77).Bytes()) << r.why;
    }
}

TEST(ApplyToneTables, BadGeometryAndMissingTablesAreRefused) {
    RandomTables tables(256, 1, 8, 1);
    TestImage src({24, 1}, 4, 3), dst({24, 1}, 4, 3, 0x77);
    const std::vector<uint8_t> pristine = dst.Bytes();
    ImageDesc s = src.Desc(), d = dst.Desc();
    const Rect outside{2, 0, 5, 3}, inverted{3, 0, 1, 3}, negative{-1, 0, 2, 3}, tooFar{2, 1, 6, 3};
    EXPECT_EQ(ApplyToneTables(&s, &d, &outside, nullptr, &tables.set), 0);
    EXPECT_EQ(ApplyToneTables(&s, &d, &inverted, nullptr, &tables.set), 0);
    EXPECT_EQ(ApplyToneTables(&s, &d, &negative, nullptr, &tables.set), 0);
    EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, &tooFar, &tables.set), 0);  // 4 pixels do not fit at x = 2

    ImageDesc shortRows = s;
    shortRows.stride = 11;
    EXPECT_EQ(ApplyToneTables(&shortRows, &d, nullptr, nullptr, &tables.set), 0);
    ImageDesc noPixels = d;
    noPixels.plane0 = nullptr;
    EXPECT_EQ(ApplyToneTables(&s, &noPixels, nullptr, nullptr, &tables.set), 0);
    ImageDesc planar = TestImage({24, 0}, 4, 3).Desc();
    planar.plane2 = nullptr;
    EXPECT_EQ(ApplyToneTables(&planar, &planar, nullptr, nullptr, &tables.set), 0);

    ToneTableSet missing = tables.set;
    missing.table[2] = nullptr;
    EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &missing), 0);
    ToneTableSet badCount = tables.set;
    badCount.entries = 300;
    EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, &badCount), 0);
    EXPECT_EQ(ApplyToneTables(&s, &d, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(dst.Bytes(), pristine);

    // The grey and first-only layouts need only their first table.
    ToneTableSet onlyFirst = tables.set;
    onlyFirst.table[1] = onlyFirst.table[2] = nullptr;
    TestImage grey({8, 0}, 4, 3);
    ImageDesc g = grey.Desc();
    EXPECT_EQ(ApplyToneTables(&g, &g, nullptr, nullptr, &onlyFirst), 1);
}

TEST(ApplyToneTables, EmptyRectangleSucceedsWithoutWriting) {
    RandomTables tables(256, 1, 8, 1);
    TestImage src({24, 1}, 4, 3), dst({24, 1}, 4, 3, 0x77);
    const Rect empty{2, 1, 2, 3};
    ImageDesc s = src.Desc(), d = dst.Desc();
    EXPECT_EQ(ApplyToneTables(&s, &d, &empty, nullptr, &tables.set), 1);
    EXPECT_EQ(dst.Bytes(), TestImage({24, 1}, 4, 3, 0x77).Bytes());
}

}  // namespace
}  // namespace imaging
